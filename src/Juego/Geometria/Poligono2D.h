// A 2D polygon: its vertex count and (x, y) vertices.
#pragma once

#include <cstdint>

struct Vertice2D {
    float x;
    float y;
};

class Poligono2D {
public:
    Poligono2D() = default;
    ~Poligono2D();
    Poligono2D(const Poligono2D&) = delete;
    Poligono2D& operator=(const Poligono2D&) = delete;

    // Sizes the polygon for n vertices; the same count keeps the old vertices. Non-zero when the
    // polygon has no vertices afterwards (n <= 0 or a failed allocation).
    int SetNumVertices(int32_t n);

    int32_t numVertices = 0;
    Vertice2D* vertices = nullptr;
};
