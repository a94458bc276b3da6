// Fuzz target: an orders file of arbitrary bytes, read line by line as "-Ordenes" reads it, then
// resolved and handed over with no world loaded: every line is refused or dropped cleanly.
#include "Desarrollo/OrdenesDesarrollo.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const std::string texto(reinterpret_cast<const char*>(datos), tamano);
    OrdenesDesarrollo ordenes;
    std::string error;
    if (!ordenes.LeeTexto("o.txt", texto, error)) return 0;
    ordenes.Resuelve(error);
    ordenes.SaltaAntesDe(1);
    ordenes.Da(INT32_MAX, nullptr);
    return 0;
}
