// Fuzz target: the viewer manager's saved part loaded from arbitrary bytes against a world of two
// 3D scenarios.
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "utils/StreamGrabacionLectura.h"

#include "../Pantalla/SupraInterfaz/VisoresPrueba.h"
#include "../comun/FicheroMemoria.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoVisores m;
    FicheroMemoria f(std::vector<uint8_t>(datos, datos + tamano));
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    GestorVisores g;
    g.SetRaiz(&m.raiz);
    g.Serializa(0, &r);
    g.Libera();
    return 0;
}
