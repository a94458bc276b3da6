// Fuzz target: an AUTOTRANSFERS list of any text is read against a small world; entries whose
// scenario, polygon or arrival cannot be found are dropped, and every kept one is found again.
#include "Juego/Caminos/GestorAutoTransfers.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include "../comun/SectoresPrueba.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct MundoFuzz {
    Mundo mundo;
    TablaSectores sectores;
    ParserMsb parser;
    MundoFuzz() {
        InstalaSectoresPrueba(sectores, {{2, 0, 4}, {1, 1, 3}});
        mundo.tablaSectores = &sectores;
        mundo.nombresEscenarios = {"A", "B"};
        parser.Init();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    const std::string texto(reinterpret_cast<const char*>(datos), tamano);
    DocumentoMsb* d = m.parser.ParseTexto(texto.c_str(), nullptr);
    if (!d) return 0;
    const NodoMsb* raiz = d->GetRaiz();
    const NodoMsb* lista = raiz ? raiz->FindTag("AUTOTRANSFERS") : nullptr;
    GestorAutoTransfers g;
    g.Load(lista ? lista : raiz, &m.mundo);
    for (const AutoTransfer& t : g.transfers)
        if (!t.origen || !t.destino || !g.FindAutoTransfer(t.origen)) __builtin_trap();
    m.parser.FreeDocumento(d);
    return 0;
}
