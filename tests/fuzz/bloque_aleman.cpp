// Fuzz target: an enemy soldier's saved block of any bytes loads or fails cleanly; one that loads
// saves again, and one that fails is left inactive without components.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include "../comun/MundoPrueba.h"
#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct MundoFuzz {
    Mundo mundo;
    Bicho soldado{"SOLDADO3"};
    MundoFuzz() {
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&soldado});
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    FicheroMemoriaFuzz f(datos, tamano);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    ComporAlemanScript s;
    if (s.Serializa(0, &r) == 0) {
        StreamGrabacionEscritura w(256, 256);
        if (s.Serializa(1, &w)) std::abort();
    } else if (s.IsActivo() || s.GetDisparador() || s.GetSentidos() || s.GetGestorMovimiento() || s.GetVigilador() ||
               s.GetMuerte() || s.GetReproductorAnim()) {
        std::abort();
    }
    s.Detach();
    return 0;
}
