// The manoeuvre graph: reading RAILES_NUEVOS, the manoeuvre zones, visit stamps and the edges
// vehicles hold.
#include "Juego/ObjetosMundo/GrafoManiobras.h"

#include "utils/NodoMsb.h"
#include "utils/TextoSinCaso.h"

#include <cfloat>

namespace {

// Length step of the edges when the graph is read.
constexpr float kPasoLongitudCarga = 0.0001f;
// Longest edge kind text.
constexpr int32_t kBytesTipo = 101;

} // namespace

// Scans in reading order, so with repeated identifiers the first edge wins. The edge kind is not
// checked: edges that are not NORMAL are found too.
TramoRed* GrafoManiobras::FindArista(int32_t id) const {
    for (const auto& t : tramos_)
        if (t->id == id) return t.get();
    return nullptr;
}

// An edge counts as visited when its stamp equals marcaVisita, so raising the number forgets an
// earlier search without touching the edges. The stamp is never 0, the value new edges carry, and
// clearing at the wrap keeps old stamps from matching again.
uint32_t GrafoManiobras::NuevaMarca() {
    if (marcaVisita == UINT32_MAX) {
        for (const auto& t : tramos_) t->visita0 = t->visita1 = 0;
        marcaVisita = 1;
    } else {
        marcaVisita++;
    }
    return marcaVisita;
}

// Appends to the nodes and edges already held, so it expects a fresh graph, as
// ListaGrafosManiobras::Load gives it.
int32_t GrafoManiobras::Load(const NodoMsb* elemento, const std::function<int32_t(const char*)>& indiceEscenario) {
    const NodoMsb* listaNodos = elemento ? elemento->FindTag("NODOS") : nullptr;
    const NodoMsb* listaTramos = elemento ? elemento->FindTag("ARISTAS") : nullptr;
    const int32_t numNodos = listaNodos ? listaNodos->GetNumElementos() : 0;
    const int32_t numTramos = listaTramos ? listaTramos->GetNumElementos() : 0;
    // Leaves before cargado is set, so FindPorSector passes over this graph.
    if (numNodos <= 0 || numTramos <= 0) return 2;

    char nombre[256] = {};
    elemento->GetCadenaTag("ESCENARIO", nombre, int32_t(sizeof nombre), "");
    escenario = indiceEscenario ? indiceEscenario(nombre) : -1;
    cargado = 1;

    for (int32_t i = 0; i < numNodos; i++) {
        const NodoMsb* e = listaNodos->GetElemento(i);
        // A null element still adds a node, with identifier 0, so node positions keep matching the
        // list.
        NodoManiobras* n = AddNodo(e ? e->GetIntTag("ID", 0) : 0);
        if (e) e->GetVector3Tag("POS", n->pos[0], n->pos[1], n->pos[2], 0, 0, 0);
    }
    for (int32_t i = 0; i < numTramos; i++) {
        const NodoMsb* e = listaTramos->GetElemento(i);
        auto t = std::make_unique<TramoRed>();
        if (e) {
            char tipo[kBytesTipo] = {};
            e->GetCadenaTag("TIPO", tipo, kBytesTipo, "NORMAL");
            // A missing TIPO reads as NORMAL and gives 0; other text gives 1, and the linking pass
            // below then leaves the edge without nodes.
            t->tipo = IgualTextoSinCaso(tipo, "NORMAL") ? 0 : 1;
            t->id = e->GetIntTag("ID", 0);
            t->maniobra = e->GetBoolTag("MANIOBRAS", false) ? 1 : 0;
            t->idNodo0 = e->GetIntTag("NODO0", 0);
            t->idNodo1 = e->GetIntTag("NODO1", 0);
            e->GetPuntoTag("R1", t->r1[0], t->r1[1], 0, 0);
            e->GetPuntoTag("R4", t->r4[0], t->r4[1], 0, 0);
        }
        tramos_.push_back(std::move(t));
    }
    for (const auto& n : nodos_) {
        for (const auto& t : tramos_) {
            if (t->tipo != 0) continue;
            const bool inicio = t->idNodo0 == n->GetId(), fin = t->idNodo1 == n->GetId();
            if (inicio) t->nodo0 = n.get();
            if (fin) t->nodo1 = n.get();
            // A single push for both ends, so an edge that starts and ends at the same node is
            // listed there once.
            if (inicio || fin) n->tramos.push_back(t.get());
        }
    }
    // Has to follow the linking: without both node pointers the length comes out as FLT_MAX.
    for (const auto& t : tramos_) t->longitud = TramoRed::CalculaLongitud(t.get(), kPasoLongitudCarga);
    return 0;
}

