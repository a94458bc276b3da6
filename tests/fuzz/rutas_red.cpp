// Fuzz target: a RAILES_NUEVOS section of any text is read into the manoeuvre graphs and searched
// (first byte 0), or a network route's saved record of any bytes loads over a small graph (first
// byte 1); a record that loads saves again.
#include "Juego/Caminos/BuscadorRed.h"
#include "Juego/Caminos/RutaNodos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GrafoManiobras.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// A fixed world with one graph of three nodes in a line is built on the first call and shared by
// all later inputs. Text input leaves that graph alone: it fills a graph list of its own and runs
// a search on each graph with enough tramos. Block input loads a route while the fixed world is
// installed in g_Mundo, then walks and saves it. The route table is shared too, so a route still
// registered there at the end makes the table start afresh.
struct MundoFuzz {
    Mundo mundo;
    ListaGrafosManiobras grafos;
    ParserMsb parser;
    // Places the nodes at x = 0, 10 and 20 and joins 0 to 1 and 1 to 2 with vectors of the same
    // length as the gaps. g_Mundo and the graph pointer refer to members of this object, so it
    // must stay in place for as long as inputs run.
    MundoFuzz() {
        GrafoManiobras* g = grafos.AddGrafo(0);
        const float este[2] = {10, 0};
        for (int32_t i = 0; i < 3; i++) g->AddNodo(i)->SetPos(10 * float(i), 0, 0);
        g->AddTramo(100, 0, 1, este, este);
        g->AddTramo(101, 1, 2, este, este);
        mundo.grafosManiobras = &grafos;
        parser.Init();
        g_Mundo = &mundo;
        BuscadorRed::InitNodos(64);
        RutaNodos::InitTabla(RutaNodos::kCapacidadMision);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    if (tamano < 1) return 0;
    // Only zero selects the text form; every other value, not just 1, goes to the saved record.
    if (datos[0] == 0) {
        const std::string texto(reinterpret_cast<const char*>(datos + 1), tamano - 1);
        DocumentoMsb* d = m.parser.ParseTexto(texto.c_str(), nullptr);
        if (!d) return 0;
        ListaGrafosManiobras lista;
        // Without the tag the root itself is read as the section, so text lacking that heading
        // still reaches Load. A null root skips the tag search.
        const NodoMsb* seccion = d->GetRaiz() ? d->GetRaiz()->FindTag("RAILES_NUEVOS") : nullptr;
        // The callback answers 0 for any name with at least one character and -1 for an empty one,
        // so all named entries get the same number.
        lista.Load(seccion ? seccion : d->GetRaiz(), [](const char* nombre) { return nombre[0] ? 0 : -1; });
        for (int32_t i = 0; i < lista.GetNumGrafos(); i++) {
            GrafoManiobras* g = lista.GetGrafo(i);
            // The search goes from tramo 0 to tramo 1, so a graph with fewer than two has no such
            // pair.
            if (g->GetNumTramos() < 2) continue;
            EstadoRutaNodos ruta;
            const float p[3] = {};
            BuscadorRed::Busca(g->GetTramo(0), 0.5f, 1, p, nullptr, g->GetTramo(1), 0.5f, p, &ruta,
                               BuscadorRed::kIgnoraSentido);
        }
        m.parser.FreeDocumento(d);
        return 0;
    }
    FicheroMemoriaFuzz f(datos + 1, tamano - 1);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    RutaNodos ruta;
    if (ruta.Serializa(0, &r) == 0) {
        if (ruta.secuencia) {
            // Runs from -1 up to the count itself, so one index past each end is asked for: with
            // two segments, -1, 0, 1 and 2.
            for (int32_t i = -1; i <= int32_t(ruta.secuencia->GetNumSegmentos()); i++) ruta.secuencia->GetTramo(i);
            ruta.secuencia->SaleDeClave();
        }
        StreamGrabacionEscritura w(128, 128);
        ruta.registrado = 0;
        ruta.Serializa(1, &w);
    }
    // A route that took a slot leaves it to the next input.
    for (int32_t i = 0; i < RutaNodos::kCapacidadMision; i++)
        if (RutaNodos::GetVivo(i) == &ruta) RutaNodos::LiberaTabla(), RutaNodos::InitTabla(RutaNodos::kCapacidadMision);
    return 0;
}
