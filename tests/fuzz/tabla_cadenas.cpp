// Fuzz target: the string table of any bytes, and look-ups in what it read.
#include "utils/TablaCadenas.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    TablaCadenas t;
    t.LoadTexto(reinterpret_cast<const char*>(datos), tamano);
    // Identifiers taken from the input itself, so that look-ups find entries.
    for (size_t i = 0; i + 4 <= tamano && i < 64; i += 4) {
        uint32_t id = 0;
        std::memcpy(&id, datos + i, 4);
        (void)t.GetCadena(id);
    }
    (void)t.GetCadenaNombre("DEFA");
    return 0;
}
