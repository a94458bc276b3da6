// The polygon path search, its node pool, open list and cache of failed searches.
#include "Juego/Caminos/BuscadorCaminos.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/DatosEscala.h"
#include "Juego/Caminos/GestorAutoTransfers.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Geometria/IteradorRayo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "utils/ListaEnlazada.h"

#include <cfloat>
#include <cmath>
#include <new>

namespace {

// Polygons with this flag are not entered: the expansions pass them over and the straight line is
// refused when it meets one.
constexpr uint32_t kExcluido = 0x4000000;
// A polygon with this flag can be entered although it is not walkable, if the options allow
// interior doors and a character with type data is found on it. No jump starts or ends there.
constexpr uint32_t kPuertaInterior = 0x2000000;
constexpr uint32_t kFuenteAuto = GestorAutoTransfers::kFlagPoligono;
constexpr uint32_t kAlambrada = 0x800;
// Charged twice per fence, once on reaching the fence node and once on leaving it, so a crossing
// adds 598 to the distances walked.
constexpr float kCosteValla = 299.0f;
constexpr float kLargoPortal = 125.0f;

// The state shared by the searches, which therefore cannot overlap. Nodes are taken from the pool
// in order and are not given back one by one; a new search starts again at slot 0 and overwrites
// them. The cache of failures outlives the single search and is emptied by ResetContadoresCaminos.
struct Estado {
    NodoBusqueda* pool = nullptr;
    int32_t capacidad = 0;
    int32_t usados = 0;
    // The open list's sentinel.
    NodoBusqueda cabeza;
    // Cost records of a search with a limit: how many and the highest.
    int32_t numCostes = 0;
    // Starts at the lowest float so that the first recorded cost becomes the highest.
    float costeMayor = -FLT_MAX;
    bool guardaCostes = false;
    bool listo = false;
    TrazaCamino trazas[BuscadorCaminos::kMaxTrazas];
    // The next slot to write; antigua is the oldest entry, which stays at slot 0 until the ring is
    // full.
    int32_t escritura = 0;
    int32_t numTrazas = 0;
    int32_t antigua = 0;
};
Estado g_estado;

// One search's request.
struct Busqueda {
    // Copies of the caller's points, as IsMeta may move the destination during the search. A group
    // of -1 means that none was found.
    float origen[3] = {};
    PoligonoSuelo* poligonoOrigen = nullptr;
    int32_t grupoOrigen = -1;
    float destino[3] = {};
    PoligonoSuelo* poligonoDestino = nullptr;
    int32_t grupoDestino = -1;
    ResultadoCamino* resultado = nullptr;
    int32_t tipo = 0;
    uint32_t opciones = 0;
    const CapacidadesMovimiento* capacidades = nullptr;
    // Chooses which of the door's two open tests PruebaTransfer asks.
    uint8_t puertasGemelas = 0;
    uint8_t permiteBloqueado = 0;
    // A negative value means no limit, and then no costs are recorded.
    float costeMaximo = -1.0f;
    Bicho* bicho = nullptr;
};

// Only the sentinel is relinked. Nodes left from an earlier search keep their old links until
// their slot is reused.
void VaciaAbiertos() { g_estado.cabeza.siguiente = g_estado.cabeza.anterior = &g_estado.cabeza; }

bool HayAbiertos() { return g_estado.cabeza.siguiente && g_estado.cabeza.siguiente != &g_estado.cabeza; }

// Null links mean that the node is not in the list, so a second removal does nothing. A removed
// node stays in the pool because its children still point to it as their parent.
void QuitaAbierto(NodoBusqueda* n) {
    if (!n->anterior || !n->siguiente) return;
    n->anterior->siguiente = n->siguiente;
    n->siguiente->anterior = n->anterior;
    n->anterior = n->siguiente = nullptr;
}

// Before the first node whose total is not smaller: a new node goes ahead of equal totals.
void InsertaAbierto(NodoBusqueda* n) {
    const float total = n->g + n->h;
    NodoBusqueda* q = g_estado.cabeza.siguiente;
    while (q != &g_estado.cabeza && q->g + q->h < total) q = q->siguiente;
    // If no open node has a total as large, q is the sentinel and the new node becomes the last.
    // The head is thus the node with the lowest total, which the main loop relies on.
    n->siguiente = q;
    n->anterior = q->anterior;
    q->anterior->siguiente = n;
    q->anterior = n;
}

float Dist2(float ax, float ay, float bx, float by) { return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by)); }
float Dist3(const float a[3], const float b[3]) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}
void Centro(const PoligonoSuelo* p, float c[3]) { c[0] = p->cx, c[1] = p->cy, c[2] = p->cz; }
// The edge runs from v0 by (dx, dy): with v0 at x 100 and dx 50 the middle is at 125. Height plays
// no part here or in Largo.
void Medio(const AristaPoligono* e, float m[2]) { m[0] = e->v0->x + e->dx * 0.5f, m[1] = e->v0->y + e->dy * 0.5f; }
float Largo(const AristaPoligono* e) { return std::sqrt(e->dx * e->dx + e->dy * e->dy); }
// The step across the edge; an edge without twin has none.
float AlturaArista(const AristaPoligono* e) {
    return e->escalon < AristaPoligono::kSinEscalon ? std::fabs(e->escalon) : 0.0f;
}
AristaPoligono* Arista(const PoligonoSuelo* p, int32_t i) {
    return p && i >= 0 && i < p->GetNumAristas() ? p->GetArista(i) : nullptr;
}

// A polygon is visited when its mark equals its sector's current one, so renewing the sector's
// mark clears all its polygons at once. A polygon without a sector cannot be marked and never
// counts as visited.
bool Visitado(const PoligonoSuelo* p) { return p->sector && p->marca == p->sector->marcaVisita; }
void Marca(PoligonoSuelo* p) {
    if (p->sector) p->marca = p->sector->marcaVisita;
}
bool Excluido(const PoligonoSuelo* p) { return p->flags & kExcluido; }
// The shore, type 3, counts as water here, so PruebaSalto offers no jump from it.
bool EsAgua(const PoligonoSuelo* p) { return p->tipoSuelo == 2 || p->tipoSuelo == 3 || p->tipoSuelo == 4; }

const GestorAutoTransfers* AutoTransfers() {
    return g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->autoTransfers.get() : nullptr;
}
// The flag is tested before the lookup, so ordinary polygons cost no search in the transfer list.
// The result is also null when there is no world or no transfer manager.
const AutoTransfer* FindAuto(const PoligonoSuelo* p) {
    const GestorAutoTransfers* g = AutoTransfers();
    return g && p && (p->flags & kFuenteAuto) ? g->FindAutoTransfer(p) : nullptr;
}
// Both polygons are sources of automatic transfers to the same arrival polygon.
bool MismoAutoDestino(const PoligonoSuelo* a, const PoligonoSuelo* b) {
    const AutoTransfer* ta = FindAuto(a);
    const AutoTransfer* tb = FindAuto(b);
    return ta && tb && ta->destino && ta->destino == tb->destino;
}

