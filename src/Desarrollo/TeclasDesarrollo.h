// The developer switches: key combinations that act on the running game once the access code has
// been typed, and the text of a switch's keys.
#pragma once

#include <cstddef>
#include <cstdint>

#include <string>
#include <vector>

class GEAreaDibujo;
class SupraInterfaz;
struct EventoInput;

struct TeclaDesarrollo {
    using Manejador = void (*)(SupraInterfaz* pantalla, int32_t p1, int32_t p2);
    int32_t modificador = 0; // exactly this set: 1 Shift, 2 Ctrl, 4 Alt
    int32_t tecla = 0;       // virtual-key code
    const char* texto = "";
    Manejador manejador = nullptr;
    int32_t p1 = -1, p2 = -1;
    bool repite = false;            // also fires on the key's auto-repeat
    bool sinModoDesarrollo = false; // works without developer mode
};

constexpr int kNumTeclasDesarrollo = 6;
extern TeclaDesarrollo TablaTeclasDesarrollo[kNumTeclasDesarrollo];

// Writes "ALT+CTRL+SHIFT+KEY" for the switch, cut to the buffer; the buffer always ends in a zero.
void FormateaNombreTecla(const TeclaDesarrollo& t, char* buffer, size_t size);

// One line of the switches' page: its place, 16-bit colour and text.
struct LineaPaginaTeclas {
    int32_t x = 0, y = 0;
    uint16_t color = 0;
    std::string texto;
};
// The switches' page on a screen of that height: "principio", the switches sorted by name (by
// modifier and key when "porTecla"), "final", from the scroll position on as far as the screen
// goes.
std::vector<LineaPaginaTeclas> GetLineasPaginaTeclas(int32_t altoPantalla, bool porTecla);
// Screen overlay 7: the page drawn on the game screen; bit 0 of the value sorts by key.
void PaginaTeclasDesarrollo(int32_t valor, GEAreaDibujo& area, int32_t id);
// Scrolls the page by mouse-wheel steps (positive towards "principio"), a screen less a line each.
void DesplazaPaginaTeclas(int32_t pasos, int32_t altoPantalla);
int32_t GetPosicionPaginaTeclas();
void SetPosicionPaginaTeclas(int32_t p);

class TeclasDesarrollo {
public:
    // One key event the game screen's windows did not take: feeds the access code (key-ups, never
    // in a network game), then fires every matching switch. True when one fired.
    static bool Update(const EventoInput& e, SupraInterfaz* pantalla, bool juegoRed, bool& modoDesarrollo);
    // The same with the program's own developer mode and network game.
    static bool Update(const EventoInput& e, SupraInterfaz* pantalla);
    // The access code's match position (for tests); a new program starts at 0.
    static int32_t GetPosicionCodigo();
    static void Reinicia();
};
