// The overlay tests' and benches' camera: looking down, a world point (x, y, z) lands on pixel
// ((x - origen.x) * escala, (y - z - origen.y) * escala); by default (x + 100, y - z + 100), one
// unit a pixel.
#pragma once

#include "Desarrollo/DibujoTrazas.h"

#include <cstdint>
#include <cstring>

inline CamaraTraza CamaraCenitalTrazas(int32_t escenario = 0,
                                       TransformacionPixel transformacion = {-100.0f, -100.0f, 1.0f}) {
    CamaraTraza c;
    const float m[9] = {1, 0, 0, 0, 0, 0, 0, 1, -1};
    std::memcpy(c.proyeccion.m, m, sizeof m);
    c.transformacion = transformacion;
    c.escenario = escenario;
    return c;
}
