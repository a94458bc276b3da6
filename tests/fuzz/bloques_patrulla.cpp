// Fuzz target: a patrol's or a patrol soldier's saved block read from arbitrary bytes (the first
// byte picks which) fails cleanly or loads; a loaded one saves, and what it saved loads again and
// saves the same bytes.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Patrullas/ComporPatrullero.h"
#include "Juego/Patrullas/EntePatrulla.h"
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
    Bicho a{"PAT1_S"}, b{"PAT1_0_0"};
    MundoFuzz() {
        g_Mundo = &mundo;
        mundo.nombresEscenarios = {"PUERTO1"};
        PathTool::InitTabla(PathTool::kCapacidadMision);
        RegistraBichos(mundo, {&a, &b});
    }
};

template <class T> std::vector<uint8_t> Graba(T& x) {
    StreamGrabacionEscritura w(64, 64);
    if (x.Serializa(1, &w)) std::abort();
    return std::vector<uint8_t>(w.GetDatos(), w.GetDatos() + w.GetTamano());
}

template <class T> void Suelta(T& x);
template <> void Suelta(EntePatrulla& p) { p.Release(); }
template <> void Suelta(ComporPatrullero& c) { c.QuitaBicho(); }

template <class T> void Prueba(const uint8_t* datos, size_t tamano) {
    std::vector<uint8_t> primera;
    {
        T x;
        LectorFuzz lector(datos, tamano);
        if (x.Serializa(0, &lector) != 0) {
            Suelta(x);
            return;
        }
        primera = Graba(x);
        Suelta(x);
    }
    T y;
    LectorFuzz otro(primera.data(), primera.size());
    if (y.Serializa(0, &otro) != 0 || Graba(y) != primera) std::abort();
    Suelta(y);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    if (tamano == 0) return 0;
    if (datos[0] & 1)
        Prueba<ComporPatrullero>(datos + 1, tamano - 1);
    else
        Prueba<EntePatrulla>(datos + 1, tamano - 1);
    return 0;
}
