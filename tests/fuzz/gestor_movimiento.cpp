// Fuzz target: a movement manager's saved block (with its path tool, patrol record and approach
// planner) of any bytes loads or fails cleanly; one that loads saves again and gives its path tool
// back, and one that fails holds no parts and leaves no tool in the table.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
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
    {
        GestorMovimiento g;
        if (g.Serializa(0, &r) == 0) {
            StreamGrabacionEscritura w(256, 256);
            if (g.Serializa(1, &w)) std::abort();
            (void)g.GetEstado();
            (void)g.GetPasoActual();
            (void)g.TienePatrulla();
        } else if (g.IsListo() || g.GetPathTool() || g.GetPatrulla()) {
            std::abort();
        }
    }
    if (PathTool::GetNumVivos() != 0) std::abort();
    return 0;
}