// The transfer door standing on the polygon and its passage record.
Bicho* PuertaEn(const PoligonoSuelo* p) {
    Bicho* b = p ? p->puertaRegistrada : nullptr;
    return b && b->tipo == TPB_PUERTA ? b : nullptr;
}
// The cast gives null when the character carries data of another type, so callers can pass
// whatever stands on a polygon and test the result.
const DatosPuerta* DatosDe(const Bicho* b) { return b ? dynamic_cast<const DatosPuerta*>(b->datosTipo) : nullptr; }
const ComporPuerta* ComporDe(const Bicho* b) { return b ? dynamic_cast<const ComporPuerta*>(b->compor) : nullptr; }

// Keeps the highest g among the nodes opened in a search with a limit. The costs of nodes relaxed
// later by PasoOrdinario do not pass through here.
void AnotaCoste(float g) {
    if (!g_estado.guardaCostes || g_estado.numCostes >= g_estado.capacidad) return;
    g_estado.numCostes++;
    if (g > g_estado.costeMayor) g_estado.costeMayor = g;
}

// Compares the limit with the costliest node opened so far, not with the path being followed. With
// a limit of 500, one node opened at 510 is enough, even if cheaper ones are still open.
bool SuperaLimite(const Busqueda& b) {
    return b.costeMaximo >= 0 && g_estado.numCostes > 0 && g_estado.costeMayor > b.costeMaximo;
}

int32_t Grupo(const PoligonoSuelo* p, const float x[3]) { return p ? p->FindGrupo(x[0], x[1]) : -1; }

// A search's request, as every search takes it.
Busqueda NuevaBusqueda(Bicho* bicho, PoligonoSuelo* poligonoOrigen, const float origen[3],
                       PoligonoSuelo* poligonoDestino, const float destino[3], ResultadoCamino& resultado, int32_t tipo,
                       uint32_t opciones, const CapacidadesMovimiento* capacidades) {
    // The twin doors, the blocked permission and the cost limit keep their defaults here; the
    // public searches set the ones they need afterwards.
    Busqueda b;
    b.bicho = bicho;
    b.poligonoOrigen = poligonoOrigen;
    b.poligonoDestino = poligonoDestino;
    b.tipo = tipo;
    b.opciones = opciones;
    b.capacidades = capacidades;
    b.resultado = &resultado;
    if (origen)
        for (int i = 0; i < 3; i++) b.origen[i] = origen[i];
    if (destino)
        for (int i = 0; i < 3; i++) b.destino[i] = destino[i];
    if (poligonoOrigen && origen) b.grupoOrigen = Grupo(poligonoOrigen, origen);
    if (poligonoDestino && destino) b.grupoDestino = Grupo(poligonoDestino, destino);
    return b;
}

// The key holds polygons and groups, not exact points, so one failure answers for every start and
// destination within the same polygons and groups. The capabilities are compared through their
// three masks. Call it only after Cacheable, since it reads the capabilities without a null test.
bool EnCache(const Busqueda& b) {
    for (int32_t k = 0, i = g_estado.antigua; k < g_estado.numTrazas; k++, i = (i + 1) % BuscadorCaminos::kMaxTrazas) {
        const TrazaCamino& t = g_estado.trazas[i];
        if (t.destino == b.poligonoDestino && t.grupoDestino == b.grupoDestino && t.opciones == b.opciones &&
            t.tipo == b.tipo && t.origen == b.poligonoOrigen && t.grupoOrigen == b.grupoOrigen &&
            t.capacidades.mencionados == b.capacidades->mencionados &&
            t.capacidades.requeridos == b.capacidades->requeridos &&
            t.capacidades.decididos == b.capacidades->decididos)
            return true;
    }
    return false;
}

void AnotaFallo(const Busqueda& b) {
    TrazaCamino& t = g_estado.trazas[g_estado.escritura];
    t.origen = b.poligonoOrigen, t.grupoOrigen = b.grupoOrigen;
    t.destino = b.poligonoDestino, t.grupoDestino = b.grupoDestino;
    t.tipo = b.tipo, t.opciones = b.opciones, t.capacidades = *b.capacidades;
    // The write slot wraps round, so a full ring loses its oldest failure to the newest.
    g_estado.escritura = (g_estado.escritura + 1) % BuscadorCaminos::kMaxTrazas;
    if (g_estado.numTrazas < BuscadorCaminos::kMaxTrazas) g_estado.numTrazas++;
    // Once the ring is full the oldest entry is the next one to be written.
    if (g_estado.numTrazas == BuscadorCaminos::kMaxTrazas) g_estado.antigua = g_estado.escritura;
}

// Only searches of allied characters use the cache, and only with capabilities, which are part of
// the key.
bool Cacheable(const Busqueda& b) { return b.bicho && b.bicho->bando == BANDO_ALIADO && b.capacidades; }

// --- Costs and estimates.

// Estimate of a polygon node; entrada is the edge of its polygon through which it is entered.
float EstimaPoligono(const Busqueda& b, const PoligonoSuelo* p, const AristaPoligono* entrada) {
    // Without an entry edge this is the distance in space from the polygon's centre. With one, it
    // is the ground distance from the edge's middle to the centre and on to the destination:
    // middle (0,0), centre (30,40) and destination (30,100) give 50 + 60 = 110. In the destination
    // polygon the detour by the centre is left out.
    float c[3];
    Centro(p, c);
    if (!entrada) return Dist3(c, b.destino);
    float m[2];
    Medio(entrada, m);
    if (p == b.poligonoDestino) return Dist2(m[0], m[1], b.destino[0], b.destino[1]);
    return Dist2(c[0], c[1], b.destino[0], b.destino[1]) + Dist2(m[0], m[1], c[0], c[1]);
}

float DestinoCentro(const Busqueda& b, int i) {
    return i == 0 ? b.poligonoDestino->cx : i == 1 ? b.poligonoDestino->cy : b.poligonoDestino->cz;
}

// The edge of C's polygon through which C was entered, when C and its parent are plain polygons.
const AristaPoligono* AristaEntrada(const NodoBusqueda* c) {
    // The stored entry is an index into the parent's edges, so the twin of that edge is the same
    // border seen from this polygon. It is returned only if it really belongs to this polygon;
    // nodes reached through a passage have none.
    if (!c->padre || c->nodo.tipo != NODO_POLIGONO || c->padre->nodo.tipo != NODO_POLIGONO) return nullptr;
    const AristaPoligono* e = Arista(c->padre->nodo.objeto, c->entrada);
    if (!e || !e->gemela) return nullptr;
    return c->nodo.objeto->GetIndiceArista(e->gemela) >= 0 ? e->gemela : nullptr;
}

