// Fuzz target: a saved path tool and a saved path follower of any bytes load or fail cleanly
// (presence words, slot, route legs, profile, door step, references); a tool that loads saves
// again and leaves the table as it found it once destroyed, and one that fails is not registered.
#include "Juego/Caminos/PathTool.h"
#include "Juego/Caminos/RefinadorCamino.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include "../comun/SectoresPrueba.h"
#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct MundoFuzz {
    Mundo mundo;
    TablaSectores sectores;
    MundoFuzz() {
        InstalaSectoresPrueba(sectores, {{2, 0, 4}, {1, 1, 3}});
        mundo.tablaSectores = &sectores;
        g_Mundo = &mundo;
        PathTool::InitTabla(PathTool::kCapacidadMision);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    FicheroMemoriaFuzz f(datos, tamano);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    PathTool* tool = new PathTool;
    if (tool->Serializa(0, &r) == 0) {
        StreamGrabacionEscritura w(256, 256);
        tool->Serializa(1, &w);
        (void)tool->GetTramoActual(0, nullptr);
        PathTool* p = tool;
        PathTool::Destruye(&p);
        // A tool that holds no slot (not ready) is the caller's to free.
        if (p) delete p;
    } else {
        for (int32_t i = 0; i < PathTool::kCapacidadMision; i++)
            if (PathTool::GetVivo(i) == tool) std::abort();
        delete tool;
    }
    if (PathTool::GetNumVivos() != 0) std::abort();
    RefinadorCamino refinador;
    if (refinador.Serializa(0, &r) == 0) {
        StreamGrabacionEscritura w(256, 256);
        refinador.Serializa(1, &w);
    }
    return 0;
}
