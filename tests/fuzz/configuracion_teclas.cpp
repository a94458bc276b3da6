// Fuzz target: structured text of any bytes, taken as the key mapping, the interface buttons and
// the action groups at once, builds entries or none, and the player's mapping text is written
// from it.
#include "Menus/ConfiguracionTeclas.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    std::string texto(reinterpret_cast<const char*>(datos), tamano);
    ParserMsb parser;
    DocumentoMsb* doc = parser.ParseTexto(texto.c_str(), nullptr);
    if (!doc) return 0;
    const NodoMsb* raiz = doc->GetRaiz();
    if (raiz) {
        ConfiguracionTeclas conf;
        conf.CargaDeNodos(raiz->FindTag("MAPEADO_JVKEYS"), raiz->FindTag("BOTONES"), raiz->FindTag("DUENOS"),
                          raiz->FindTag("GRUPOS_TECLAS_ACCIONES"));
        for (EntradaConfTecla& e : conf.entradas)
            if (e.tecla == 0) e.tecla = 'A';
        (void)conf.TextoMapeadoDe(raiz);
    }
    parser.FreeDocumento(doc);
    return 0;
}