// Cost of crossing C's polygon from its entry to its exit edge e, into polygon n.
float CosteCruce(const Busqueda& b, const NodoBusqueda* c, const AristaPoligono* e, const PoligonoSuelo* n,
                 bool relajando) {
    const PoligonoSuelo* p = c->nodo.objeto;
    const AristaPoligono* entrada = AristaEntrada(c);
    // The crossing is measured from the middle of the entry edge. After a transfer it begins at
    // the door's arrival position instead, and for the first polygon at the start of the search.
    float ent[2];
    if (entrada) {
        Medio(entrada, ent);
    } else if (!relajando && c->padre && c->padre->nodo.tipo == NODO_TRANSFER) {
        const DatosPuerta* d = DatosDe(PuertaEn(c->padre->nodo.objeto));
        ent[0] = d ? d->pos[0] : b.origen[0], ent[1] = d ? d->pos[1] : b.origen[1];
    } else {
        ent[0] = b.origen[0], ent[1] = b.origen[1];
    }
    float sal[2];
    Medio(e, sal);
    // The mean length of the two edges, or half the exit edge when there is no entry edge. Above
    // 125 it shrinks the cost: edges of 300 and 200 give 250 and a factor of 0.5, so a crossing of
    // 400 costs 200. Narrower passages keep the full distance.
    const float l = (Largo(e) + (entrada ? Largo(entrada) : 0.0f)) / 2;
    const float factor = l > kLargoPortal ? kLargoPortal / l : 1.0f;
    float coste = Dist2(ent[0], ent[1], sal[0], sal[1]) * factor;
    // In 3D mode a step of 20 adds 100, so flatter ways win over short ones with high steps.
    if (b.opciones & FL_USA_MODO_3D) coste += 5 * AlturaArista(e);
    // Going from shore into water costs ten times as much, which keeps the path on land unless the
    // way round is far longer.
    if (p->tipoSuelo == 3 && n->tipoSuelo == 2) coste *= 10;
    return coste;
}

// Makes a child one level deeper than its parent, with the costs still to be set. What indice
// means depends on the type: an edge for ladders at an edge, climbs and jumps, an entry of the
// register list for ladder accesses, a fence step for fences, and -1 where it is not used.
NodoBusqueda Hijo(const NodoBusqueda* padre, int32_t tipo, PoligonoSuelo* objeto, int32_t indice, int32_t entrada) {
    NodoBusqueda n;
    n.padre = const_cast<NodoBusqueda*>(padre);
    n.profundidad = padre->profundidad + 1;
    n.entrada = entrada;
    n.subEntrada = -1;
    n.grupo = -1;
    n.nodo.tipo = tipo;
    n.nodo.objeto = objeto;
    n.nodo.indice = indice;
    return n;
}

void Add(const Busqueda& b, NodoBusqueda& n) {
    // When the pool is full the child is dropped without notice and the search goes on with the
    // nodes already open.
    if (BuscadorCaminos::AddAbierto(n, b.costeMaximo >= 0) == nullptr) return;
}

// --- Expansions.

bool PuedeEntrar(const Busqueda& b, const PoligonoSuelo* n) {
    // Walkable polygons pass, except excluded ones and, if the options say so, sources of
    // automatic transfers. One that is not walkable passes only as an interior door, and only
    // while a character with type data is found on it.
    if (!n || Excluido(n)) return false;
    if ((n->flags & kFuenteAuto) && (b.opciones & FL_NO_USA_AUTOTRANSFERS)) return false;
    if (n->IsTransitable()) return true;
    if (!(b.opciones & FL_USA_PUERTAS_INTERIORES) || !(n->flags & kPuertaInterior)) return false;
    Bicho* puerta = g_Mundo ? g_Mundo->FindBichoEnPoligono(n) : n->puertaRegistrada;
    return puerta && puerta->datosTipo;
}

// Steps over edge i into the neighbour. A neighbour not yet visited gets a new node; a visited one
// can only have its open node improved.
void PasoOrdinario(const Busqueda& b, NodoBusqueda* c, int32_t i) {
    PoligonoSuelo* p = c->nodo.objeto;
    AristaPoligono* e = p->GetArista(i);
    PoligonoSuelo* n = e->vecino;
    if (!PuedeEntrar(b, n)) return;
    Bicho* registrado = g_Mundo ? g_Mundo->FindBichoEnPoligono(n) : n->puertaRegistrada;
    const DatosPuerta* datos = DatosDe(registrado);
    // Door data with tienePos at 0 makes the neighbour an interior door node. Such a node cannot
    // be the goal itself and does not take part in relaxing.
    NodoBusqueda h = Hijo(c, datos && datos->tienePos == 0 ? NODO_PUERTA_INTERIOR : NODO_POLIGONO, n, -1, i);
    // The transition test receives c's node, so the exit edge is set for the call and put back
    // afterwards, because the same node is tried with its other edges too.
    const int32_t salida = c->nodo.aristaSalida, subSalida = c->nodo.subaristaSalida;
    c->nodo.aristaSalida = i, c->nodo.subaristaSalida = -1;
    const TipoMovimiento* tm = GetTipoMovimiento(b.tipo);
    // Kinds whose mode has bit 1 may also cross between shore and water where the general
    // transition test says no.
    const bool admite =
        AdmiteTransicion(b.tipo, c->nodo, h.nodo, b.capacidades, registrado != nullptr, b.permiteBloqueado, false) ||
        (IsTransicionOrilla(c->nodo, h.nodo) && tm && (tm->modo & 1));
    c->nodo.aristaSalida = salida, c->nodo.subaristaSalida = subSalida;
    if (!admite) return;
    const AristaPoligono* entradaN =
        h.nodo.tipo == NODO_POLIGONO && c->nodo.tipo == NODO_POLIGONO ? e->gemela : nullptr;
    if (Visitado(n)) {
        // Relax an open node of the polygon when this way is cheaper.
        for (NodoBusqueda* q = g_estado.cabeza.siguiente; q != &g_estado.cabeza; q = q->siguiente) {
            // Only open nodes are in this list, so a polygon already expanded is not reopened by a
            // cheaper way.
            if (q->nodo.objeto != n || (q->nodo.tipo != NODO_POLIGONO && q->nodo.tipo != NODO_AUTOTRANSFER)) continue;
            const float g = c->g + CosteCruce(b, c, e, n, true);
            const float hh = EstimaPoligono(b, n, entradaN);
            if (g + hh < q->g + q->h) {
                // The node leaves the list before its costs change and goes back in afterwards.
                // Changing the total in place would break the order that keeps the cheapest node
                // at the head.
                QuitaAbierto(q);
                q->g = g, q->h = hh, q->grupo = -1, q->entrada = i, q->subEntrada = -1;
                q->nodo = h.nodo, q->padre = c, q->profundidad = c->profundidad + 1;
                InsertaAbierto(q);
                c->nodo.aristaSalida = i, c->nodo.subaristaSalida = -1;
            }
            break;
        }
        return;
    }
    h.g = c->g + CosteCruce(b, c, e, n, false);
    h.h = EstimaPoligono(b, n, entradaN);
    Add(b, h);
    // Marked on opening, so that a later edge into this polygon goes to the relaxing branch
    // instead of making a second node.
    Marca(n);
}

