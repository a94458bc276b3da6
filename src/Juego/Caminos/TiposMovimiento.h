// Movement kinds, the polygon-flag filter a mover carries, and whether a floor polygon admits a
// kind.
#pragma once

#include <cstdint>

class PoligonoSuelo;

struct TipoMovimiento {
    float escalon;     // highest rise
    float escalonBajo; // deepest drop (cliff edges)
    float radio;
    int32_t modo; // 1 amphibious, 4 filter not fitted to the character
    const char* nombre;
};

enum : int32_t {
    TMOV_ALIADO = 0,
    TMOV_ALIADO_BUCEANDO,
    TMOV_ALIADO_NADANDO,
    TMOV_ALIADO_AGACHADO,
    TMOV_ALIADO_ANFIBIO,
    TMOV_CADAVER,
    TMOV_RATA,
    TMOV_ALEMAN,
    TMOV_ALEMAN_BUCEANDO,
    TMOV_ALEMAN_NADANDO,
    TMOV_ALEMAN_ANFIBIO,
    TMOV_TIBURON,
    TMOV_ALIADO_SIGUIENTE_OBJETIVO,
    kNumTiposMovimiento
};

// The kind's row; null outside 0..12.
const TipoMovimiento* GetTipoMovimiento(int32_t tipo);

// Which polygon flags a mover requires, refuses or ignores, bit by bit. A zeroed record has no rules.
struct CapacidadesMovimiento {
    uint32_t mencionados = 0;
    uint32_t requeridos = 0;
    uint32_t decididos = 0;
    uint32_t cambios = 0;

    // Mode 0 must carry, 1 must not carry, 2 indifferent; the new change count (mode - 2 for others).
    int32_t Set(uint32_t mascara, int32_t modo);
    // 0 required, 1 refused, 2 indifferent.
    int32_t Test(uint32_t bit) const;
    // Adds the kind's default rules for the bits not mentioned yet.
    static CapacidadesMovimiento& AjustaATipoMovimiento(int32_t tipo, CapacidadesMovimiento& c);
};
