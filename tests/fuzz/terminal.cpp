// Fuzz target: structured text of any bytes, taken as the interface definition, builds the items
// panel's fixed elements and every element of every owner on two pages, runs a page update with
// records of every id, and ends the creation phase; shown windows hang from a root window.
#include "Pantalla/Interfaz/Terminal.h"
#include "Ventanas/V_Ventana.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    std::string texto(reinterpret_cast<const char*>(datos), tamano);
    ParserMsb parser;
    ParserMsb* anterior = g_ParserMsb;
    g_ParserMsb = &parser;
    DocumentoMsb* doc = parser.ParseTexto(texto.c_str(), nullptr);
    if (doc) {
        V_Ventana raiz;
        Terminal t;
        t.raizVentanas = &raiz;
        if (t.LoadDocumento(nullptr, doc) == 0) {
            for (int32_t dueno = 0; dueno < Terminal::kNumDuenos + 1; ++dueno)
                for (int32_t id = 0; id < kNumElementosItems; ++id) {
                    t.CreaElementoCodigo(1, dueno, id);
                    t.CreaElementoCodigo(12, dueno, id);
                }
            std::vector<ElementoPanel> e(kNumElementosItems);
            for (int32_t id = 0; id < kNumElementosItems; ++id) {
                e[size_t(id)].idElemento = id;
                e[size_t(id)].disponible = uint8_t(id & 1);
                e[size_t(id)].juegoFrames = id - 3;
            }
            t.SetPaginaActiva(1, true);
            t.ActualizaPagina(1, e.data(), int32_t(e.size()));
            t.FinCarga();
            t.ActualizaPagina(12, e.data(), int32_t(e.size()));
        }
    }
    g_ParserMsb = anterior;
    return 0;
}