// Opens a climb node that still stands on c's polygon and remembers the edge. The cost is split in
// two: from the centre to the edge here, and from the edge to the neighbour's centre in Expande.
// Each half adds 2.5 times the step, so a step of 40 costs 100 before and 100 after. The neighbour
// is not marked yet, so other ways to it stay open.
void PruebaEncaramarse(const Busqueda& b, const NodoBusqueda* c, int32_t i) {
    const AristaPoligono* e = c->nodo.objeto->GetArista(i);
    const PoligonoSuelo* n = e->vecino;
    if (!(b.opciones & FL_USA_ENCARAMARSE) || !n || !n->IsTransitable() ||
        !(e->flags & AristaPoligono::kEscalonTrepable) || Visitado(n) || Excluido(n))
        return;
    NodoBusqueda h = Hijo(c, NODO_ENCARAMARSE, c->nodo.objeto, i, i);
    float m[2], cp[3];
    Medio(e, m);
    Centro(c->nodo.objeto, cp);
    h.g = c->g + Dist2(cp[0], cp[1], m[0], m[1]) + 2.5f * AlturaArista(e);
    const float mz[3] = {m[0], m[1], b.poligonoDestino->GetAlturaEn(m[0], m[1])};
    const float dc[3] = {DestinoCentro(b, 0), DestinoCentro(b, 1), DestinoCentro(b, 2)};
    h.h = Dist3(mz, dc) + 2.5f * AlturaArista(e);
    Add(b, h);
}

void PruebaSalto(const Busqueda& b, const NodoBusqueda* c, int32_t i) {
    const PoligonoSuelo* p = c->nodo.objeto;
    const AristaPoligono* e = p->GetArista(i);
    const PoligonoSuelo* n = e->vecino;
    if (!(b.opciones & (FL_USA_SALTO_DE_ACANTILADOS | FL_USA_SALTO_DE_ACANTILADOS_A_AGUA))) return;
    // Excluded neighbours and interior doors on either side rule out a jump.
    if (!n || Excluido(n) || (n->flags & kPuertaInterior) || (p->flags & kPuertaInterior)) return;
    if (!PoligonoSuelo::AdmiteTipoMovimiento(b.tipo, n, nullptr) || (e->flags & 0x40)) return;
    const bool acantilado = e->flags & AristaPoligono::kOtroLadoMasBajo;
    const float altura = AlturaArista(e);
    // A jump into water needs ground type 2 on the other side, which must be lower or level to
    // within 0.1, and a start that is not water.
    const bool agua = (b.opciones & FL_USA_SALTO_DE_ACANTILADOS_A_AGUA) && (acantilado || altura <= 0.1f) &&
                      !EsAgua(p) && n->tipoSuelo == 2;
    // A jump onto land needs a lower side and a drop of at least 50: a drop of 60 passes, one of
    // 40 does not.
    const bool tierra =
        (b.opciones & FL_USA_SALTO_DE_ACANTILADOS) && acantilado && !EsAgua(p) && n->tipoSuelo != 2 && altura >= 50;
    if ((!agua && !tierra) || Visitado(n)) return;
    // The jump node stays on the upper polygon with the edge as its index; Expande reads the
    // neighbour from that edge and adds the second half of the cost.
    NodoBusqueda h = Hijo(c, NODO_SALTO, const_cast<PoligonoSuelo*>(p), i, i);
    float m[2], cp[3];
    Medio(e, m);
    Centro(p, cp);
    h.g = c->g + Dist2(cp[0], cp[1], m[0], m[1]) + 2.5f * altura;
    const float mz[3] = {m[0], m[1], b.poligonoDestino->GetAlturaEn(m[0], m[1])};
    const float dc[3] = {DestinoCentro(b, 0), DestinoCentro(b, 1), DestinoCentro(b, 2)};
    h.h = Dist3(mz, dc) + 2.5f * altura;
    Add(b, h);
}

void PruebaAutoTransfer(const Busqueda& b, const NodoBusqueda* c) {
    if (!b.bicho) return;
    const AutoTransfer* t = FindAuto(c->nodo.objeto);
    PoligonoSuelo* f = t ? t->destino : nullptr;
    if (!f || Visitado(f) || Excluido(f)) return;
    if (c->nodo.tipo != NODO_POLIGONO && c->nodo.tipo != NODO_AUTOTRANSFER) return;
    NodoBusqueda h = Hijo(c, NODO_AUTOTRANSFER, f, -1, -1);
    // The transfer itself costs nothing, and the child already stands on the arrival polygon, so
    // it needs no second stage as doors and ladders do.
    h.g = c->g;
    h.h = EstimaPoligono(b, f, nullptr);
    Add(b, h);
}

void PruebaTransfer(const Busqueda& b, const NodoBusqueda* c) {
    PoligonoSuelo* p = c->nodo.objeto;
    // A source of automatic transfers does not use a door on it as well.
    if ((p->flags & kFuenteAuto) || !(b.opciones & FL_USA_TRANSFERS)) return;
    Bicho* puerta = PuertaEn(p);
    const DatosPuerta* d = DatosDe(puerta);
    if (!d || d->buscadorNoEncuentra) return;
    // A search for the next objective skips these tests, so neither the state of the door nor that
    // of the character rules the passage out.
    if (b.tipo != TMOV_ALIADO_SIGUIENTE_OBJETIVO) {
        const ComporPuerta* cp = ComporDe(puerta);
        if (cp && (b.puertasGemelas ? cp->IsAbierta() : cp->IsAbiertaSimple())) return;
        // A door with soloAgachado set needs physical state 11, and one with soloCanijos set needs
        // state flag 0x400. A search without a character fails both.
        if (d->soloAgachado && (!b.bicho || b.bicho->tipoMotor != 11)) return;
        if (d->soloCanijos && (!b.bicho || !(b.bicho->flagsEstado & 0x400))) return;
    }
    const PoligonoSuelo* f = d->poligono;
    if (!f || Visitado(f) || Excluido(f)) return;
    NodoBusqueda h = Hijo(c, NODO_TRANSFER, p, -1, -1);
    // The walk to the door is charged here, from the polygon's centre. The walk from the arrival
    // position to the far polygon's centre is added when the node is expanded.
    h.g = c->g + Dist2(p->cx, p->cy, puerta->pos[0], puerta->pos[1]);
    const float dc[3] = {DestinoCentro(b, 0), DestinoCentro(b, 1), DestinoCentro(b, 2)};
    h.h = Dist3(d->pos, dc);
    Add(b, h);
}

// --- Ladders.

const DatosEscala* EscalaDe(const Bicho* b) { return b ? dynamic_cast<const DatosEscala*>(b->datosTipo) : nullptr; }

// The ladder's point on the polygon's side when climbing onto it from there.
const float* PuntoSubida(const DatosEscala* d, const PoligonoSuelo* p) {
    // With an alternative on one side the ladder is climbed from the other: alternative 0 gives
    // point 1, alternative 1 gives point 0. Without alternatives polygon 1 uses point 1 and any
    // other polygon point 0.
    return !d->alternativas[0] && (d->alternativas[1] || p != d->poligonos[1]) ? d->puntos[0] : d->puntos[1];
}

// Where a candidate side of the ladder is left: its alternative point when it is one, else its
// side's point.
const float* PuntoBajada(const DatosEscala* d, const PoligonoSuelo* p) {
    for (int k = 0; k < 2; k++)
        if (d->alternativas[k] && p == d->alternativas[k]) return d->puntosAlternativos[k];
    return p == d->poligonos[0] ? d->puntos[0] : d->puntos[1];
}

float DistCentro(const PoligonoSuelo* p, const float x[3]) {
    float c[3];
    Centro(p, c);
    return Dist3(c, x);
}

