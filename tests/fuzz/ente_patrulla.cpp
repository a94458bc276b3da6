// Fuzz target: a patrol description of any text loads or fails cleanly; a failed one is left
// disbanded, a loaded one starts and ticks, and either releases what it made.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct MundoFuzz {
    Mundo mundo;
    ParserMsb parser;
    MundoFuzz() {
        mundo.nombresEscenarios = {"PUERTO1"};
        g_Mundo = &mundo;
        parser.Init();
        g_ParserMsb = &parser;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    std::string texto(reinterpret_cast<const char*>(datos), tamano);
    DocumentoMsb* d = m.parser.ParseTexto(texto.c_str(), nullptr);
    if (d && d->raiz) {
        EntePatrulla p;
        const int r = p.Load(d->raiz);
        if (r != 0 && p.GetModoInicial() != EntePatrulla::INICIO_FALLIDA) std::abort();
        if (p.GetNumMiembros() > p.GetCapacidad()) std::abort();
        p.Update();
        p.Update();
        if (r != 0 && !p.TestEstado3() && p.GetEstado() != EPAT_PARADA) std::abort();
        p.Release();
    }
    m.parser.FreeDocumento(d);
    m.mundo.AplicaColas();
    m.mundo.BorraBichos();
    m.mundo.AplicaColas();
    return 0;
}
