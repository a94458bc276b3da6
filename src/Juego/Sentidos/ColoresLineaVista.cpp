// The sight-line colour rows.
#include "Juego/Sentidos/ColoresLineaVista.h"

namespace {

constexpr uint8_t kFilas[kNumFilasColorVista][3] = {
    {0, 0, 0},     {128, 0, 0},  {0, 128, 0},  {0, 0, 128},     {128, 128, 0},
    {0, 128, 128}, {64, 0, 128}, {128, 64, 0}, {128, 128, 128},
};

} // namespace

void GetFlagsVistaTabla(int32_t fila, uint8_t& r, uint8_t& g, uint8_t& b) {
    if (fila < 0 || fila >= kNumFilasColorVista) fila = 0;
    r = kFilas[fila][0], g = kFilas[fila][1], b = kFilas[fila][2];
}
