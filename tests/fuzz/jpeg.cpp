// Fuzz target: JPEG decoding over a stream of arbitrary bytes, 16-bit and palette output.
#include "FicheroMemoriaFuzz.h"
#include "LibreriaGrafica/GEJpeg.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "utils/Memoria.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    FicheroMemoriaFuzz f(datos, tamano);
    int32_t w = 0, h = 0;
    void* px = CargaJPEGStream(&f, &w, &h, nullptr, 1 << 20);
    FreeMemoria(px);
    if (!px) return 0;
    GEPaleta p;
    if (p.Crea(16, 1) != 0) return 0;
    for (int i = 0; i < 48; i++) p.rgb[i] = uint8_t(i * 5);
    f.Seek(0, Fichero::SEEK_INICIO);
    FreeMemoria(CargaJPEGStream(&f, &w, &h, &p, 1 << 20));
    return 0;
}
