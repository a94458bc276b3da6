// Fuzz target: an options file of any bytes reads or is refused cleanly, and what is read is
// written back as text and read again.
#include "utils/DocumentoMsb.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void Lee(ParserMsb& parser, Opciones& o, const std::string& texto) {
    o.SetDefaults();
    DocumentoMsb* d = parser.ParseTexto(texto.c_str(), nullptr);
    if (d) o.LoadDocumento(d->GetRaiz());
    parser.FreeDocumento(d);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static ParserMsb parser;
    if (!parser.IsListo()) parser.Init();
    Opciones o;
    Lee(parser, o, std::string(reinterpret_cast<const char*>(datos), tamano));
    (void)o.GetRollingInicial();
    Opciones otra;
    Lee(parser, otra, o.Texto());
    return 0;
}
