// The menu lines of "-Entrada F": untimed lines played by main-loop frames, in file order with
// the timed clicks (a timed line waits for its world tick, the lines below it wait for it):
//   FRAMES n             the next lines n frames later
//   ESPERA CLASS         until that application state or top menu screen shows
//   ESPERA JUGADORES n   until the network session lists n players
//   ESPERA ESCOGIDOS     until the network session lists players and each has a character
//   TEXTO word           each letter (or digit) typed: key down and character, key up a frame later
//   TECLA k [m]          key k (a name, a letter or digit, or a virtual-key number) with the
//                        modifiers m held ("-", or CTRL, SHIFT, ALT joined by '+')
//   CLIC x y             a left click at that point of the back buffer (pointer moved there first)
//   FIN                  the run ends with 0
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
    struct Mensaje {
        uint32_t mensaje = 0;
        uint64_t wParam = 0;
        int64_t lParam = 0;
    };
    std::vector<Mensaje> mensajes;
};

// What the menus show at the end of a frame.
struct ObservacionMenus {
    std::string estado;   // the application state's class
    std::string pantalla; // the top menu screen's class, empty for none
    int32_t jugadores = 0;
    int32_t escogidos = 0; // the players with a character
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

    void Reinicia();
    // One frame, once its update is done: runs the menu lines due, from "lineas"' next one, until
    // one has to wait (a timed line, a wait, keys still to go). "pulsacion" gets this frame's keys.
    // True when FIN was reached.
    bool Frame(LineasTemporizadas& lineas, const ObservacionMenus& o, PulsacionMenus& pulsacion);
    bool IsFinal() const { return fin_; }

private:
    // One key pressed over two frames: down (and its character) with the modifiers held, then up.
    void EncolaTecla(uint32_t vk, uint32_t mods, char caracter);
    // The pointer moved to the point, the left button down, then up: three frames.
    void EncolaClic(int32_t x, int32_t y);
    std::deque<PulsacionMenus> cola_;
    int32_t framesEspera_ = 0;
    bool fin_ = false;
};
