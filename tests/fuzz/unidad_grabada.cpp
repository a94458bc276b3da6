// Fuzz target: a player unit loaded from arbitrary bytes fails cleanly or loads; a loaded unit saves,
// and what it saved loads again and saves the same bytes.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "utils/StreamGrabacion.h"
#include "utils/StreamGrabacionEscritura.h"

#include "../comun/MundoPrueba.h"

#include "StreamFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using LectorFuzz = StreamLecturaFuzz;

// The characters the loaded references may name.
struct MundoFuzz {
    Mundo mundo;
    Bicho a{"COMANDO"}, b{"SOLDADO"};
    MundoFuzz() {
        g_Mundo = &mundo;
        RegistroAU::InitIdentidades();
        PathTool::InitTabla(PathTool::kCapacidadMision);
        RegistraBichos(mundo, {&a, &b});
    }
};

std::vector<uint8_t> Graba(ComporUsuario& u) {
    StreamGrabacionEscritura w(64, 64);
    if (u.Serializa(1, &w)) std::abort();
    return std::vector<uint8_t>(w.GetDatos(), w.GetDatos() + w.GetTamano());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    std::vector<uint8_t> primera;
    {
        ComporUsuario u;
        LectorFuzz lector(datos, tamano);
        if (u.Serializa(0, &lector) != 0) return 0;
        primera = Graba(u);
        u.QuitaBicho();
    }
    ComporUsuario v;
    LectorFuzz otro(primera.data(), primera.size());
    if (v.Serializa(0, &otro) != 0 || Graba(v) != primera) std::abort();
    v.QuitaBicho();
    return 0;
}
