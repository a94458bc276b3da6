// Fuzz target: the guard dog's, the shark's, the penguin's, the walrus's, the crocodile's, the
// bird's and the squad dog's saved blocks loaded from arbitrary bytes, one after the other, against
// a small world whose entities the references may name.
#include "Juego/Animales/ComporCocodrilo.h"
#include "Juego/Animales/ComporDoberman.h"
#include "Juego/Animales/ComporMorsa.h"
#include "Juego/Animales/ComporPajaro.h"
#include "Juego/Animales/ComporPinguino.h"
#include "Juego/Animales/ComporTarvok.h"
#include "Juego/Animales/ComporTiburon.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacion.h"

#include "../comun/MundoPrueba.h"
#include "../comun/SectoresPrueba.h"

#include "StreamFuzz.h"

#include <cstddef>
#include <cstdint>

namespace {

// The characters live as long as the process, while the behaviours that refer to them last for one
// input.
struct MundoFuzz {
    Mundo mundo;
    TablaSectores sectores;
    Bicho perro{"PERRO1"}, tiburon{"TIBURON1"}, presa{"BUZO"};
    Bicho pinguino{"PINGUINO1"}, morsa{"MORSA1"}, cocodrilo{"COCODRILO1"};
    Bicho vaziri{"VAZIRI"}, amo{"COMANDO"};
    MundoFuzz() {
        InstalaSectoresPrueba(sectores, {{2, 0, 4}, {1, 1, 3}});
        mundo.tablaSectores = &sectores;
        g_Mundo = &mundo;
        // The path table is set up once here, before any behaviour loads.
        PathTool::InitTabla(PathTool::kCapacidadMision);
        RegistraBichos(mundo, {&perro, &tiburon, &presa, &pinguino, &morsa, &cocodrilo, &vaziri, &amo});
    }
};

} // namespace

// All seven behaviours read from one stream, each starting where the one before stopped. Their
// order therefore decides what a stored input means, and a short input may leave nothing for the
// later ones.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    StreamLecturaFuzz r(datos, tamano);
    {
        ComporDoberman perro;
        // Update runs only after a load that returned 0 and left the behaviour with an animal; a
        // block may load without one.
        if (!perro.Serializa(0, &r) && perro.GetBicho()) perro.Update();
        // Called even after a failed load, so the behaviour lets go of its animal in the lasting
        // world before its scope ends.
        perro.QuitaBicho();
    }
    {
        ComporTiburon tiburon;
        if (!tiburon.Serializa(0, &r) && tiburon.GetBicho()) tiburon.Update();
        tiburon.QuitaBicho();
    }
    {
        ComporPinguino pinguino;
        if (!pinguino.Serializa(0, &r) && pinguino.GetBicho()) pinguino.Update();
        pinguino.QuitaBicho();
    }
    {
        ComporMorsa morsa;
        if (!morsa.Serializa(0, &r) && morsa.GetBicho()) morsa.Update();
        morsa.QuitaBicho();
    }
    {
        ComporCocodrilo cocodrilo;
        if (!cocodrilo.Serializa(0, &r) && cocodrilo.GetBicho()) cocodrilo.Update();
        cocodrilo.QuitaBicho();
    }
    {
        ComporPajaro pajaro;
        if (!pajaro.Serializa(0, &r) && pajaro.GetBicho()) pajaro.Update();
        pajaro.QuitaBicho();
    }
    {
        // Reads last, so it sees only the bytes the six before it left over.
        ComporTarvok tarvok;
        if (!tarvok.Serializa(0, &r) && tarvok.GetBicho()) tarvok.Update();
        tarvok.QuitaBicho();
    }
    return 0;
}
