// Fuzz target: a .FNM font from arbitrary bytes, then measured and drawn.
#include "FuenteFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    return FuzzFuente<GEFuenteFNM>(datos, tamano, false);
}
