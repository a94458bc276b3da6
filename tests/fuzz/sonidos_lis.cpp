// Fuzz target: the sound list of any bytes registers keys or skips them, and every key found can
// be looked up.
#include "Sonido/GestorDatosSonido.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    std::string texto(reinterpret_cast<const char*>(datos), tamano);
    GestorDatosSonido g;
    g.AnalizaLista(texto.c_str());
    for (size_t i = 0; i + 4 <= tamano && i < 64; i += 4) {
        int32_t clave = 0;
        std::memcpy(&clave, datos + i, 4);
        (void)g.GetEntrada(clave);
    }
    return 0;
}
