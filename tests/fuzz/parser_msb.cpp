// Fuzz target: structured text of any bytes parses or fails cleanly, and every getter and the
// text writer walk what it gives.
#include "utils/BufferTexto.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void Recorre(const NodoMsb* n, int profundidad) {
    // The null test lets the FindTag results below be passed on unchecked. The root has depth 0,
    // so nodes down to depth 300 are visited and deeper ones are dropped, which bounds the
    // recursion on heavily nested text.
    if (!n || profundidad > 300) return;
    char b[64];
    n->CopyCadena(b, sizeof b);
    n->GetNombre(b);
    uint32_t angulo = 0;
    n->GetAngulo(angulo);
    float x, y, z;
    n->GetVector3(x, y, z);
    (void)n->GetInt();
    (void)n->GetBool();
    (void)n->GetIntTag("A", 1);
    n->GetCadenaTag("B", b, sizeof b, "");
    for (int32_t i = 0; i < n->GetNumElementos(); i++) Recorre(n->GetElemento(i), profundidad + 1);
    Recorre(n->FindTag("A"), profundidad + 1);
    Recorre(n->FindTag("B"), profundidad + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static ParserMsb parser;
    // The parser is static, so it is initialised on the first input and reused afterwards.
    if (!parser.IsListo()) parser.Init();
    std::string texto(reinterpret_cast<const char*>(datos), tamano);
    // Only a pointer is passed, with no length, so the text ends at its first zero byte even when
    // the input goes on.
    DocumentoMsb* d = parser.ParseTexto(texto.c_str(), nullptr);
    if (d) {
        Recorre(d->raiz, 0);
        BufferTexto b;
        d->raiz->WriteTexto(b);
        // The writer's output goes through the parser again, so text made from an odd tree is
        // tried as input too.
        DocumentoMsb* otra = parser.ParseTexto(b.GetTexto(), nullptr);
        parser.FreeDocumento(otra);
    }
    parser.FreeDocumento(d);
    return 0;
}
