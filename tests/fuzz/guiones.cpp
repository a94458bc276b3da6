// Fuzz target: a creature script and a group program of any text compile or fail cleanly, and a
// compiled script is walked and resolved.
#include "Juego/Scripts/ProgramaGrupo.h"
#include "Juego/Scripts/Script.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static ParserMsb parser;
    if (!parser.IsListo()) parser.Init();
    static const bool silencio = std::freopen("/dev/null", "w", stderr) != nullptr;
    (void)silencio;
    const std::string cuerpo(reinterpret_cast<const char*>(datos), tamano);
    const std::string texto = "[ .VARIABLES ( TDS_NUMERO i TDS_BOOL b TDS_NUMERO{} l ) .ORDENES ( " + cuerpo + " ) ]";
    if (DocumentoMsb* d = parser.ParseTexto(texto.c_str(), nullptr)) {
        Script s;
        if (s.Load(nullptr, d->GetRaiz(), 0) == 0) {
            s.Resuelve();
            int32_t a = s.EjecutableDesde(0, s.variables.get());
            for (int k = 0; k < 8 && !s.IsFin(a); k++) a = s.SiguienteEjecutable(a, s.variables.get());
        }
        ProgramaGrupo p;
        if (p.Load(nullptr, d->GetRaiz(), "FUZZ") == 0) {
            int32_t a = p.Avanza(0);
            for (int k = 0; k < 8 && a >= 0; k++) a = p.Siguiente(a);
        }
        parser.FreeDocumento(d);
    }
    // The text as the whole script node.
    if (DocumentoMsb* d = parser.ParseTexto(cuerpo.c_str(), nullptr)) {
        Script s;
        s.Load(nullptr, d->GetRaiz(), 0);
        ProgramaGrupo p;
        p.Load(nullptr, d->GetRaiz(), "FUZZ");
        parser.FreeDocumento(d);
    }
    return 0;
}
