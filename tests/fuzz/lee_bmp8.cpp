// Fuzz target: an 8-bit BMP of any bytes read and reduced to a shortcut preview.
#include "Pantalla/AtajoEscenarios/AtajosEscenario.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    ImagenBmp8 imagen;
    LeeBmp8(datos, tamano, imagen);
    if (imagen.pixeles.size() != size_t(imagen.ancho) * size_t(imagen.alto)) __builtin_trap();
    AtajoEscenario atajo;
    ReduceAtajo(imagen, atajo);
    return 0;
}
