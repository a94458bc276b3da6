// The manoeuvre-graph search.
#include "Juego/Caminos/BuscadorRed.h"

#include "Juego/Caminos/CurvaManiobra.h"
#include "Juego/Caminos/EstadoRutaNodos.h"
#include "Juego/Caminos/PoolBusqueda.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GrafoManiobras.h"

#include <cfloat>
#include <cmath>

namespace {

// One way of entering an edge during the search. g is the cost up to the end where the edge is
// entered, not across it, and t is the curve parameter there. The start entry has padre -1 and
// depth 1, so profundidad equals the number of edges in the route so far.
struct NodoRed {
    float g = 0;
    float h = 0;
    float t = 0;
    uint8_t direccion = 0;
    int32_t padre = -1;
    int32_t profundidad = 1;
    int32_t entradoNodo1 = 0;
    const TramoRed* tramo = nullptr;
};

// Cosine band of two edges that may follow each other (under about 20 degrees).
constexpr float kCosenoMinimo = 0.94f;
// Rounding can lift the cosine of two parallel directions slightly above 1, and the margin keeps
// such joins.
constexpr float kCosenoMaximo = 1.06f;
constexpr float kPasoCosteRed = 0.25f;

PoolBusqueda<NodoRed> g_poolRed;

float DistanciaRed(const float* a, const float* b) {
    const double dx = double(a[0]) - b[0], dy = double(a[1]) - b[1], dz = double(a[2]) - b[2];
    return float(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// The floor point under the edge's midpoint, reached from the start; false without a polygon.
bool PuntoMedio(const TramoRed* t, const Sector* sector, const float* origen, PoligonoSuelo* inicio, float p[3]) {
    if (!t || !t->nodo0 || !t->nodo1 || !sector || !inicio) return false;
    CurvaManiobra c;
    TramoRed::CreaCurva(t, &c, 1.0f);
    c.Evalua(0.5f, p, nullptr);
    const PoligonoSuelo* pol = sector->FindPoligonoDesdeXY(origen[0], origen[1], p[0], p[1], inicio);
    // By now p already holds the curve's x and y, so a caller must test the result before using
    // it.
    if (!pol) return false;
    p[2] = pol->GetAlturaEn(p[0], p[1]);
    return true;
}

// Compares directions in plan only, ignoring height. A zero-length direction gives -2, which lies
// outside the accepted band, so such an edge joins nothing.
float CosenoTramos(const float a[2], const float b[2]) {
    const double na = std::sqrt(double(a[0]) * a[0] + double(a[1]) * a[1]);
    const double nb = std::sqrt(double(b[0]) * b[0] + double(b[1]) * b[1]);
    if (!(na > 0) || !(nb > 0)) return -2.0f;
    return float((double(a[0]) * b[0] + double(a[1]) * b[1]) / (na * nb));
}

} // namespace

int32_t BuscadorRed::InitNodos(int32_t capacidad) {
    g_poolRed.Init(capacidad);
    return 0;
}

void BuscadorRed::LiberaNodos() { g_poolRed.Libera(); }

bool BuscadorRed::IsListo() { return g_poolRed.IsListo(); }

int32_t BuscadorRed::Busca(TramoRed* inicio, float tInicio, uint8_t direccion, const float puntoInicio[3],
                           PoligonoSuelo* poligonoInicio, TramoRed* destino, float tDestino, const float puntoFin[3],
                           EstadoRutaNodos* ruta, uint32_t opciones) {
    if (!g_poolRed.IsListo() || !inicio || !inicio->nodo0 || !inicio->nodo1 || !destino || !ruta || !puntoInicio ||
        !puntoFin)
        return 1;
    if (ruta->Reset()) return 1;
    // Travelling toward nodo0 counts as having entered at nodo1, so the start edge obeys the same
    // exit rule as the edges reached later.
    const bool entradaInicioNodo1 = direccion == 0;
    GrafoManiobras* grafo = inicio->nodo0->GetGrafo();
    if (!grafo) return 1;
    ruta->sector = grafo->escenario;
    for (int i = 0; i < 3; i++) ruta->inicio[i] = puntoInicio[i], ruta->fin[i] = puntoFin[i];
    ruta->tInicio = tInicio;
    ruta->tDestino = tDestino;
    // Visit marks live on the graph's edges and nodes in the shared pool, so both must be renewed
    // before the start edge is opened and marked.
    grafo->NuevaMarca();
    g_poolRed.Vacia();

    const TablaSectores* sectores = g_Mundo ? g_Mundo->GetTablaSectores() : nullptr;
    const Sector* sector = sectores && grafo->escenario >= 0 && grafo->escenario < sectores->GetNumSectores()
                               ? sectores->GetSector(grafo->escenario)
                               : nullptr;
    float medioDestino[3] = {};
    // Without a midpoint for the destination the search still runs, but each ordinary successor
    // gets the same estimate, FLT_MAX.
    const bool hayMedioDestino = PuntoMedio(destino, sector, puntoInicio, poligonoInicio, medioDestino);
    const bool ignora = (opciones & kIgnoraSentido) != 0;

    NodoRed primero;
    primero.t = tInicio;
    primero.direccion = direccion;
    primero.tramo = inicio;
    g_poolRed.Abre(g_poolRed.Nuevo(primero));
    inicio->MarcaVisita(direccion != 0);

    int32_t meta = -1;
    while (g_poolRed.HayAbiertos()) {
        const int32_t ri = g_poolRed.Primero();
        const NodoRed r = g_poolRed[ri];
        const TramoRed* e = r.tramo;
        // The destination must lie ahead in the direction of travel. From t 0.3 with direccion 1,
        // a tDestino of 0.7 on the same edge ends the search at once, while 0.2 has to be reached
        // by coming round again.
        if (e == destino &&
            (ignora || (r.direccion == 0 && tDestino <= r.t) || (r.direccion != 0 && tDestino >= r.t))) {
            meta = ri;
            break;
        }
        // Only the open list loses the node. Its pool entry must stay readable, because successors
        // store its index and the final route is read back through padre.
        g_poolRed.QuitaPrimero();
        const bool entradaNodo1 = r.padre < 0 ? entradaInicioNodo1 : r.entradoNodo1 != 0;
        for (int extremo = 0; extremo < 2; extremo++) {
            NodoManiobras* comun = extremo == 0 ? e->nodo0 : e->nodo1;
            if (!comun) continue;
            // Unless the direction is ignored, an edge is left only by the end opposite to the one
            // it was entered through.
            if (!ignora && extremo == (entradaNodo1 ? 1 : 0)) continue;
            // r1 and r4 serve as the directions at nodo0 and nodo1 when running from 0 to 1, so
            // they are negated for travel the other way. Turning back onto the same edge at its
            // far end compares r4 with -r4, giving cosine -1, and is refused.
            float llega[2] = {e->r4[0], e->r4[1]};
            if (extremo == 0) llega[0] = -e->r1[0], llega[1] = -e->r1[1];
            for (TramoRed* f : comun->tramos) {
                const bool entraNodo0 = f->nodo0 == comun;
                if (!entraNodo0 && f->nodo1 != comun) continue;
                float sale[2] = {f->r1[0], f->r1[1]};
                if (!entraNodo0) sale[0] = -f->r4[0], sale[1] = -f->r4[1];
                const float coseno = CosenoTramos(llega, sale);
                // Written as a negated range so that a NaN cosine is refused too.
                if (!(coseno >= kCosenoMinimo && coseno <= kCosenoMaximo)) continue;
                NodoRed n;
                n.padre = ri;
                n.profundidad = r.profundidad + 1;
                n.tramo = f;
                n.entradoNodo1 = entraNodo0 ? 0 : 1;
                // Leaving and entering through ends of the same number reverses the parameter's
                // sense: going 0 to 1 and then entering the next edge at its nodo1 means running
                // it from 1 to 0.
                const bool mismoNumero = (extremo == 0) == entraNodo0;
                n.direccion = mismoNumero ? uint8_t(r.direccion ? 0 : 1) : r.direccion;
                if (f->TestExtremo(entraNodo0) || !f->usable) {
                    f->MarcaVisita(entraNodo0);
                    // A visited or unusable edge is dropped, except when start and destination are
                    // the same edge. That edge was marked at the outset, so this exception lets a
                    // loop return to it; t is set to tDestino so that the goal test passes.
                    if (f != inicio || f != destino) continue;
                    n.g = r.g;
                    n.h = 0;
                    n.t = tDestino;
                } else {
                    // The cost added is that of the edge being left, not of the one entered. For
                    // the start edge it is the straight distance from the start point to the
                    // shared node.
                    float coste = r.padre >= 0 ? TramoRed::CalculaLongitud(e, kPasoCosteRed)
                                               : DistanciaRed(puntoInicio, comun->pos);
                    // Leaving by the end behind costs double. This arises only with
                    // kIgnoraSentido, since the exit rule above excludes it otherwise.
                    const bool detras = (r.direccion != 0 && extremo == 0) || (r.direccion == 0 && extremo == 1);
                    if (detras) coste *= 2;
                    n.g = r.g + coste;
                    float medio[3];
                    n.h = hayMedioDestino && PuntoMedio(f, sector, puntoInicio, poligonoInicio, medio)
                              ? DistanciaRed(medio, medioDestino)
                              : FLT_MAX;
                    n.t = entraNodo0 ? 0.0f : 1.0f;
                    f->MarcaVisita(entraNodo0);
                }
                // With no node to be had the successor is dropped, and the search goes on with
                // those already open.
                const int32_t ni = g_poolRed.Nuevo(n);
                if (ni >= 0) g_poolRed.Abre(ni);
            }
        }
    }
    if (meta < 0) return 1;
    const int32_t profundidad = g_poolRed[meta].profundidad;
    if (ruta->SetNumSegmentos(uint32_t(profundidad)) || ruta->SetNumNodos(uint32_t(profundidad) + 1)) return 1;
    ruta->palabra = 0;
    int32_t k = profundidad - 1;
    // The parent chain runs from goal to start, so the array is filled from its last slot: a depth
    // of 3 writes slots 2, 1 and 0.
    for (int32_t i = meta; i >= 0 && k >= 0; i = g_poolRed[i].padre) ruta->tramos[size_t(k--)] = g_poolRed[i].tramo->id;
    return ruta->ConstruyeNodos();
}
