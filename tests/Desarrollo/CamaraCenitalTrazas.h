// The overlay tests' camera: looking down, a world point (x, y, z) lands on pixel
// (x + 100, y - z + 100), one unit a pixel.
#pragma once

#include "Desarrollo/DibujoTrazas.h"

#include <cstdint>
#include <cstring>

inline CamaraTraza CamaraCenitalTrazas(int32_t escenario = 0) {
    CamaraTraza c;
    const float m[9] = {1, 0, 0, 0, 0, 0, 0, 1, -1};
    std::memcpy(c.proyeccion.m, m, sizeof m);
    c.transformacion = TransformacionPixel{-100.0f, -100.0f, 1.0f};
    c.escenario = escenario;
    return c;
}