void PruebaEscalaArista(const Busqueda& b, const NodoBusqueda* c, int32_t i) {
    PoligonoSuelo* p = c->nodo.objeto;
    const AristaPoligono* e = p->GetArista(i);
    const DatosEscala* d = EscalaDe(e->escala);
    // A ladder with alternatives on both sides is not taken from an edge; PruebaEscalasRegistro
    // can still offer it through its accesses. A blocked ladder is refused here.
    if (!d || (d->alternativas[0] && d->alternativas[1]) || !(b.opciones & FL_USA_ESCALAS) || d->bloqueada) return;
    const AristaPoligono* otra = d->aristas[0] == e ? d->aristas[1] : d->aristas[0];
    const PoligonoSuelo* lejos = p == d->poligonos[1] ? d->poligonos[0] : d->poligonos[1];
    if (!otra || !lejos || Visitado(lejos) || Excluido(lejos)) return;
    NodoBusqueda h = Hijo(c, NODO_ESCALA_ARISTA, p, i, i);
    // Half the ladder is paid on getting on and half on getting off in Expande, so a length of 300
    // costs 150 and 150. The half still to come is also part of the estimate.
    const float mitad = d->longitud * 0.5f;
    h.g = c->g + DistCentro(p, PuntoSubida(d, p)) + mitad;
    float dc[3];
    Centro(b.poligonoDestino, dc);
    const float* sale = d->alternativas[0]     ? d->puntosAlternativos[0]
                        : d->alternativas[1]   ? d->puntosAlternativos[1]
                        : p == d->poligonos[1] ? d->puntos[0]
                                               : d->puntos[1];
    h.h = Dist3(sale, dc) + mitad;
    Add(b, h);
}

// The ladder access at entry j of the polygon's register list, with its far polygon and point.
struct AccesoEscala {
    const Bicho* acceso = nullptr;
    const DatosEscala* escala = nullptr;
    PoligonoSuelo* lejos = nullptr;
    const float* llegada = nullptr;
};

// The access's lado selects the side of the ladder that is reached, and an alternative polygon and
// point on that side replace the plain ones. False when the character is not a ladder access, has
// no ladder, or that side has no polygon.
bool LeeAcceso(const Bicho* acceso, AccesoEscala& a) {
    const DatosAccesoEscala* da = acceso ? dynamic_cast<const DatosAccesoEscala*>(acceso->datosTipo) : nullptr;
    const DatosEscala* d = da ? EscalaDe(da->escala) : nullptr;
    if (!d) return false;
    const int k = da->lado ? 1 : 0;
    a.acceso = acceso;
    a.escala = d;
    a.lejos = d->alternativas[k] ? d->alternativas[k] : d->poligonos[k];
    a.llegada = d->alternativas[k] ? d->puntosAlternativos[k] : d->puntos[k];
    return a.lejos != nullptr;
}

ListaEnlazada<Bicho*>* Registro(const PoligonoSuelo* p) { return g_Mundo ? g_Mundo->FindRegistroPoligono(p) : nullptr; }

// The node keeps only the position in the register list, so the list is walked again to find the
// access. This holds as long as the list does not change between opening the node and expanding
// it.
bool AccesoEn(const PoligonoSuelo* p, int32_t j, AccesoEscala& a) {
    ListaEnlazada<Bicho*>* lista = Registro(p);
    if (!lista || j < 0) return false;
    NodoLista* n = lista->GetPrimerNodo();
    for (int32_t k = 0; n && k < j; k++) n = lista->GetSiguiente(n);
    return n && LeeAcceso(ListaEnlazada<Bicho*>::GetElemento(n), a);
}

void PruebaEscalasRegistro(const Busqueda& b, const NodoBusqueda* c) {
    PoligonoSuelo* p = c->nodo.objeto;
    if (!(b.opciones & FL_USA_ESCALAS)) return;
    ListaEnlazada<Bicho*>* lista = Registro(p);
    if (!lista) return;
    int32_t j = 0;
    // j counts every entry, including those skipped, so that it matches the count made by
    // AccesoEn.
    for (NodoLista* n = lista->GetPrimerNodo(); n; n = lista->GetSiguiente(n), j++) {
        AccesoEscala a;
        if (!LeeAcceso(ListaEnlazada<Bicho*>::GetElemento(n), a) || Visitado(a.lejos) || Excluido(a.lejos)) continue;
        NodoBusqueda h = Hijo(c, NODO_ESCALA_REGISTRO, p, j, 0);
        const float mitad = a.escala->longitud * 0.5f;
        h.g = c->g + DistCentro(p, a.acceso->pos) + mitad;
        float dc[3];
        Centro(b.poligonoDestino, dc);
        h.h = Dist3(a.llegada, dc) + mitad;
        Add(b, h);
    }
}

void PruebaVallas(const Busqueda& b, const NodoBusqueda* c) {
    PoligonoSuelo* p = c->nodo.objeto;
    if (!(b.opciones & FL_USA_VALLAS)) return;
    for (int32_t k = 0; k < int32_t(p->pasosValla.size()); k++) {
        const PasoValla& v = p->pasosValla[size_t(k)];
        const PoligonoSuelo* r = v.poligonoLlegada;
        // The landing polygon must suit the movement kind as well as be walkable. Those flagged as
        // crouch-only or with kAlambrada are refused below.
        if (!r || !r->IsTransitable() || !PoligonoSuelo::AdmiteTipoMovimiento(b.tipo, r, nullptr)) continue;
        if ((r->flags & (kAlambrada | PoligonoSuelo::kSoloAgachado)) || Excluido(r) || Visitado(r)) continue;
        NodoBusqueda h = Hijo(c, NODO_VALLA, p, k, k);
        const float* desde = p == b.poligonoDestino ? b.destino : nullptr;
        h.g = c->g +
              (desde ? Dist2(desde[0], desde[1], v.acceso[0], v.acceso[1])
                     : Dist2(p->cx, p->cy, v.acceso[0], v.acceso[1])) +
              kCosteValla;
        const float dc[3] = {DestinoCentro(b, 0), DestinoCentro(b, 1), DestinoCentro(b, 2)};
        // The estimate is the length of the crossing plus the way from the landing: to the exact
        // destination if the fence lands in its polygon, otherwise to the centre of that polygon.
        h.h = Dist3(v.acceso, v.llegada) + Dist3(v.llegada, r == b.poligonoDestino ? b.destino : dc);
        Add(b, h);
    }
}

void ExpandePoligono(const Busqueda& b, NodoBusqueda* c) {
    PoligonoSuelo* p = c->nodo.objeto;
    // Marking first keeps the expansions from leading back here. Taking the node off the list lets
    // the main loop move on; left at the head, it would be expanded again and again.
    Marca(p);
    QuitaAbierto(c);
    // On a source of automatic transfers the transfer is the only way on: edges, ladders and
    // fences are skipped here, and PruebaTransfer refuses such polygons itself.
    const bool fuente = p->flags & kFuenteAuto;
    if (!fuente)
        for (int32_t i = 0; i < p->GetNumAristas(); i++) {
            PruebaEscalaArista(b, c, i);
            PruebaEncaramarse(b, c, i);
            PruebaSalto(b, c, i);
            PasoOrdinario(b, c, i);
        }
    if (!fuente) PruebaEscalasRegistro(b, c);
    PruebaAutoTransfer(b, c);
    PruebaTransfer(b, c);
    if (!fuente) PruebaVallas(b, c);
}

