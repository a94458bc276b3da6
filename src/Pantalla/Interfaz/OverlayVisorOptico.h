// Stand-in for the optical overlay over a viewer (binoculars, peephole) until the interface's
// graphics are built: its type, 0 for none.
#pragma once

#include <cstdint>

class OverlayVisorOptico {
public:
    void SetTipo(int32_t t) { tipo = t; }
    uint8_t activo = 0;
    int32_t tipo = 0;
};
