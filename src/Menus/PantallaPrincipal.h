// The main menu screen: single player, multiplayer, options, credits and exit, as text buttons or
// as graphic buttons of its own library. Opening it ends any network game and forgets the
// selected profile and the mission. When its library does not load, it takes the text look.
#pragma once

#include "Menus/PantallaMenu.h"

class GEBitmap;
class GELibreriaGrafica;
class V_BotonGrafico;
class V_BotonTexto;

class PantallaPrincipal : public PantallaMenu {
public:
    enum { BOTON_UN_JUGADOR, BOTON_MULTIJUGADOR, BOTON_OPCIONES, BOTON_CREDITOS, BOTON_SALIR, NUM_BOTONES };
    static constexpr const char* kLibreria = "DATA\\MENUS\\PRINCIPAL.GRL";
    static constexpr const char* kConfigFuentes = "DATA\\FONTS\\FONT.CFG";
    // Per button: caption id, "on" and "off" images, position of the graphic look, y of the text look.
    struct Boton {
        const char* idTexto;
        const char* imagenOn;
        const char* imagenOff;
        int32_t x, y;
        int32_t yTexto;
    };
    static const Boton kBotones[NUM_BOTONES];

    ~PantallaPrincipal() override { PantallaPrincipal::Free(); }
    void Free() override;
    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;
    void Abre() override;
    void Cierra() override;
    void Draw(GEAreaDibujo& area) override;
    void SetRect(const GERectangulo& r) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;
    void Notifica(int32_t contexto, const EventoInput& evento) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;

    // The button of a choice, text or graphic; null when the screen has none.
    V_Ventana* GetBoton(int32_t i) const;

    bool grafico = false;
    V_BotonTexto* botonesTexto[NUM_BOTONES] = {};
    GEBitmap* imagenesOff[NUM_BOTONES] = {};
    V_BotonGrafico* botonesGraficos[NUM_BOTONES] = {};
    GELibreriaGrafica* libreria = nullptr;
    // The captions' font, owned until the application keeps its fonts.

private:
    void Accion(int32_t boton);
    void LiberaPropio();
    // Loads the library with every button's pictures; false (and no library) when it cannot.
    bool CargaLibreria();
};

// True when DATA\FONTS\FONT.CFG asks for the graphic main menu (MENUPRINCIPALGRAFICO).
bool LeeMenuPrincipalGrafico(const char* ruta);
