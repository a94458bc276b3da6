// The game screen's highlight settings that the entities read every frame.
#pragma once

#include <cstdint>

struct OpcionesResaltado {
    // Bit 0x1: items and marked entities are highlighted.
    uint32_t opcion = 0;
    // Bit 0x4: marked characters highlighted in every scenario; 0x8: only in the one shown.
    uint32_t modo = 0;
    int32_t escenarioMostrado = -1;
};

extern OpcionesResaltado g_OpcionesResaltado;
