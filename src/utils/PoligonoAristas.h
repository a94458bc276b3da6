// An outline whose vertices also carry the line of the edge that leaves them, for repeated inside
// and overlap tests.
#pragma once

#include "utils/Poligono2D.h"

#include <cstdint>
#include <memory>

struct VerticeArista {
    float x = 0, y = 0;
    float a = 0, b = 0, c = 0; // a x + b y + c = 0 along the edge to the next vertex
};

class PoligonoAristas {
public:
    int32_t GetNumVertices() const { return num_; }
    VerticeArista* GetVertices() { return vertices_.get(); }
    const VerticeArista* GetVertices() const { return vertices_.get(); }
    // As Poligono2D::SetNumVertices; the records' values are not set.
    int SetNumVertices(int32_t n);
    // Drops repeated consecutive vertices and gives each kept one its edge line; fewer than three
    // left empties the outline.
    void CalculaAristas();
    bool IsInside(float x, float y) const;
    // No edge of this outline crosses an edge of the other.
    bool Separados(const PoligonoAristas& otro) const;
    bool Intersecta(const PoligonoAristas& otro) const;

private:
    int32_t num_ = 0;
    std::unique_ptr<VerticeArista[]> vertices_;
};
