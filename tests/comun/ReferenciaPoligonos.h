// A plain reference for polygon coverage: pixel (c, r) is covered when its sample point
// (c + 1, r + 1) lies inside the polygon, left edges and bottom rows inclusive, right edges and
// top rows exclusive; on an edge that runs down to the left with a slope that is not a whole
// number, a row after the edge's first whose crossing falls exactly on an integer counts as just
// right of it (the incremental stepping's small step). Exact in double for the
// dyadic coordinates the tests use.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

struct PuntoRef {
    double x, y;
};

// Columns [izq, der) covered on each row from fila0.
struct CoberturaRef {
    int32_t fila0 = 0;
    std::vector<int32_t> izq, der;
    bool Cubre(int32_t c, int32_t r) const {
        int32_t k = r - fila0;
        return k >= 0 && k < int32_t(izq.size()) && c >= izq[size_t(k)] && c < der[size_t(k)];
    }
};

// Vertices counter-clockwise on the screen (y down): from the top vertex, increasing indices run
// down the left side.
inline CoberturaRef CoberturaReferencia(const std::vector<PuntoRef>& p) {
    int32_t n = int32_t(p.size());
    int32_t arriba = 0;
    for (int32_t i = 1; i < n; ++i)
        if (std::floor(p[size_t(i)].y) < std::floor(p[size_t(arriba)].y)) arriba = i;
    double ymin = p[size_t(arriba)].y, ymax = ymin;
    for (const PuntoRef& q : p) ymax = std::max(ymax, q.y);
    CoberturaRef c;
    c.fila0 = int32_t(std::floor(ymin));
    // The column of an edge at sample height sy along a chain (dir +1 left, -1 right).
    auto columna = [&](int32_t dir, double sy) -> int32_t {
        int32_t a = arriba;
        for (int32_t k = 0; k < n; ++k) {
            int32_t b = (a + dir + n) % n;
            const PuntoRef &pa = p[size_t(a)], &pb = p[size_t(b)];
            if (pa.y < sy && sy <= pb.y) {
                double x = pa.x + (sy - pa.y) * (pb.x - pa.x) / (pb.y - pa.y);
                int32_t col = int32_t(std::ceil(x)) - 1;
                bool primera = std::floor(sy - 1) == std::floor(pa.y);
                double pendiente = (pb.x - pa.x) / (pb.y - pa.y);
                if (pendiente < 0 && pendiente != std::floor(pendiente) && x == std::floor(x) && !primera) col += 1;
                return col;
            }
            a = b;
        }
        return 0;
    };
    for (int32_t r = c.fila0; r < int32_t(std::floor(ymax)); ++r) {
        double sy = r + 1.0;
        c.izq.push_back(columna(+1, sy));
        c.der.push_back(columna(-1, sy));
    }
    return c;
}
