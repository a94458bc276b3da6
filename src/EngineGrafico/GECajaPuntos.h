// The screen box of a run of projected points, and the whole pixels it covers.
#pragma once

#include "EngineGrafico/GEProyeccion.h"
#include "LibreriaGrafica/GEAreaDibujo.h"

#include <algorithm>
#include <cstdint>

struct GECajaPuntos {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool vacia = true;

    void Add(const Vec2& s) {
        x0 = vacia ? s.x : std::min(x0, s.x);
        y0 = vacia ? s.y : std::min(y0, s.y);
        x1 = vacia ? s.x : std::max(x1, s.x);
        y1 = vacia ? s.y : std::max(y1, s.y);
        vacia = false;
    }
    // Floor of the low corner to ceil of the high one; an empty box is the zero rectangle at 0.
    GERectangulo GetRectangulo() const {
        const int32_t fx = RedondeaAbajo(x0), fy = RedondeaAbajo(y0);
        return GERectangulo{fx, fy, RedondeaArriba(x1) - fx, RedondeaArriba(y1) - fy};
    }
};
