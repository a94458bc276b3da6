// Fuzz target: a saved path result and a saved path leg of any bytes load or fail cleanly (counts,
// presence words, polygon and edge references), and one that loads saves again.
#include "Juego/Caminos/ResultadoCamino.h"
#include "Juego/Caminos/TramoCamino.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include "../comun/SectoresPrueba.h"
#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>

namespace {

struct MundoFuzz {
    Mundo mundo;
    TablaSectores sectores;
    MundoFuzz() {
        InstalaSectoresPrueba(sectores, {{2, 0, 4}, {1, 1, 3}});
        mundo.tablaSectores = &sectores;
        g_Mundo = &mundo;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    FicheroMemoriaFuzz f(datos, tamano);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    ResultadoCamino resultado;
    if (resultado.Serializa(0, &r) == 0) {
        StreamGrabacionEscritura w(256, 256);
        resultado.Serializa(1, &w);
    }
    TramoCamino tramo;
    if (tramo.Serializa(0, &r) == 0) {
        (void)tramo.GetLongitud();
        (void)tramo.CuentaTransfers();
        StreamGrabacionEscritura w(256, 256);
        tramo.Serializa(1, &w);
    }
    return 0;
}
