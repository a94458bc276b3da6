// Fuzz target: a saved script instance of any bytes loads or fails cleanly (the caller count,
// texts, variable counts and types), and one that loads runs on and saves again.
#include "Juego/Criaturas/InstanciaScript.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    FicheroMemoriaFuzz f(datos, tamano);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    InstanciaScript is;
    is.Recrea();
    if (SerializaInstanciaScript(is, 0, &r) == 0) {
        StreamGrabacionEscritura w(256, 256);
        SerializaInstanciaScript(is, 1, &w);
        is.Run();
        is.Recontinua();
    }
    return 0;
}
