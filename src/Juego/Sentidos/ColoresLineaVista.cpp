// The sight-line colour rows.
#include "Juego/Sentidos/ColoresLineaVista.h"

namespace {

// Looks up a fixed red, green and blue triple by row; the range test must precede the reads, since
// rows -1 and 9 lie outside the table.
constexpr uint8_t kFilasColor[kNumFilasColorVista][3] = {
    {0, 0, 0},     {128, 0, 0},  {0, 128, 0},  {0, 0, 128},     {128, 128, 0},
    {0, 128, 128}, {64, 0, 128}, {128, 64, 0}, {128, 128, 128},
};

} // namespace

void GetFlagsVistaTabla(int32_t fila, uint8_t& r, uint8_t& g, uint8_t& b) {
    if (fila < 0 || fila >= kNumFilasColorVista) fila = 0;
    r = kFilasColor[fila][0], g = kFilasColor[fila][1], b = kFilasColor[fila][2];
}
