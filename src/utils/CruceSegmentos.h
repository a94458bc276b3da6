// The crossing test of two segments that every edge-against-edge test of the map geometry uses.
#pragma once

#include "utils/Poligono2D.h"

// True when P0-P1 and Q0-Q1 cross at parameters s (along P) and t (along Q), both in [0, 1);
// parallel segments never cross. The parameters are written only on a crossing.
inline bool CruzaSegmentos(const Vertice2D& p0, const Vertice2D& p1, const Vertice2D& q0, const Vertice2D& q1,
                           float* s = nullptr, float* t = nullptr) {
    float ux = p1.x - p0.x, uy = p1.y - p0.y;
    float wx = q1.x - q0.x, wy = q1.y - q0.y;
    float den = wx * uy - wy * ux;
    float ox = q0.x - p0.x, oy = q0.y - p0.y;
    float ns = wx * oy - wy * ox;
    float nt = ux * oy - uy * ox;
    bool cruza = (den > 0 && ns >= 0 && ns < den && nt >= 0 && nt < den) ||
                 (den < 0 && ns <= 0 && ns > den && nt <= 0 && nt > den);
    if (cruza) {
        if (s) *s = ns / den;
        if (t) *t = nt / den;
    }
    return cruza;
}
