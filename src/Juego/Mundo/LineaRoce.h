// A friction line of a scenario: a segment that movement slides along, entered in the line cells of
// its sector's polygon grid. Saved as a presence byte and, when set, its 108-byte stored block.
#pragma once

#include <cstdint>

class StreamGrabacion;

class LineaRoce {
public:
    static constexpr int32_t kTamano = 108;
    enum { GIRO_AMBOS = 0, GIRO_HORARIO = 1, GIRO_ANTIHORARIO = 2 };

    virtual ~LineaRoce() = default;
    // Sets the end points and derives the rest; the line is initialised afterwards.
    void Init(const float a[3], const float b[3], int32_t giro, int32_t indiceEscenario);
    // Saves or loads: the presence byte alone, then, when it is set, the block field by field (the
    // presence byte again, three zero bytes, then the 4-byte fields in order). 0, or 1 on a failed
    // stream.
    virtual int Serializa(int grabar, StreamGrabacion& stream);
    // An absent line with every field cleared.
    void Limpia();

    uint8_t iniciada = 0;
    int32_t giroPermitido = GIRO_AMBOS;
    float p0[3] = {}, p1[3] = {};
    float vector[3] = {};
    float delta[3] = {};
    float fin[2] = {}, fin2[2] = {};
    float par[2] = {};
    float direccion[2] = {};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    int32_t escenario = 0;
};
