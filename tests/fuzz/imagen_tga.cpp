// Fuzz target: the TGA reader over arbitrary bytes.
#include "LectorImagenFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    return FuzzLectorImagen(LeeTGAMemoria, datos, tamano);
}
