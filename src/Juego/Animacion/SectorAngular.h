// An angular sector: a 2D wedge with its apex at a point, turning counterclockwise from its first
// edge to its second; directions are classified against the two edges.
#pragma once

#include <cstdint>

// A one-byte flag that starts such objects: clear when made and when destroyed.
struct FlagActivo {
    FlagActivo() = default;
    FlagActivo(const FlagActivo&) = default;
    FlagActivo& operator=(const FlagActivo&) = default;
    ~FlagActivo() {
        if (valor) valor = 0;
    }
    FlagActivo& operator=(uint8_t v) {
        valor = v;
        return *this;
    }
    operator uint8_t&() { return valor; }
    operator uint8_t() const { return valor; }

    uint8_t valor = 0;
};

class SectorAngular {
public:
    // Class of a direction: 3 inside, 2 beyond the first edge, 1 beyond the second, 0 outside both.
    enum : int32_t { FUERA = 0, TRAS_BORDE2 = 1, TRAS_BORDE1 = 2, DENTRO = 3 };

    void Reset();
    // Apex at origen; first edge towards punto3, second towards punto2. Valid when the wedge
    // turns counterclockwise from the first edge to the second (cross product not negative).
    bool Init(const float origenNuevo[2], const float punto2[2], const float punto3[2], bool conAngulos);
    bool InitVectores(const float origenNuevo[2], const float vector2[2], const float vector1[2], bool conAngulos);
    // Edges (cos, sin) of the binary angles; valid when the wedge turns counterclockwise from
    // angulo1 to angulo2 by at most half a turn. With conAngulos the angles are kept.
    bool InitAngulos(float origenX, float origenY, uint32_t angulo2, uint32_t angulo1, bool conAngulos);
    int32_t ClasificaPunto(float vx, float vy) const;
    // The direction from the apex towards the point.
    int32_t ClasificaPuntoAbs(float x, float y) const;
    int32_t ClasificaAngulo(uint32_t angulo) const;
    // The direction from the apex to p, clipped into the wedge.
    void GetDireccion(const float p[2], float out[2]) const;
    // A direction outside the wedge becomes the edge whose direction is nearer (the second on a tie).
    void LimitaDireccion(float v[2]) const;
    // Where the other sector's edges fall against this one: 0..6; codes 3 to 6 fill salida (when
    // given) with the common wedge at this apex.
    int32_t Intersecta(const SectorAngular& otro, SectorAngular* salida) const;

    FlagActivo valido;
    float origen[2] = {};
    float borde1[2] = {};
    float borde2[2] = {};
    uint32_t angulo1 = 0;
    uint32_t angulo2 = 0;
};
