// The node sequence of a network route: filling the nodes, the edges by index and the saved form.
#include "Juego/Caminos/EstadoRutaNodos.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GrafoManiobras.h"
#include "utils/StreamGrabacion.h"

#include <new>

namespace {

// Most edges a route may hold, far above any graph read.
constexpr int32_t kMaxTramos = 1 << 20;

// A missing world and a sector without a graph both give null, so the callers need a single check.
const GrafoManiobras* GrafoDeSector(int32_t sector) { return g_Mundo ? g_Mundo->GetGrafoManiobras(sector) : nullptr; }

// A node as its identifier and the index of its graph in the world's list; -1 for none.
int32_t SerializaNodoRuta(int grabar, NodoManiobras*& nodo, StreamGrabacion* s) {
    // Saving searches the world's list for the graph that owns the node. A null node, or one whose
    // graph is not in the list, keeps the pair -1, -1 and loads back as null.
    const ListaGrafosManiobras* lista = g_Mundo ? g_Mundo->GetGrafosManiobras() : nullptr;
    int32_t id = -1, grafo = -1;
    if (grabar && nodo && lista) {
        for (int32_t i = 0; i < lista->GetNumGrafos(); i++)
            if (lista->GetGrafo(i) == nodo->GetGrafo()) grafo = i;
        if (grafo >= 0) id = nodo->GetId();
    }
    // Both words go through the stream even for no node, so each node takes the same 8 bytes and
    // the reader stays in step.
    s->SerializaInt32(grabar, id);
    s->SerializaInt32(grabar, grafo);
    if (grabar || s->HayError()) return s->HayError() ? 1 : 0;
    nodo = nullptr;
    // Graph -1 is a valid "no node" and no error. Any other index must lead to a graph, or the
    // load stops here.
    if (grafo == -1) return 0;
    const GrafoManiobras* g = lista ? lista->GetGrafo(grafo) : nullptr;
    if (!g) {
        s->MarcaError("saved route node in no manoeuvre graph");
        return 1;
    }
    nodo = g->FindNodo(id);
    return 0;
}

} // namespace

int32_t EstadoRutaNodos::Reset() {
    Vacia();
    listo = 1;
    return 0;
}

// The readiness byte, tInicio and tDestino keep their values; Reset sets the first of them
// afterwards.
void EstadoRutaNodos::Vacia() {
    Libera();
    palabra = 0;
    sector = -1;
    for (int i = 0; i < 3; i++) inicio[i] = fin[i] = 0;
}

// The list is emptied before the check, so a refused count leaves no nodes. The limit is one above
// that of the edges because n edges have n + 1 ends and joints.
int32_t EstadoRutaNodos::SetNumNodos(uint32_t n) {
    nodos.clear();
    if (n > uint32_t(kMaxTramos) + 1) return 1;
    nodos.assign(n, nullptr);
    return 0;
}

int32_t EstadoRutaNodos::SetNumSegmentos(uint32_t n) {
    tramos.clear();
    if (n > uint32_t(kMaxTramos)) return 1;
    // New entries hold identifier 0 until the caller writes the real ones.
    tramos.assign(n, 0);
    return 0;
}

TramoRed* EstadoRutaNodos::GetTramo(int32_t i) const {
    const GrafoManiobras* g = GrafoDeSector(sector);
    if (!g || i < 0 || i >= int32_t(tramos.size())) return nullptr;
    return g->FindArista(tramos[size_t(i)]);
}

