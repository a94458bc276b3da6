// The head-icon code table.
#include "Juego/Animacion/CodigosIconoCabeza.h"

namespace {

// Lookups by entry or by code share one constant table and answer -1 when nothing fits.
struct CodigoIconoCabeza {
    int32_t codigo;
    int32_t fila;
};

// Codes 1 to 20 show rows 7 to 26; the last five name rows below them.
constexpr CodigoIconoCabeza kTabla[NUM_CODIGOS_ICONO_CABEZA] = {
    {0, 0},   {1, 7},   {2, 8},   {3, 9},   {4, 10},  {5, 11},  {6, 12},  {7, 13},  {8, 14},
    {9, 15},  {10, 16}, {11, 17}, {12, 18}, {13, 19}, {14, 20}, {15, 21}, {16, 22}, {17, 23},
    {18, 24}, {19, 25}, {20, 26}, {21, 2},  {22, 3},  {23, 4},  {24, 6},  {25, 5},
};

} // namespace

int32_t GetCodigoIconoCabeza(int32_t i) {
    // As unsigned, a negative index becomes huge, so one comparison rejects both ends.
    return uint32_t(i) < uint32_t(NUM_CODIGOS_ICONO_CABEZA) ? kTabla[i].codigo : -1;
}

int32_t GetFilaIconoCabeza(int32_t i) { return uint32_t(i) < uint32_t(NUM_CODIGOS_ICONO_CABEZA) ? kTabla[i].fila : -1; }

int32_t GetFilaCodigoIconoCabeza(int32_t codigo) {
    // Code 21 matches at entry 21 and gives row 2, not 27: rows must be looked up, not computed.
    for (int32_t i = 0; i < NUM_CODIGOS_ICONO_CABEZA; i++)
        if (GetCodigoIconoCabeza(i) == codigo) return GetFilaIconoCabeza(i);
    return -1;
}