// A passage node leads on to one polygon node, which is marked.
void ExpandePaso(const Busqueda& b, NodoBusqueda* c, PoligonoSuelo* n, const float llegada[3], int32_t entrada,
                 float coste) {
    // The passage node is closed even when it leads nowhere, so a missing polygon just ends this
    // branch.
    QuitaAbierto(c);
    if (!n) return;
    NodoBusqueda h = Hijo(c, NODO_POLIGONO, n, -1, entrada);
    // coste is the second half of the passage, from its far point to the polygon; the first half
    // is already in the parent's g.
    h.g = c->g + coste;
    h.h = EstimaPoligono(b, n, nullptr);
    (void)llegada;
    Add(b, h);
    Marca(n);
}

// Polygon nodes open their neighbours and passages; passage nodes open the polygon on the far
// side. A ladder, door, fence, climb or jump therefore takes two nodes in the path, one for the
// passage and one for the arrival.
void Expande(const Busqueda& b, NodoBusqueda* c) {
    PoligonoSuelo* p = c->nodo.objeto;
    switch (c->nodo.tipo) {
        case NODO_POLIGONO:
        case NODO_AUTOTRANSFER:
        case NODO_PUERTA_INTERIOR: ExpandePoligono(b, c); return;
        case NODO_ESCALA_ARISTA: {
            // The far side first when it is an alternative, then the plain sides.
            const AristaPoligono* e = Arista(p, c->nodo.indice);
            const DatosEscala* d = e ? EscalaDe(e->escala) : nullptr;
            QuitaAbierto(c);
            if (!d) return;
            // Both sides are candidates, but the one climbed from was marked when its polygon was
            // expanded, so the visited test drops it. An alternative polygon takes the place of
            // its own side.
            PoligonoSuelo* candidatos[2] = {d->poligonos[0], d->poligonos[1]};
            if (d->alternativas[0])
                candidatos[0] = d->alternativas[0], candidatos[1] = d->poligonos[1];
            else if (d->alternativas[1])
                candidatos[0] = d->alternativas[1], candidatos[1] = d->poligonos[0];
            for (PoligonoSuelo* n : candidatos) {
                if (!n || Visitado(n) || Excluido(n)) continue;
                NodoBusqueda h = Hijo(c, NODO_POLIGONO, n, -1, c->nodo.indice);
                h.g = c->g + DistCentro(n, PuntoBajada(d, n)) + d->longitud * 0.5f;
                h.h = EstimaPoligono(b, n, nullptr);
                Add(b, h);
                Marca(n);
            }
            return;
        }
        case NODO_ESCALA_REGISTRO: {
            AccesoEscala a;
            if (!AccesoEn(p, c->nodo.indice, a)) {
                QuitaAbierto(c);
                return;
            }
            ExpandePaso(b, c, a.lejos, a.llegada, c->nodo.indice,
                        DistCentro(a.lejos, a.llegada) + a.escala->longitud * 0.5f);
            return;
        }
        case NODO_TRANSFER: {
            const DatosPuerta* d = DatosDe(PuertaEn(p));
            PoligonoSuelo* f = d ? d->poligono : nullptr;
            // Without door data the polygon is null and the cost 0, and ExpandePaso only closes
            // the node.
            ExpandePaso(b, c, f, d ? d->pos : nullptr, 0, f ? Dist2(f->cx, f->cy, d->pos[0], d->pos[1]) : 0);
            return;
        }
        case NODO_VALLA: {
            // The index is checked against the fence list again before use; a bad one gives no
            // landing and closes the node.
            const PasoValla* v = c->nodo.indice >= 0 && size_t(c->nodo.indice) < p->pasosValla.size()
                                     ? &p->pasosValla[size_t(c->nodo.indice)]
                                     : nullptr;
            PoligonoSuelo* r = v ? v->poligonoLlegada : nullptr;
            float coste = 0;
            if (r) {
                const float* desde = r == b.poligonoDestino ? b.destino : nullptr;
                // The walk after landing goes to the exact destination when it lies in this
                // polygon, otherwise to the centre, and the second fixed fence cost is added.
                coste = (desde ? Dist2(desde[0], desde[1], v->llegada[0], v->llegada[1])
                               : Dist2(r->cx, r->cy, v->llegada[0], v->llegada[1])) +
                        kCosteValla;
            }
            ExpandePaso(b, c, r, v ? v->llegada : nullptr, c->nodo.indice, coste);
            return;
        }
        case NODO_ENCARAMARSE:
        case NODO_SALTO: {
            const AristaPoligono* e = Arista(p, c->nodo.indice);
            PoligonoSuelo* n = e ? e->vecino : nullptr;
            float coste = 0;
            if (n) {
                float m[2];
                Medio(e, m);
                coste = Dist2(n->cx, n->cy, m[0], m[1]) + 2.5f * AlturaArista(e);
            }
            ExpandePaso(b, c, n, nullptr, c->nodo.indice, coste);
            return;
        }
        // An unknown type is only taken off the list, without which the main loop would not end.
        default: QuitaAbierto(c); return;
    }
}

bool IsMeta(Busqueda& b, const NodoBusqueda* c) {
    if (c->nodo.tipo != NODO_POLIGONO && c->nodo.tipo != NODO_AUTOTRANSFER) return false;
    PoligonoSuelo* p = c->nodo.objeto;
    // A polygon whose automatic transfer leads to the same place as the destination's is as good
    // as the destination. The request is changed to that polygon and its centre, and Construye
    // then writes them as the end of the path.
    if (p != b.poligonoDestino && MismoAutoDestino(b.poligonoDestino, p)) {
        b.poligonoDestino = p;
        b.destino[0] = p->cx, b.destino[1] = p->cy, b.destino[2] = p->cz;
        return true;
    }
    return p == b.poligonoDestino && (b.grupoDestino == -1 || b.grupoDestino == c->grupo);
}

int Construye(const Busqueda& b, const NodoBusqueda* meta) {
    ResultadoCamino& r = *b.resultado;
    // The goal's depth is the number of nodes, so the result is reserved in one go and filled from
    // the end: a goal at depth 3 goes into index 2.
    if (meta->profundidad <= 0 || r.Reserva(uint32_t(meta->profundidad))) return 1;
    int32_t entrada = -1, subEntrada = -1;
    for (const NodoBusqueda* n = meta; n; n = n->padre) {
        const int32_t k = n->profundidad - 1;
        if (k < 0 || uint32_t(k) >= r.numNodos) return 1;
        NodoCamino& dst = r.nodos[k];
        dst = n->nodo;
        // Each node stores the edge by which its parent was left, while the path wants the edge by
        // which each node is left, so the value is carried one node back. If B was entered by edge
        // 2 of A and C by edge 0 of B, then C gets -1, B gets 0 and A gets 2.
        dst.aristaSalida = entrada;
        dst.subaristaSalida = subEntrada;
        dst.posicion = k;
        entrada = n->entrada, subEntrada = n->subEntrada;
    }
    r.poligonoInicio = b.poligonoOrigen;
    r.poligonoFin = b.poligonoDestino;
    for (int i = 0; i < 3; i++) r.inicio[i] = b.origen[i], r.fin[i] = b.destino[i];
    r.bicho = b.bicho;
    // The cost is what was walked, without the estimate.
    r.coste = meta->g;
    r.recto = 0;
    r.pararAntes = 0;
    return 0;
}