// Floods the zone outwards from one edge. Both stamps are set before the recursion, so a ring of
// edges ends instead of calling itself forever.
void GrafoManiobras::DaZona(TramoRed* t, int32_t zona) {
    t->zona = zona;
    t->visita0 = t->visita1 = marcaVisita;
    for (NodoManiobras* n : {t->nodo0, t->nodo1}) {
        // A node with even one ordinary edge is a border. With manoeuvre edges 1-2, 2-3 and 3-5
        // and ordinary edge 3-4, the first two share zone 0 through node 2, while node 3 stops the
        // spread and 3-5 gets zone 1.
        if (!n || !n->IsSoloManiobras()) continue;
        for (TramoRed* otro : n->tramos)
            if (otro != t && otro->visita0 != marcaVisita && otro->visita1 != marcaVisita) DaZona(otro, zona);
    }
}

void GrafoManiobras::CalculaZonas() {
    // A fresh stamp is needed first, or edges marked by an earlier search would be skipped and
    // keep their old zone.
    NuevaMarca();
    int32_t zona = 0;
    for (const auto& t : tramos_) {
        if (!t->maniobra || t->visita0 == marcaVisita || t->visita1 == marcaVisita) continue;
        DaZona(t.get(), zona++);
    }
}

// Stores the identifier rather than the pointer. If the first edge with that identifier is held,
// the call fails even when a later edge shares it.
bool GrafoManiobras::OcupaTramo(int32_t id) {
    TramoRed* t = FindArista(id);
    if (!t || !t->usable) return false;
    ocupados_.push_back(id);
    t->usable = 0;
    return true;
}

// Frees the edges of all holders at once; identifiers that no longer match an edge are passed
// over.
void GrafoManiobras::LiberaOcupados() {
    for (int32_t id : ocupados_)
        if (TramoRed* t = FindArista(id)) t->usable = 1;
    ocupados_.clear();
}

// Marked as loaded at once, so FindPorSector can return it while it still has no nodes.
GrafoManiobras* ListaGrafosManiobras::AddGrafo(int32_t escenario) {
    grafos_.push_back(std::make_unique<GrafoManiobras>());
    grafos_.back()->escenario = escenario;
    grafos_.back()->cargado = 1;
    return grafos_.back().get();
}

int32_t ListaGrafosManiobras::Load(const NodoMsb* lista, const std::function<int32_t(const char*)>& indiceEscenario) {
    Free();
    const int32_t n = lista ? lista->GetNumElementos() : 0;
    // All graphs are made before the first is read, so GetNumGrafos matches the list even when
    // reading stops early; the unread ones keep scenario -1 and stay unloaded.
    for (int32_t i = 0; i < n; i++) grafos_.push_back(std::make_unique<GrafoManiobras>());
    for (int32_t i = 0; i < n; i++) {
        const int32_t r = grafos_[size_t(i)]->Load(lista->GetElemento(i), indiceEscenario);
        if (r == 2) break;
        if (r != 0) {
            Free();
            return 1;
        }
    }
    for (const auto& g : grafos_) g->CalculaZonas();
    return 0;
}

GrafoManiobras* ListaGrafosManiobras::FindPorSector(int32_t escenario) const {
    for (const auto& g : grafos_)
        if (g->cargado && g->escenario == escenario) return g.get();
    return nullptr;
}

// Adds the node counts of the graphs before: with graphs of 3 and 5 nodes, node 1 of the second is
// 3 + 1 = 4.
int32_t ListaGrafosManiobras::GetIndiceNodo(const NodoManiobras* n) const {
    int32_t base = 0;
    for (const auto& g : grafos_) {
        const int32_t i = g->GetIndiceNodo(n);
        if (i >= 0) return base + i;
        base += g->GetNumNodos();
    }
    return -1;
}

// The inverse of GetIndiceNodo: with 3 and 5 nodes, index 4 is not below 3, becomes 1 and picks
// node 1 of the second graph. Changing the order of graphs or nodes makes saved indices point
// elsewhere.
NodoManiobras* ListaGrafosManiobras::GetNodoGlobal(int32_t indice) const {
    if (indice < 0) return nullptr;
    for (const auto& g : grafos_) {
        if (indice < g->GetNumNodos()) return g->GetNodo(indice);
        indice -= g->GetNumNodos();
    }
    return nullptr;
}

int32_t ListaGrafosManiobras::GetNumNodos() const {
    int32_t n = 0;
    for (const auto& g : grafos_) n += g->GetNumNodos();
    return n;
}

// Identifiers may repeat between graphs; the earlier graph wins.
NodoManiobras* ListaGrafosManiobras::FindNodo(int32_t id) const {
    for (const auto& g : grafos_)
        if (NodoManiobras* n = g->FindNodo(id)) return n;
    return nullptr;
}
