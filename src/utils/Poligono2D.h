// Flat outlines on the ground: a plain vertex list, the form in which outlines are read from data
// and saved, and the even-odd inside test the outline records share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class NodoMsb;

struct Vertice2D {
    float x = 0, y = 0;
};

// Even-odd test on the ray from (x, y) toward +x; a ray through a vertex counts once when the
// outline goes on in the same vertical direction there and twice when it turns back.
bool PuntoEnContorno(const Vertice2D* v, int32_t n, float x, float y);

class Poligono2D {
public:
    int32_t GetNumVertices() const { return int32_t(vertices_.size()); }
    Vertice2D* GetVertices() { return vertices_.data(); }
    const Vertice2D* GetVertices() const { return vertices_.data(); }
    // Sizes the polygon for n vertices; the same count keeps the old ones. Non-zero when it has
    // no vertices afterwards.
    int SetNumVertices(int32_t n) {
        if (n == GetNumVertices()) return n > 0 ? 0 : 1;
        vertices_.clear();
        if (n > 0) vertices_.resize(size_t(n));
        return vertices_.empty() ? 1 : 0;
    }
    bool IsInside(float x, float y) const { return PuntoEnContorno(vertices_.data(), GetNumVertices(), x, y); }
    // Quadrant winding: a point on a vertex or an edge counts as inside; either orientation.
    bool ContienePunto(float x, float y) const;
    // Places this outline at (ox, oy) turned by a binary angle into a destination of the same count:
    // (ox + c x + s y, oy + s x - c y).
    void Transforma(Poligono2D& destino, float ox, float oy, uint32_t angulo) const;
    // Convex outlines only: Orienta makes the vertex order counter-clockwise, OrientaInversa
    // clockwise; both refuse (false) an outline that is not convex or has no area.
    bool Orienta();
    bool OrientaInversa();
    // 0 for an outline that is not convex or has no area, else the sign of its turns.
    int32_t GetOrientacion() const;

private:
    std::vector<Vertice2D> vertices_;
};

// Reads the node's child "VERTICES" as a list of points; without it the polygon is emptied.
void GetVertices(const NodoMsb& nodo, Poligono2D& poligono);
