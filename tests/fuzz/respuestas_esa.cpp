// Fuzz target: the squad's reply list (ESA.MSB) of arbitrary text, every voice's section read as the
// game reads it and every list looked up.
#include "Juego/Sonidos/GestorRespuestasESA.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <cstdint>
#include <string>

// One manager is filled from the parsed text, then all its lists are walked and the lengths of
// their strings added up, so that each string is reached. The parser is created on the first call
// and kept for later ones, while the document and the manager last for one input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static ParserMsb* parser = [] {
        auto* p = new ParserMsb;
        p->Init();
        return p;
    }();
    const std::string texto(reinterpret_cast<const char*>(datos), tamano);
    DocumentoMsb* doc = parser->ParseTexto(texto.c_str(), nullptr);
    if (!doc) return 0;
    GestorRespuestasESA esa;
    // Each section name is loaded at indices -1, 8, 17 and so on, never beyond kNumVoces, so a
    // negative index is tried and later names land on the same indices as earlier ones.
    for (const char* voz :
         {"COMANDO", "FRANCOTIRADOR", "LANCHERO", "ARTIFICIERO", "CONDUCTOR", "ESPIA", "RAVEVUR", "RATERO", "CHUSMA"})
        for (int32_t v = -1; v <= GestorRespuestasESA::kNumVoces; v += 9) esa.CargaSeccion(doc->GetRaiz(), voz, v);
    size_t total = 0;
    for (int32_t v = 0; v < GestorRespuestasESA::kNumVoces; ++v)
        for (int32_t t = 0; t < GestorRespuestasESA::kNumTipos; ++t)
            for (int32_t va = 0; va < 2; ++va)
                for (int32_t m = 0; m < 2; ++m) {
                    const ListaRespuestas& l = esa.GetLista(v, t, va, m);
                    for (const auto& f : l.ficheros) total += f.size();
                }
    parser->FreeDocumento(doc);
    // Returning a value that depends on the total keeps the summing loops from being dropped as
    // unused.
    return total > 0x7FFFFFFF ? 1 : 0;
}
