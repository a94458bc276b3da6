// Fuzz target: a rope's saved record of any bytes (its 40-byte block, then its drawn shape) loads
// or fails cleanly against a small world; a rope that loads saves, loads back and saves the same
// bytes again, and runs its crossing test.
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/Cuerda.h"
#include "utils/StreamGrabacionEscritura.h"

#include "../comun/SectoresPrueba.h"
#include "StreamFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct MundoCuerdaFuzz {
    Mundo mundo;
    TablaSectores sectores;
    MundoCuerdaFuzz() {
        InstalaSectoresPrueba(sectores, {{2, 0, 4}, {1, 1, 3}});
        mundo.tablaSectores = &sectores;
        g_Mundo = &mundo;
    }
};

std::vector<uint8_t> GrabaCuerda(Cuerda& c) {
    StreamGrabacionEscritura w(256, 256);
    if (c.SerializaBloque(1, &w) || c.Serializa(1, &w)) __builtin_trap();
    return std::vector<uint8_t>(w.GetDatos(), w.GetDatos() + w.GetTamano());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoCuerdaFuzz m;
    StreamLecturaFuzz r(datos, tamano);
    Cuerda c;
    if (c.SerializaBloque(0, &r) || c.Serializa(0, &r)) return 0;
    const std::vector<uint8_t> a = GrabaCuerda(c);
    StreamLecturaFuzz r2(a.data(), a.size());
    Cuerda d;
    if (d.SerializaBloque(0, &r2) || d.Serializa(0, &r2)) __builtin_trap();
    if (GrabaCuerda(d) != a) __builtin_trap();
    d.Update();
    return 0;
}
