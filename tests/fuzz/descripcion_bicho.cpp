// Fuzz target: entity descriptions of any text load or fail cleanly, each element of a list on its
// own, in a world that knows the demo's scenario; a loaded entity also ticks and activates.
#include "comun/MundoPrueba.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct MundoFuzz {
    Mundo mundo;
    ParserMsb parser;
    MundoFuzz() {
        mundo.nombresEscenarios = {"PUERTO1"};
        g_Mundo = &mundo;
        parser.Init();
    }
};

void Prueba(Mundo& mundo, NodoMsb* n) {
    Bicho b;
    if (b.Load(n) == 0) {
        b.Activa();
        b.Actualiza();
        b.ReleaseSiCargado();
    }
    // Nested entities went to the world.
    mundo.AplicaColas();
    mundo.BorraBichos();
    mundo.AplicaColas();
    mundo.BorraDummies();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    std::string texto(reinterpret_cast<const char*>(datos), tamano);
    DocumentoMsb* d = m.parser.ParseTexto(texto.c_str(), nullptr);
    if (d && d->raiz) {
        const int32_t n = d->raiz->GetNumElementos();
        if (n == 0) Prueba(m.mundo, d->raiz);
        for (int32_t i = 0; i < n && i < 16; i++) Prueba(m.mundo, d->raiz->GetElemento(i));
    }
    m.parser.FreeDocumento(d);
    return 0;
}
