// Fuzz target: an entity's saved block of any bytes loads or fails cleanly (counts, class names,
// references and the compartment's records), and one that loads saves again.
#include "comun/MundoPrueba.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>

namespace {

struct MundoFuzz {
    Mundo mundo;
    Bicho camion{"CAMION1"};
    Bicho soldado{"SOLDADO1"};
    MundoFuzz() {
        RegistraBichos(mundo, {&camion, &soldado});
        g_Mundo = &mundo;
    }
    // Out of the list first, so neither walks it for the other while they go.
    ~MundoFuzz() { VaciaBichos(mundo); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    FicheroMemoriaFuzz f(datos, tamano);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    Bicho b;
    if (b.Serializa(0, &r) == 0 && b.cargado) {
        StreamGrabacionEscritura w(256, 256);
        b.Serializa(1, &w);
    }
    b.ReleaseSiCargado();
    m.mundo.AplicaColas();
    return 0;
}
