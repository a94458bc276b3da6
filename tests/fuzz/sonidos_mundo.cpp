// Fuzz target: the world sound manager's and the noise manager's saved blocks loaded from arbitrary
// bytes against a small world.
#include "Juego/Mundo/Mundo.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "utils/StreamGrabacion.h"

#include "../comun/SectoresPrueba.h"

#include "StreamFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using LectorFuzz = StreamLecturaFuzz;

struct MundoFuzz {
    Mundo mundo;
    TablaSectores sectores;
    MundoFuzz() {
        InstalaSectoresPrueba(sectores, {{1, 0, 3}, {2, 3, 4}});
        mundo.tablaSectores = &sectores;
        g_Mundo = &mundo;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    LectorFuzz r(datos, tamano);
    GestorSndFis snd;
    snd.Serializa(0, &r);
    GestorRuidos ruidos;
    ruidos.Serializa(0, &r);
    ruidos.QuitaTodos();
    ReiniciaTablaTiposSonido();
    return 0;
}
