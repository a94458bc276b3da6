// Fuzz target: compiled structured text of any bytes loads or is refused cleanly, and a loaded
// document is walked at every difficulty.
#include "comun/Dificultad.h"
#include "Menus/Perfiles.h"
#include "utils/DocumentoMsbCompilado.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include <cstddef>
#include <cstdint>

namespace {

// Shared nodes make the paths through a document many more than its nodes: the walk stops after
// a fixed number of visits.
void Recorre(const DocumentoMsbCompilado& d, const NodoMsb* n, int profundidad, int& visitas) {
    if (!n || profundidad > 300 || ++visitas > 20000) return;
    char b[64];
    n->CopyCadena(b, sizeof b);
    n->GetNombre(b);
    (void)n->GetFloat();
    (void)n->GetInt();
    (void)n->GetBool();
    (void)n->GetCadena();
    n->Vuelca(0, 0);
    for (int32_t i = 0; i < n->GetNumElementos(); i++) Recorre(d, n->GetElemento(i), profundidad + 1, visitas);
    if (auto* r = dynamic_cast<const NodoMsbCompiladoRegistro*>(n)) {
        for (uint32_t i = 0; i < d.GetNumTags(r->GetDato()); i++) {
            const EntradaTagMsb* e = d.GetEntradaTag(r->GetDato(), i);
            const char* nombre = d.GetTextoTag(e->nombre);
            Recorre(d, n->FindTag(nombre), profundidad + 1, visitas);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    // Compiled nodes answer only through a registered document.
    static ParserMsb parser;
    if (!parser.IsListo()) parser.Init();
    g_ParserMsb = &parser;
    auto* d = new DocumentoMsbCompilado;
    uint32_t posicion = 0;
    if (d->Load(datos, tamano, &posicion) != 0) {
        delete d;
        return 0;
    }
    parser.Registra(d);
    for (int32_t dificultad = 0; dificultad < 3; dificultad++) {
        FijaDificultadPrueba(dificultad);
        int visitas = 0;
        Recorre(*d, d->raiz, 0, visitas);
    }
    parser.FreeDocumento(d);
    return 0;
}
