// The menu lines of "-Entrada F": untimed lines played by main-loop frames, in file order with
// the timed clicks (a timed line waits for its world tick, the lines below it wait for it):
//   FRAMES n             the next lines n frames later
//   ESPERA CLASS         until that application state or top menu screen shows
//   ESPERA JUGADORES n   until the network session lists n players
//   ESPERA ESCOGIDOS     until the network session lists players and each has a character
//   ESPERA SESIONES n    until the session list screen lists n sessions
//   ESPERA CHAT n        until n network chat lines have been received
//   TEXTO word           each letter, digit or point typed: key down and the character through
//                        the system's text input, key up a frame later
//   TECLA k [m]          key k (a name, a letter or digit, or a virtual-key number) with the
//                        modifiers m held ("-", or CTRL, SHIFT, ALT joined by '+')
//   CLIC x y             a left click at that point of the back buffer (pointer moved there first)
//   FIN                  the run ends with 0
// and the game lines, which take the world's tick and the main viewer into account:
//   TICK n               until the world has played n ticks (the lines below reach its tick n)
//   RATON x y z          pointer to the main viewer's pixel of that world point
//   PIXEL x y            pointer to that pixel
//   IZQ, IZQ2, DCHA      left click, left double click, right click at the pointer
//   BANDA x y            right button held from the pointer to that pixel, then let go
//   ELEMENTO NAME        left click at the centre of that items-panel element
//   ELEMENTO_DCHA NAME   the same with the right button
//   ACCION NAME 1|0      the keys of that mapped input action held, or let go
// and the inventory window's lines, a left click at the centre of one of its controls (the world
// stands still while it is open: they follow the last TICK line, after "ESPERA EstadoInventario"):
//   BOTON NAME           the button INTERCAMBIAR, EXAMINAR, SALIR or USAR
//   RETRATO TOKEN        that character's portrait
//   CELDA TOKEN c r      the cell at column c, row r of that character's backpack grid
#pragma once

#include "Desarrollo/LineasTemporizadas.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// What a frame hands the main window: key states to hold or let go, then messages to post.
struct PulsacionMenus {
    std::vector<std::pair<uint32_t, bool>> fija; // virtual key, held
    // The pointer put over the window at that pixel first (the game lines' pointer); -1: left be.
    int32_t punteroX = -1, punteroY = -1;
    struct Mensaje {
        uint32_t mensaje = 0;
        uint64_t wParam = 0;
        int64_t lParam = 0;
    };
    std::vector<Mensaje> mensajes;
    // Characters typed through the system's text input, after the messages.
    std::string texto;
};

// What the menus show at the end of a frame.
struct ObservacionMenus {
    std::string estado;   // the application state's class
    std::string pantalla; // the top menu screen's class, empty for none
    int32_t jugadores = 0;
    int32_t escogidos = 0; // the players with a character
    int32_t sesiones = 0;  // the rows of the session list screen on show
    int32_t chat = 0;      // the network chat lines received
    int32_t rango = -1;    // the rank the campaign screen's profile block shows (0 none); -1 off it
    int32_t ascenso = -1;  // the rank the score screen's promotion line names; -1 none
    // The score screen's page mode and its nine ratings, "MODE R0 ... R8"; empty off it.
    std::string puntos = {};
    // The collection screen's page and the pieces its last draw showed, "PAGE N"; empty off it.
    std::string coleccion = {};
    // The manual's page on show, "-" for none; empty off the manual.
    std::string manual = {};
    // Where the open input method shows its candidates, "x y w h" in window pixels; empty while
    // it is off or not placed.
    std::string ime = {};
};

// What the game lines read of the game screen; left empty, each of them fails.
struct JuegoMenus {
    // The world's ticks played; -1 with no world in play.
    int64_t tickMundo = -1;
    // The main viewer's pixel of a world point; false when it is not on the screen.
    std::function<bool(const float (&punto)[3], int32_t& x, int32_t& y)> pixelMundo;
    // The centre of an items-panel element shown on the screen; false when it is not shown.
    std::function<bool(const std::string& nombre, int32_t& x, int32_t& y)> pixelElemento;
    // The virtual keys of a mapped action's first binding, in the order they are pressed; empty
    // when it has none on the keyboard.
    std::function<std::vector<uint32_t>(const std::string& accion)> teclasAccion;
    // The centre of the inventory window's control a BOTON, RETRATO or CELDA line names; false when
    // the window does not show it.
    std::function<bool(const std::vector<std::string>& linea, int32_t& x, int32_t& y)> pixelInventario;
};

class EntradaMenus {
public:
    using ClaseValida = std::function<bool(const std::string&)>;

    // The words that start a menu line.
    static const std::vector<std::string>& GetPalabras();
    static bool IsPalabraMenu(const std::string& w);
    // A whole menu line (its first word included); false with the reason when it does not read
    // or names a class "valida" refuses.
    static bool Valida(const std::vector<std::string>& p, const ClaseValida& valida, std::string& motivo);
    // A key's name as TECLA reads it: its virtual key, 0 when unknown.
    static uint32_t LeeTecla(const std::string& w);
    // Modifiers as TECLA reads them: bit 0 Ctrl, 1 Shift, 2 Alt; false when they do not read.
    static bool LeeModificadores(const std::string& w, uint32_t& mods);
    // The inventory window's buttons as BOTON names them, in the order of their ids (1 to 4).
    static const std::vector<std::string>& GetBotonesInventario();

    void Reinicia();
    // One frame, once its update is done: runs the menu lines due, from "lineas"' next one, until
    // one has to wait (a timed line, a wait, keys still to go). "pulsacion" gets this frame's keys.
    // True when FIN was reached.
    bool Frame(LineasTemporizadas& lineas, const ObservacionMenus& o, PulsacionMenus& pulsacion,
               const JuegoMenus& juego = JuegoMenus());
    bool IsFinal() const { return fin_; }
    // Nothing is queued for the frames to come and no FRAMES wait runs.
    bool IsSinCola() const { return cola_.empty() && framesEspera_ == 0; }
    // Why the last line could not be played (empty while none failed) and its line number.
    const std::string& GetError() const { return error_; }
    int32_t GetLineaError() const { return lineaError_; }

private:
    // One key pressed over two frames: down (and its character) with the modifiers held, then up.
    void EncolaTecla(uint32_t vk, uint32_t mods, char caracter);
    // The pointer moved to the point, the left button down, then up: three frames.
    void EncolaClic(int32_t x, int32_t y);
    // A button at the pointer: down, then up in the next frame (with the double click after, as
    // the window brings it). "derecho": the right button.
    void EncolaBoton(bool derecho, bool doble);
    void EncolaMovimiento(int32_t x, int32_t y, uint64_t botones);
    // A game line due now; false (error_ set) when it cannot be played.
    bool JuegaLinea(const std::vector<std::string>& p, const JuegoMenus& o);
    // Sets the virtual pad from a MANDO line, plugging it in at the first; false when it cannot be.
    bool PonMando(const std::vector<std::string>& p);
    std::deque<PulsacionMenus> cola_;
    int32_t punteroX_ = 0, punteroY_ = 0;
    std::string error_;
    int32_t lineaError_ = 0;
    bool mandoConectado_ = false;
    int32_t framesEspera_ = 0;
    bool fin_ = false;
};