// --- The straight line.

bool FiltroRecto(const PoligonoSuelo* p) {
    // The straight line is not led over sources of automatic transfers. Recto uses the second
    // filter, which lets blocked polygons through, when the search is allowed to cross them.
    return !(p->flags & kFuenteAuto) && !(p->flags & PoligonoSuelo::kBloqueado);
}
bool FiltroRectoBloqueado(const PoligonoSuelo* p) { return !(p->flags & kFuenteAuto); }

// Walks the segment: a polygon that is not walkable or is excluded refuses it.
bool TramoTransitable(const float o[3], const float d[3], PoligonoSuelo* inicio) {
    IteradorRayo it;
    if (it.Inicia(o, d, inicio) != 0) return false;
    // The loop looks at polygons only after the iterator has advanced, so the start polygon is
    // tested on its own.
    if (!inicio->IsTransitable() || Excluido(inicio)) return false;
    while (it.Avanza())
        if (!it.actual->IsTransitable() || Excluido(it.actual)) return false;
    return !it.terminado;
}

// Crossings between land (0) or shore (3) and water (2), for amphibious kinds.
bool CruzaOrillaRecto(const float o[3], const float d[3], PoligonoSuelo* inicio) {
    IteradorRayo it;
    // A ray that cannot start counts as a crossing, which makes the caller refuse the straight
    // line.
    if (it.Inicia(o, d, inicio) != 0) return true;
    while (it.Avanza()) {
        // A missing previous polygon counts as land. Going from 0 to 2 or from 2 to 3 is a
        // crossing; going from 0 to 3 is not.
        const uint8_t a = it.anterior ? it.anterior->tipoSuelo : 0, c = it.actual->tipoSuelo;
        if (((a == 0 || a == 3) && c == 2) || (a == 2 && (c == 0 || c == 3))) return true;
    }
    return false;
}

// The straight segment; 0 when written. ajusta: the automatic-transfer adjustment and the
// amphibious test of the full search.
int Recto(Busqueda& b, bool completo) {
    Sector* s = b.poligonoOrigen->GetSector();
    // A straight line is tried only within one sector; between sectors the node search has to find
    // the way.
    if (!s || s != b.poligonoDestino->GetSector()) return 1;
    const TipoMovimiento* tm = GetTipoMovimiento(b.tipo);
    if (!tm) return 1;
    ResultadoSegmento rs;
    // Working copies, because the end may still be moved; the request and the result stay
    // untouched until the tests have passed.
    float destino[3] = {b.destino[0], b.destino[1], b.destino[2]};
    PoligonoSuelo* poligonoDestino = b.poligonoDestino;
    const FiltroPoligono filtro = b.permiteBloqueado ? FiltroRectoBloqueado : FiltroRecto;
    if (!s->TestSegmentoBusqueda(b.origen, destino, b.poligonoOrigen, b.tipo, filtro, b.capacidades, b.bicho, false,
                                 false, &rs)) {
        const AristaPoligono* e = rs.arista;
        // Only the full search gets a second chance: if the line stopped at an edge whose
        // neighbour transfers to the same place as the destination, the walk may end just there.
        if (!completo || !e || !e->vecino) return 1;
        const bool acantilado = e->flags & AristaPoligono::kOtroLadoMasBajo;
        const float h = AlturaArista(e);
        // The height allowed depends on the direction. Upwards the step must be below escalon;
        // downwards it must be below escalonBajo, unless cliff jumps are allowed, and then any
        // drop will do.
        const bool bajo =
            acantilado ? ((b.opciones & FL_USA_SALTO_DE_ACANTILADOS) || h < tm->escalonBajo) : h < tm->escalon;
        if (!bajo || !MismoAutoDestino(b.poligonoDestino, e->vecino)) return 1;
        poligonoDestino = e->vecino;
        destino[0] = rs.puntoBloqueo[0], destino[1] = rs.puntoBloqueo[1], destino[2] = rs.puntoBloqueo[2];
        // The blocking point lies on the edge, so it is drawn towards the centre of the polygon
        // where the walk will now end.
        poligonoDestino->AcercaPuntoAlCentro(destino[0], destino[1]);
    } else if (rs.poligono && rs.poligono != poligonoDestino) {
        // The walk ended on another polygon (one over or under the destination).
        return 1;
    }
    if ((b.opciones & FL_USA_MODO_3D) && !s->TestSegmentoLibre(b.origen, destino, b.poligonoOrigen, 35)) return 1;
    // An amphibious kind goes to the node search when the line crosses between land or shore and
    // water, where the change of ground becomes a step of its own in the path.
    if (completo && (tm->modo & 1) && CruzaOrillaRecto(b.origen, destino, b.poligonoOrigen)) return 1;
    if (!TramoTransitable(b.origen, destino, b.poligonoOrigen)) return 1;
    ResultadoCamino& r = *b.resultado;
    r.recto = 1;
    r.pararAntes = 0;
    for (int i = 0; i < 3; i++) r.inicio[i] = b.origen[i], r.fin[i] = destino[i];
    r.poligonoInicio = b.poligonoOrigen;
    r.poligonoFin = poligonoDestino;
    r.bicho = b.bicho;
    return 0;
}

// The physical states in which a character may start a search; 24 to 29 are included at both ends.
// Callers that pass 0 for compruebaMotor skip this test.
bool EstadoFisicoBusca(uint32_t e) {
    return e == 1 || e == 5 || e == 6 || e == 11 || e == 12 || e == 13 || e == 16 || e == 17 || (e >= 24 && e <= 29);
}

} // namespace

int BuscadorCaminos::InitNodos(int32_t capacidad) {
    // Releasing first allows a second set-up without losing the old pool. The failure cache is
    // emptied too.
    LiberaNodos();
    VaciaAbiertos();
    ResetContadoresCaminos();
    if (capacidad < 0) capacidad = 0;
    if (capacidad > 0) {
        g_estado.pool = new (std::nothrow) NodoBusqueda[size_t(capacidad)];
        // listo stays false here, and later node searches fail, though a straight line can still
        // be found. A capacity of 0 does count as ready, but no node can be opened.
        if (!g_estado.pool) return 1;
    }
    g_estado.capacidad = capacidad;
    g_estado.listo = true;
    return 0;
}

void BuscadorCaminos::LiberaNodos() {
    delete[] g_estado.pool;
    g_estado.pool = nullptr;
    g_estado.capacidad = 0;
    g_estado.usados = 0;
    g_estado.listo = false;
    // The sentinel may still point at nodes of the deleted pool, so the list is emptied with it.
    VaciaAbiertos();
}

int32_t BuscadorCaminos::GetCapacidad() { return g_estado.capacidad; }

// Copies the node into the next free slot and puts it in the open list; null when the pool is
// missing or used up. The pool does not grow during a search, so the parent pointers between nodes
// stay valid.
NodoBusqueda* BuscadorCaminos::AddAbierto(const NodoBusqueda& n, bool guardaCoste) {
    if (!g_estado.pool || g_estado.usados >= g_estado.capacidad) return nullptr;
    if (!g_estado.cabeza.siguiente) VaciaAbiertos();
    NodoBusqueda* q = &g_estado.pool[g_estado.usados++];
    *q = n;
    InsertaAbierto(q);
    if (guardaCoste) AnotaCoste(q->g);
    return q;
}

