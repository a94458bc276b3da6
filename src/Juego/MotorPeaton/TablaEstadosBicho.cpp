// The physical-state table, built once from its rows and the named transitions; the carrying
// posture's codes.
#include "Juego/MotorPeaton/TablaEstadosBicho.h"

#include "Juego/Animacion/TablasAnimacion.h"

namespace {

// Holds the rows of the physical-state table and turns them, on first use, into one shared lookup.
// The constructor copies the rows and resolves each transition's animation name to its id in a
// square matrix indexed by two rows. Lookups go from a state code through GetFila to a row, and
// from two rows to a transition. A code without a row ends at a default object, so callers get a
// valid reference either way. The carrying posture's codes are a separate constant table that
// shares nothing with the rest.
const EntradaEstadoBicho kFilas[TablaEstadosBicho::kNumFilas] = {
    {50, 50, 0, 0, 0, 12, 0, 0},   // 1
    {10, 10, 1, 0, 0, 17, -5, 0},  // 5
    {10, 10, 0, 0, 0, 12, 0, 10},  // 6
    {25, 25, 0, 0, 0, 12, 0, 12},  // 16
    {10, 10, 1, 1, 0, 18, -6, 12}, // 17
    {25, 25, 0, 0, 1, 12, 0, 12},  // 18
    {50, 50, 0, 0, 1, 12, 0, 12},  // 19, 25
    {10, 10, 1, 1, 0, 18, -6, 0},  // 11
    {40, 40, 0, 0, 0, 12, 0, 0},   // 12
    {25, 25, 0, 0, 0, 12, 0, 12},  // 26
    {40, 40, 0, 0, 0, 12, 0, 12},  // 29
    {50, 50, 0, 0, 0, 12, 0, 0},   // 27
    {0, 0, 0, 0, 0, 12, 0, 17},    // 7, 33, 34
    {50, 50, 0, 0, 0, 12, 0, 16},  // 39
    {50, 50, 0, 0, 1, 12, 0, 12},  // 38
};

// The pair holds state codes, not row numbers; the constructor translates both through GetFila.
struct TransicionNombrada {
    int32_t desde, hasta; // physical-state codes (19 stands for 25 too)
    const char* anim;
};

// Pairs are directed, and a pair left out keeps anim at -1: 5 to 1 has an animation, while 1 to 5
// is applied at once.
const TransicionNombrada kTransiciones[] = {
    {1, 16, "DE_PIE_A_ARROD"},
    {1, 17, "DE_PIE_A_EN_TIERRA"},
    {1, 11, "DE_PIE_A_EN_TIERRA"},
    {1, 18, "DE_PIE_A_VA"},
    {1, 19, "DE_PIE_A_VL"},
    {1, 12, "DE_PIE_A_MA"},
    {1, 26, "DE_PIE_A_PA"},
    {1, 29, "DE_PIE_A_APO_ALT"},
    {5, 1, "NADAR_A_DE_PIE"},
    {16, 1, "ARROD_A_DE_PIE"},
    {16, 17, "ARROD_A_EN_TIERRA"},
    {16, 11, "ARROD_A_EN_TIERRA"},
    {16, 12, "ARROD_A_MA"},
    {16, 29, "ARROD_A_APO_ALT"},
    {17, 1, "EN_TIERRA_A_DE_PIE"},
    {17, 16, "EN_TIERRA_A_ARROD"},
    {17, 18, "EN_TIERRA_A_VA"},
    {17, 12, "EN_TIERRA_A_MA"},
    {17, 26, "EN_TIERRA_A_PA"},
    {17, 29, "EN_TIERRA_A_APO_ALT"},
    {11, 1, "EN_TIERRA_A_DE_PIE"},
    {11, 16, "EN_TIERRA_A_ARROD"},
    {11, 18, "EN_TIERRA_A_VA"},
    {11, 19, "DE_PIE_A_VL"},
    {11, 12, "EN_TIERRA_A_MA"},
    {11, 26, "EN_TIERRA_A_PA"},
    {11, 29, "EN_TIERRA_A_APO_ALT"},
    {18, 1, "VA_A_DE_PIE"},
    {18, 16, "VA_A_ARROD"},
    {18, 17, "VA_A_EN_TIERRA"},
    {18, 11, "VA_A_EN_TIERRA"},
    {18, 19, "DE_PIE_A_VL"},
    {18, 12, "VA_A_MA"},
    {18, 29, "VA_A_APO_ALT"},
    {19, 1, "VL_A_DE_PIE"},
    {19, 16, "DE_PIE_A_ARROD"},
    {19, 17, "VL_A_EN_TIERRA"},
    {19, 18, "DE_PIE_A_VA"},
    {19, 12, "VL_A_MA"},
    {19, 29, "VL_A_APO_ALT"},
    {12, 1, "MA_A_DE_PIE"},
    {12, 16, "MA_A_ARROD"},
    {12, 17, "MA_A_EN_TIERRA"},
    {12, 18, "MA_A_VA"},
    {12, 19, "MA_A_VL"},
    {26, 1, "PA_A_DE_PIE"},
    {26, 11, "PA_A_EN_TIERRA"},
    {29, 1, "APO_ALT_A_DE_PIE"},
    {29, 16, "APO_ALT_A_ARROD"},
    {29, 17, "APO_ALT_A_EN_TIERRA"},
    {29, 11, "APO_ALT_A_EN_TIERRA"},
    {29, 18, "APO_ALT_A_VA"},
    {29, 19, "APO_ALT_A_VL"},
};

// The lookups return these two by reference, so they must live as long as the program.
const EntradaEstadoBicho kPorDefecto{};
const TransicionEstadoBicho kSinTransicion{};

// Advance, idle, short turn, long turn.
const int32_t kPosturaCarga[TablaPosturaCarga::kNumFilas][4] = {
    {16, 25, 12, 13}, {17, 26, 14, 15}, {18, 27, 16, 17}, {16, 25, 5, 6}, {19, 28, 18, 19}, {45, 10, 20, 21},
};

// Only the row is checked: columna must be 0 to 3, which the four getters at the end guarantee.
int32_t CodigoCarga(int32_t fila, int columna) {
    return fila >= 0 && fila < TablaPosturaCarga::kNumFilas ? kPosturaCarga[fila][columna] : 0;
}

} // namespace

