// Fuzz target: a graphic library over a stream of arbitrary bytes, then every image row read.
#include "FicheroMemoriaFuzz.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    FicheroMemoriaFuzz f(datos, tamano);
    GELibreriaGrafica lib;
    if (lib.CargaDeStream(&f) != 0) return 0;
    std::vector<uint8_t> fila(512);
    for (int32_t i = 0; i < lib.numImagenes; i++) {
        GEBitmap* b = lib.GetBitmapIndice(i);
        if (!b) continue;
        for (int32_t y = 0; y < b->alto && y < 64; y++) {
            b->LeeFila(fila.data(), y, y % 3, 512);
            b->EsTransparente(y, y);
        }
    }
    lib.CalculaPaletas(FormatoRGB565);
    return 0;
}
