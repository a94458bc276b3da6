// An outline with room for 20 vertices inside the record; longer ones go to the heap.
#pragma once

#include "utils/Poligono2D.h"

#include <cstdint>
#include <memory>

class PoligonoLocal {
public:
    static constexpr int32_t kVerticesLocales = 20;

    PoligonoLocal() = default;
    PoligonoLocal(const PoligonoLocal&) = delete;
    PoligonoLocal& operator=(const PoligonoLocal&) = delete;

    int32_t GetNumVertices() const { return num_; }
    Vertice2D* GetVertices() { return vertices_; }
    const Vertice2D* GetVertices() const { return vertices_; }
    bool IsEnMonticulo() const { return monticulo_ != nullptr; }
    // Non-zero when the outline has no vertices afterwards; the values are not set.
    int SetNumVertices(int32_t n);
    bool IsInside(float x, float y) const { return PuntoEnContorno(vertices_, num_, x, y); }

private:
    int32_t num_ = 0;
    Vertice2D* vertices_ = locales_;
    std::unique_ptr<Vertice2D[]> monticulo_;
    Vertice2D locales_[kVerticesLocales];
};
