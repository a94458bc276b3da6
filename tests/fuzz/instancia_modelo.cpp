// Fuzz target: a model instance's saved record of any bytes loads or fails cleanly (remap length,
// name length, binder class), and one that loads saves again.
#include "Juego/Animacion/InstanciaModelo.h"
#include "Juego/Animacion/ModeloAnimacion.h"
#include "Juego/Animacion/Representacion.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static Representacion rep;
    FicheroMemoriaFuzz f(datos, tamano);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    std::unique_ptr<InstanciaModelo> i(rep.SerializaInstancia(0, &r, nullptr));
    if (i && i->creada) {
        StreamGrabacionEscritura w(256, 256);
        rep.SerializaInstancia(1, &w, i.get());
    }
    return 0;
}