// Neighbouring edges are compared to find the node they share, since an edge may be stored against
// the direction of travel. Edges (A,B), (C,B), (C,D) give A, B, C, D: the first pair meets at B
// and leaves A free, the second meets at C and leaves D free.
int32_t EstadoRutaNodos::ConstruyeNodos() {
    const GrafoManiobras* g = GrafoDeSector(sector);
    if (!g) return 1;
    const size_t n = tramos.size();
    // No edges means no nodes, not one; Serializa accepts a saved node count of 0 or edges + 1.
    nodos.assign(n ? n + 1 : 0, nullptr);
    if (n == 0) return 0;
    const TramoRed* primero = g->FindArista(tramos[0]);
    // A lone edge has no neighbour to show its direction, so its stored order is used.
    if (n == 1) {
        nodos[0] = primero ? primero->nodo0 : nullptr;
        nodos[1] = primero ? primero->nodo1 : nullptr;
        return 0;
    }
    for (size_t i = 0; i + 1 < n; i++) {
        const TramoRed* r = g->FindArista(tramos[i]);
        const TramoRed* s = g->FindArista(tramos[i + 1]);
        // An identifier the graph lacks gives null ends. The comparisons below test for null
        // first, so two missing edges are not taken to meet.
        NodoManiobras* r0 = r ? r->nodo0 : nullptr;
        NodoManiobras* r1 = r ? r->nodo1 : nullptr;
        NodoManiobras* s0 = s ? s->nodo0 : nullptr;
        NodoManiobras* s1 = s ? s->nodo1 : nullptr;
        // Free ends and joint: the first pair of equal nodes.
        NodoManiobras *libreR = r0, *junta = nullptr, *libreS = s1;
        if (r0 && r0 == s0)
            libreR = r1, junta = r0, libreS = s1;
        else if (r0 && r0 == s1)
            libreR = r1, junta = r0, libreS = s0;
        else if (r1 && r1 == s0)
            libreR = r0, junta = r1, libreS = s1;
        else if (r1 && r1 == s1)
            libreR = r0, junta = r1, libreS = s0;
        // Each pair writes its joint, the first also the start and the last also the end. With two
        // edges the single pass does all three.
        if (i == 0) nodos[0] = libreR;
        nodos[i + 1] = junta;
        if (i + 2 == n) nodos[n] = libreS;
    }
    return 0;
}

// A route that is not ready, or whose first edge is missing or has no flag, gives false. Later
// edges that cannot be found are passed over.
bool EstadoRutaNodos::SaleDeClave() const {
    if (!listo) return false;
    const TramoRed* primero = GetTramo(0);
    if (!primero || !primero->GetFlag()) return false;
    for (int32_t i = 0; i < int32_t(tramos.size()); i++) {
        const TramoRed* t = GetTramo(i);
        if (t && (!t->GetFlag() || t->zona != primero->zona)) return true;
    }
    return false;
}

int32_t EstadoRutaNodos::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Every failure after this point empties the route and makes it not ready, so no half-read
    // sequence is left. The message is null where the stream already holds an error.
    auto falla = [&](const char* mensaje) {
        if (mensaje) s->MarcaError(mensaje);
        Libera();
        listo = 0;
        return 1;
    };
    s->SerializaUint8(grabar, listo);
    if (s->HayError()) return falla(nullptr);
    if (!grabar && listo > 1) return falla("saved route node sequence: ready byte neither 0 nor 1");
    // A route that is not ready is saved as this one byte, so the reader must stop here as well.
    if (!listo) return 0;
    int32_t numNodos = int32_t(nodos.size());
    if (!SerializaCuenta(grabar, s, numNodos, 8, kMaxTramos + 1))
        return falla("saved route node sequence: node count out of range");
    s->SerializaInt32(grabar, palabra);
    uint32_t hayNodos = nodos.empty() ? 0 : 1;
    s->SerializaUint32(grabar, hayNodos);
    if (s->HayError()) return falla(nullptr);
    if (!grabar) {
        // The presence word must agree with the count: 3 nodes with presence 0 are refused, as is
        // any presence above 1.
        if (hayNodos > 1 || (hayNodos == 0) != (numNodos == 0))
            return falla("saved route node sequence: node presence does not match its count");
        // The list gets its size before the loop, which runs over its elements both when saving
        // and when loading.
        nodos.assign(size_t(numNodos), nullptr);
    }
    for (NodoManiobras*& n : nodos)
        if (SerializaNodoRuta(grabar, n, s)) return falla(nullptr);
    int32_t numTramos = int32_t(tramos.size());
    if (!SerializaCuenta(grabar, s, numTramos, 4, kMaxTramos))
        return falla("saved route node sequence: edge count out of range");
    uint32_t hayTramos = tramos.empty() ? 0 : 1;
    s->SerializaUint32(grabar, hayTramos);
    if (s->HayError()) return falla(nullptr);
    if (!grabar) {
        if (hayTramos > 1 || (hayTramos == 0) != (numTramos == 0))
            return falla("saved route node sequence: edge presence does not match its count");
        // This has to wait until the edge count is known. Three edges go with 4 nodes or none.
        if (numNodos != 0 && numNodos != numTramos + 1)
            return falla("saved route node sequence: node count does not fit its edges");
        tramos.assign(size_t(numTramos), 0);
    }
    for (int32_t& id : tramos) s->SerializaInt32(grabar, id);
    s->SerializaInt32(grabar, sector);
    for (float& v : inicio) s->SerializaFloat(grabar, v);
    for (float& v : fin) s->SerializaFloat(grabar, v);
    s->SerializaFloat(grabar, tInicio);
    s->SerializaFloat(grabar, tDestino);
    if (s->HayError()) return falla(nullptr);
    return 0;
}
