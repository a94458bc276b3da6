// A 2D polygon: its (x, y) vertices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class NodoMsb;

struct Vertice2D {
    float x = 0, y = 0;
};

class Poligono2D {
public:
    int32_t GetNumVertices() const { return int32_t(vertices_.size()); }
    Vertice2D* GetVertices() { return vertices_.data(); }
    // Sizes the polygon for n vertices; the same count keeps the old ones. Non-zero when it has
    // no vertices afterwards.
    int SetNumVertices(int32_t n) {
        if (n == GetNumVertices()) return n > 0 ? 0 : 1;
        vertices_.clear();
        if (n > 0) vertices_.resize(size_t(n));
        return vertices_.empty() ? 1 : 0;
    }

private:
    std::vector<Vertice2D> vertices_;
};

// Reads the node's child "VERTICES" as a list of points; without it the polygon is emptied.
void GetVertices(const NodoMsb& nodo, Poligono2D& poligono);
