// The overlay keys of developer mode: the keys the developer panel's captions name switch their
// overlays on the main viewer (the second viewer too, when shown) or the screen, Shift+Alt+F1-F11
// the screen pages S5-S15, and Ctrl+Alt+1-9 flip options 1-9 of the overlay switched on last.
#pragma once

#include <cstdint>

class SupraInterfaz;
struct EventoInput;

struct TeclaTraza {
    int32_t modificador; // exactly this set: 1 Shift, 2 Ctrl, 4 Alt
    int32_t tecla;       // virtual-key code
    int32_t overlay;
    bool pantalla; // a screen overlay, else a viewer one
};

constexpr int32_t kNumTeclasTrazas = 43;
extern const TeclaTraza TablaTeclasTrazas[kNumTeclasTrazas];

// One key-down of developer mode the switches did not take; true when it acted.
bool OnTeclaTrazas(const EventoInput& e, SupraInterfaz* pantalla);
