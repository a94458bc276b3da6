// Cutting a posed polygon by a convex region of the model's space: the pieces of the polygon that
// lie outside the region, with their screen points, depth words and texture coordinates.
#pragma once

#include "EngineGrafico/GERasterizador.h"

#include <cstdint>

class RecorteMalla {
public:
    static constexpr uint32_t kMaxPlanos = 4;
    static constexpr uint32_t kMaxPiezas = kMaxPlanos;
    static constexpr uint32_t kMaxVertices = 40;
    enum Resultado { kEntero, kCortado, kPiezas };

    // The polygon's n vertices, their texture coordinates and, per vertex, its signed distance to
    // each of the region's planes (numPlanos floats a vertex, negative inside). kEntero: no part of
    // it is inside; kCortado: all of it is; kPiezas: the pieces outside are in GetPieza.
    Resultado Corta(uint32_t n, const VerticePantalla* const* pv, const CoordTextura* const* pc,
                    const float* const* distancias, uint32_t numPlanos);

    uint32_t GetNumPiezas() const { return numPiezas; }
    // Puts the piece's vertices and coordinates where GetVertices and GetCoords point, until the
    // next piece or cut; its vertex count.
    uint32_t PreparaPieza(uint32_t pieza);
    const VerticePantalla* const* GetVertices() const { return pPantalla; }
    const CoordTextura* const* GetCoords() const { return pCoords; }

private:
    struct Vertice {
        float x, y, prof, u, v;
        uint32_t alto; // the depth word's bits above the depth
        float d[kMaxPlanos];
    };
    struct Poligono {
        uint32_t n = 0;
        Vertice v[kMaxVertices];
    };
    // The part of "de" on the kept side of plane k (d >= 0 with fuera, d < 0 otherwise).
    static void Recorta(const Poligono& de, uint32_t k, bool fuera, Poligono& a);

    Poligono piezas[kMaxPiezas];
    Poligono resto, trabajo;
    uint32_t numPiezas = 0;
    VerticePantalla pantalla[kMaxVertices];
    CoordTextura coords[kMaxVertices];
    const VerticePantalla* pPantalla[kMaxVertices];
    const CoordTextura* pCoords[kMaxVertices];
};
