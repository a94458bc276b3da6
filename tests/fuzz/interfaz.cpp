// Fuzz target: the interface manager built from structured text of any bytes (first byte even), or
// its saved part read from any bytes (first byte odd); each must fail cleanly or succeed, and a
// built interface saves.
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "comun/StreamBytes.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    if (tamano < 1) return 0;
    GestorInterfaz gi;
    if (datos[0] & 1) {
        StreamBytes s;
        s.datos.assign(datos + 1, datos + tamano);
        gi.Serializa(0, &s);
    } else {
        std::string texto(reinterpret_cast<const char*>(datos + 1), tamano - 1);
        ParserMsb parser;
        DocumentoMsb* doc = parser.ParseTexto(texto.c_str(), nullptr);
        if (!doc) return 0;
        gi.Load(doc->GetRaiz());
        parser.FreeDocumento(doc);
    }
    StreamBytes w;
    gi.Serializa(1, &w);
    return 0;
}