TablaEstadosBicho::TablaEstadosBicho() {
    for (int32_t i = 0; i < kNumFilas; i++) filas[i] = kFilas[i];
    for (const TransicionNombrada& t : kTransiciones) {
        // The pair {19, 1} fills cell [6][0]; since 25 shares row 6 with 19, a change from 25 to 1
        // finds the same animation.
        const int32_t a = GetFila(t.desde), b = GetFila(t.hasta);
        if (a >= 0 && b >= 0) transiciones[a][b].anim = FindIdAnimacion(t.anim);
    }
}

const TablaEstadosBicho& TablaEstadosBicho::Get() {
    // A local static is built on the first call, so the animation names are looked up then and not
    // during program start-up.
    static const TablaEstadosBicho tabla;
    return tabla;
}

// The row numbers must follow the order of kFilas: code 17 gives 4, the fifth row, with radius 18
// and offset -6. A row inserted there shifts every number after it. Codes sharing a row also have
// no animation between them.
int32_t TablaEstadosBicho::GetFila(int32_t codigo) {
    switch (codigo) {
        case 1: return 0;
        case 5: return 1;
        case 6: return 2;
        case 16: return 3;
        case 17: return 4;
        case 18: return 5;
        case 19:
        case 25: return 6;
        case 11: return 7;
        case 12: return 8;
        case 26: return 9;
        case 29: return 10;
        case 27: return 11;
        case 7:
        case 33:
        case 34: return 12;
        case 39: return 13;
        case 38: return 14;
        default: return -1;
    }
}

const EntradaEstadoBicho& TablaEstadosBicho::GetEntrada(int32_t codigo) const {
    const int32_t f = GetFila(codigo);
    return f >= 0 ? filas[f] : kPorDefecto;
}

const EntradaEstadoBicho& TablaEstadosBicho::GetEntradaIndice(int32_t indice) const {
    // Valid indices are 0 to 14, so kIndicePorDefecto, 16, falls outside on purpose of this check
    // and yields the default row.
    return indice >= 0 && indice < kNumFilas ? filas[indice] : kPorDefecto;
}

const TransicionEstadoBicho& TablaEstadosBicho::GetTransicion(int32_t actual, int32_t nuevo) const {
    const int32_t a = GetFila(actual), b = GetFila(nuevo);
    return a >= 0 && b >= 0 ? transiciones[a][b] : kSinTransicion;
}

int32_t TablaPosturaCarga::GetAvance(int32_t fila) { return CodigoCarga(fila, 0); }
int32_t TablaPosturaCarga::GetQuieto(int32_t fila) { return CodigoCarga(fila, 1); }
int32_t TablaPosturaCarga::GetGiroCorto(int32_t fila) { return CodigoCarga(fila, 2); }
int32_t TablaPosturaCarga::GetGiroLargo(int32_t fila) { return CodigoCarga(fila, 3); }
