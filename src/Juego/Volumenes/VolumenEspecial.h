// A special volume of the world's list: a collision outline at a position and angle, with its two
// graphic objects; one whose flags hold kBloqueaVision blocks lines of sight.
#pragma once

#include "Juego/Volumenes/Poligono.h"

#include <cstdint>
#include <vector>

class GEObjeto;

class VolumenEspecial {
public:
    static constexpr uint32_t kBloqueaVision = 0x2;

    uint32_t flags = 0;
    float pos[3] = {};
    uint32_t angulo = 0;
    GEObjeto* objetos[2] = {};
    // The sector (scenario) its graphic objects stand in; -1 for none.
    int32_t sector = -1;
    Poligono forma;
    std::vector<int32_t> lista;
};
