// Fuzz target: the fish shoal's saved block loaded from arbitrary bytes against a small world whose
// entities the references may name; a block that loads runs a few ticks and saves again.
#include "Juego/Animales/ComporBancoPeces.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacion.h"
#include "utils/StreamGrabacionEscritura.h"

#include "../comun/MundoPrueba.h"
#include "../comun/SectoresPrueba.h"

#include "StreamFuzz.h"

#include <cstddef>
#include <cstdint>

namespace {

struct MundoFuzzBanco {
    Mundo mundo;
    TablaSectores sectores;
    // The tokens the seeds' references name: the shoal, its food or victim, a bystander.
    Bicho banco{"ANIMAL1"}, victima{"COMANDO"}, otro{"SOLDADO9"};
    MundoFuzzBanco() {
        InstalaSectoresPrueba(sectores, {{2, 0, 4}, {1, 1, 3}});
        mundo.tablaSectores = &sectores;
        g_Mundo = &mundo;
        PathTool::InitTabla(PathTool::kCapacidadMision);
        RegistraBichos(mundo, {&banco, &victima, &otro});
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzzBanco m;
    StreamLecturaFuzz r(datos, tamano);
    ComporBancoPeces banco;
    if (!banco.Serializa(0, &r) && banco.GetBicho()) {
        for (int i = 0; i < 3; i++) banco.Update();
        StreamGrabacionEscritura w(64, 64);
        banco.Serializa(1, &w);
    }
    banco.QuitaBicho();
    return 0;
}
