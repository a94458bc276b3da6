// Fuzz target: a font configuration of any bytes reads or leaves its settings at 0.
#include "utils/ConfigFuentes.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static ParserMsb parser;
    if (!parser.IsListo()) parser.Init();
    std::string texto(reinterpret_cast<const char*>(datos), tamano);
    DocumentoMsb* d = parser.ParseTexto(texto.c_str(), nullptr);
    ConfigFuentes c;
    if (d) c.LoadDocumento(d->GetRaiz());
    parser.FreeDocumento(d);
    return 0;
}
