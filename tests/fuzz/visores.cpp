// Fuzz target: the viewer manager's saved part loaded from arbitrary bytes against a world of one
// 3D scenario.
#include "EngineGrafico/GEEscena.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Ventanas/V_Ventana.h"
#include "utils/StreamGrabacionLectura.h"

#include "../comun/FicheroMemoria.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

struct MundoFuzz {
    Mundo mundo;
    GEEscena escena;
    Escenario escenario;
    V_Ventana raiz;

    MundoFuzz() {
        escena.CreaVacia(1, 4);
        std::strcpy(escenario.nombre, "MUELLE");
        escenario.escena = &escena;
        escenario.es3D = true;
        mundo.escenarios.push_back(&escenario);
        GERectangulo r{0, 0, 640, 480};
        raiz.Init(0, "RAIZ JUEGO", &r);
        g_Mundo = &mundo;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    FicheroMemoria f(std::vector<uint8_t>(datos, datos + tamano));
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    GestorVisores g;
    g.SetRaiz(&m.raiz);
    g.Serializa(0, &r);
    g.Libera();
    return 0;
}
