// Stand-in for the inventory and exchange window until the in-game interface is built.
#pragma once

#include "Sonido/EventoInput.h"

#include <cstdint>

class GEAreaDibujo;
struct GEModoVideo;

class VentanaInventario {
public:
    int Load() { return 0; }
    bool IsInicializado() const { return true; }
    void NotificaModoVideo(const GEModoVideo&) {}
    // Per-frame update, drawing, input and cursor of the inventory state.
    void Open() {}
    void Draw(GEAreaDibujo&) {}
    void OnEvento(const EventoInput&) {}
    int32_t GetCursor() const { return 0; }
};

extern VentanaInventario* g_VentanaInventario;