void ResetContadoresCaminos() {
    // The slots keep their old contents, but with a count of 0 they are no longer read and are
    // written over from slot 0.
    g_estado.numTrazas = 0;
    g_estado.escritura = 0;
    g_estado.antigua = 0;
}

int32_t BuscadorCaminos::GetNumTrazas() { return g_estado.numTrazas; }

const TrazaCamino* BuscadorCaminos::GetTraza(int32_t n, bool pedida) {
    if (!pedida || n < 0 || n >= g_estado.numTrazas) return nullptr;
    // n counts back from the newest, which is 0. The second addition handles the wrap: with the
    // write slot at 0 and n at 0, the remainder is -1 and becomes the last slot.
    const int32_t i = ((g_estado.escritura - 1 - n) % kMaxTrazas + kMaxTrazas) % kMaxTrazas;
    return &g_estado.trazas[i];
}

// Answers from the cache of failures first, then tries the straight line, and only then runs the
// node search. The path goes into the result on success.
int BuscadorCaminos::BuscaCamino(Bicho* bicho, PoligonoSuelo* poligonoOrigen, const float origen[3],
                                 PoligonoSuelo* poligonoDestino, const float destino[3], ResultadoCamino& resultado,
                                 int32_t tipoMovimiento, uint32_t opciones, const CapacidadesMovimiento* capacidades,
                                 uint8_t puertasGemelas, uint8_t compruebaMotor, float costeMaximo) {
    Busqueda b = NuevaBusqueda(bicho, poligonoOrigen, origen, poligonoDestino, destino, resultado, tipoMovimiento,
                               opciones, capacidades);
    b.puertasGemelas = puertasGemelas;
    b.costeMaximo = costeMaximo;
    auto falla = [&]() {
        // A search with a cost limit is not recorded, as it may have failed only because of the
        // limit and say nothing about a search without one.
        if (costeMaximo < 0 && Cacheable(b)) AnotaFallo(b);
        return 1;
    };
    if (!bicho) return 1;
    // This returns before the result is reset, so after a cached failure the result still holds
    // what it had before.
    if (Cacheable(b) && EnCache(b)) return 1;
    if (compruebaMotor && !EstadoFisicoBusca(bicho->tipoMotor)) return falla();
    if (!poligonoOrigen || !poligonoDestino || !origen || !destino || !poligonoDestino->IsTransitable()) return falla();
    // Blocked polygons are allowed when the options say so or when the character already stands on
    // one, which it could not leave otherwise.
    b.permiteBloqueado =
        (opciones & FL_USA_SECTORES_FUERA_MAPA) || (poligonoOrigen->flags & PoligonoSuelo::kBloqueado) ? 1 : 0;
    resultado.Reset();
    if (Recto(b, true) == 0) return 0;

    // The node search.
    g_estado.guardaCostes = costeMaximo >= 0;
    g_estado.numCostes = 0;
    g_estado.costeMayor = -FLT_MAX;
    // Going back to slot 0 discards the nodes of the previous search, whose path was copied into
    // its result.
    g_estado.usados = 0;
    VaciaAbiertos();
    // The new mark makes the polygons of the start's sector unvisited; it must come before the
    // start is marked.
    if (Sector* s = poligonoOrigen->GetSector()) s->NuevaMarcaVisita();
    if (!g_estado.listo) return falla();
    NodoBusqueda inicio;
    inicio.profundidad = 1;
    inicio.entrada = 0;
    inicio.nodo.objeto = poligonoOrigen;
    Marca(poligonoOrigen);
    AddAbierto(inicio, costeMaximo >= 0);
    const NodoBusqueda* meta = nullptr;
    while (HayAbiertos()) {
        NodoBusqueda* c = g_estado.cabeza.siguiente;
        // The goal is tested when a node reaches the head, not when it is opened, so a cheaper way
        // can still improve it until then.
        if (IsMeta(b, c)) {
            meta = c;
            break;
        }
        // Going over the limit ends the search without an entry in the cache.
        if (SuperaLimite(b)) return 1;
        Expande(b, c);
    }
    if (!meta || SuperaLimite(b)) return meta ? 1 : falla();
    if (Construye(b, meta)) {
        // A path that could not be built whole is cleared, so the caller does not see part of it.
        resultado.Limpia();
        return falla();
    }
    return 0;
}

int BuscadorCaminos::BuscaCaminoRecto(Bicho* bicho, PoligonoSuelo* poligonoOrigen, const float origen[3],
                                      PoligonoSuelo* poligonoDestino, const float destino[3],
                                      ResultadoCamino& resultado, int32_t tipoMovimiento, uint32_t opciones,
                                      const CapacidadesMovimiento* capacidades) {
    Busqueda b = NuevaBusqueda(bicho, poligonoOrigen, origen, poligonoDestino, destino, resultado, tipoMovimiento,
                               opciones, capacidades);
    // A failed straight line says nothing of a search that may go round: it is not cached.
    auto falla = []() { return 1; };
    if (!bicho) return 1;
    // The full search begins with the straight line too, so its recorded failures are accepted
    // here.
    if (Cacheable(b) && EnCache(b)) return 1;
    if (!poligonoOrigen || !poligonoDestino || !origen || !destino || !poligonoDestino->IsTransitable()) return falla();
    b.permiteBloqueado =
        (opciones & FL_USA_SECTORES_FUERA_MAPA) || (poligonoOrigen->flags & PoligonoSuelo::kBloqueado) ? 1 : 0;
    // A character in physical state 2 takes no straight line.
    if (bicho->tipoMotor == 2) return falla();
    resultado.Reset();
    // Without the full search's extras: no ending at an equivalent automatic transfer and no test
    // for crossing the shore.
    return Recto(b, false) == 0 ? 0 : falla();
}

int BuscaCaminoSiguienteObjetivo(Bicho* bicho, const float inicio[3], PoligonoSuelo* poligonoInicio,
                                 const float destino[3], PoligonoSuelo* poligonoDestino, ResultadoCamino& resultado) {
    if (!bicho || !inicio || !destino) return 1;
    // Local copies, so that the interaction can supply another starting position without changing
    // the caller's array.
    float desde[3] = {inicio[0], inicio[1], inicio[2]};
    PoligonoSuelo* poligono = poligonoInicio;
    // A non-zero answer from the interaction ends the search before the result is reset.
    if (bicho->interaccion && bicho->interaccion->GetPosAproximacion(desde, poligono)) return 1;
    if (!poligono) return 1;
    resultado.Reset();
    // Empty capabilities rather than a null pointer: the failure cache needs them as part of its
    // key.
    const CapacidadesMovimiento vacio;
    // Twin doors count, the physical state is not checked and there is no cost limit, so failures
    // of allied characters are cached.
    return BuscadorCaminos::BuscaCamino(bicho, poligono, desde, poligonoDestino, destino, resultado,
                                        TMOV_ALIADO_SIGUIENTE_OBJETIVO, 0x77F, &vacio, 1, 0, -1.0f);
}
