// Fuzz target: the child's saved block loaded from arbitrary bytes against a small world whose
// entities the references may name; a block that loads runs a few ticks.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comportamientos/ComporNino.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacion.h"

#include "../comun/MundoPrueba.h"
#include "../comun/SectoresPrueba.h"

#include "StreamFuzz.h"

#include <cstddef>
#include <cstdint>

namespace {

struct MundoFuzzNino {
    Mundo mundo;
    TablaSectores sectores;
    Bicho nino{"NINO1"}, misionero{"CIVIL1"}, soldado{"SOLDADO1"}, ruta{"RUTA1"};
    MundoFuzzNino() {
        InstalaSectoresPrueba(sectores, {{2, 0, 4}, {1, 1, 3}});
        mundo.tablaSectores = &sectores;
        g_Mundo = &mundo;
        PathTool::InitTabla(PathTool::kCapacidadMision);
        RegistraBichos(mundo, {&nino, &misionero, &soldado, &ruta});
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzzNino m;
    StreamLecturaFuzz r(datos, tamano);
    ComporNino nino;
    if (!nino.Serializa(0, &r) && nino.GetBicho())
        for (int i = 0; i < 3; i++) nino.Update();
    nino.QuitaBicho();
    m.mundo.ninos.clear();
    return 0;
}
