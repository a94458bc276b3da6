// An angular sector: a 2D wedge with its apex at a point, turning counterclockwise from its first
// edge to its second; directions are classified against the two edges.
#pragma once

#include <cstdint>

class SectorAngular {
public:
    // Class of a direction: 3 inside, 2 beyond the first edge, 1 beyond the second, 0 outside both.
    enum : int32_t { FUERA = 0, TRAS_BORDE2 = 1, TRAS_BORDE1 = 2, DENTRO = 3 };

    void Reset();
    // Edges (cos, sin) of the binary angles; valid when the wedge turns counterclockwise from
    // angulo1 to angulo2 by at most half a turn. With conAngulos the angles are kept.
    bool InitAngulos(float origenX, float origenY, uint32_t angulo2, uint32_t angulo1, bool conAngulos);
    int32_t ClasificaPunto(float vx, float vy) const;
    // The direction from the apex towards the point.
    int32_t ClasificaPuntoAbs(float x, float y) const;
    int32_t ClasificaAngulo(uint32_t angulo) const;

    uint8_t valido = 0;
    float origen[2] = {};
    float borde1[2] = {};
    float borde2[2] = {};
    uint32_t angulo1 = 0;
    uint32_t angulo2 = 0;
};
