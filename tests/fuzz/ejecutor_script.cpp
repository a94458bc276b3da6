// Fuzz target: a saved script executor of any bytes loads or fails cleanly, and one that loads
// steps on and saves again.
#include "Juego/Scripts/EjecutorScript.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    FicheroMemoriaFuzz f(datos, tamano);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    EjecutorScript e;
    if (e.Serializa(0, &r) == 0) {
        StreamGrabacionEscritura w(256, 256);
        e.Serializa(1, &w);
        e.Avanza();
        e.Update();
    }
    return 0;
}
