// The walk variations' table and names.
#include "Juego/Soldados/VariacionesAndar.h"

#include "utils/TextoSinCaso.h"

const int32_t TablaVariacionesAndar[kNumVariacionesAndar][7] = {
    {1, 22, 1, 5, 6, 1, 2},   {3, 23, 2, 5, 6, 0, 0},    {4, 24, 3, 7, 8, 0, 0},   {5, 25, 4, 9, 10, 0, 0},
    {61, 22, 34, 0, 0, 0, 0}, {64, 22, 1, 22, 23, 0, 0}, {65, 22, 35, 5, 6, 0, 0},
};

namespace {

// Must stay in the order of the table's rows, because the position found here is used as the row
// index there.
constexpr const char* kNombresVariacion[kNumVariacionesAndar] = {
    "VARIACION_ANDAR_NORMAL",     "VARIACION_ANDAR_LINTERNA",        "VARIACION_ANDAR_DETECTOR",
    "VARIACION_ANDAR_AMENAZANTE", "VARIACION_ANDAR_CON_CAJA_PUERTO", "VARIACION_ANDAR_MARCIAL",
    "VARIACION_ANDAR_PRESO",
};

} // namespace

int32_t GetVariacionAndar(const char* nombre) {
    if (!nombre) return 0;
    // The first match wins: "variacion_andar_marcial" gives 5, the row that begins 64, 22, 1.
    for (int32_t i = 0; i < kNumVariacionesAndar; i++)
        if (IgualTextoSinCaso(kNombresVariacion[i], nombre)) return i;
    return 0;
}
