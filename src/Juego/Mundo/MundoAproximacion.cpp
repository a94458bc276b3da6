// The world's geometry queries: approach points of edges, characters in view of a camera and
// characters along a segment.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/ContornosCaminos.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/ComporGancho.h"
#include "Juego/Comportamientos/ComporMarco.h"
#include "Juego/Comportamientos/DatosAcceso.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/ContactoMapa.h"
#include "Juego/Volumenes/VolColision.h"

#include <algorithm>
#include <cmath>

namespace {

// The point of the edge nearest to p, kept off its ends: within margen of one end it moves paso
// along the edge from that end, within margen of both it is the middle.
bool PuntoCercanoArista(const AristaPoligono* e, const float p[3], float margen, float paso, float q[2]) {
    // The projection uses x and y alone; p's height plays no part.
    float ax = e->v0->x, ay = e->v0->y, bx = e->v1->x, by = e->v1->y;
    float dx = bx - ax, dy = by - ay;
    float l2 = dx * dx + dy * dy;
    // Written as a negated comparison so that a NaN length is refused along with an edge of no
    // length; the divisions by l2 and l further down rely on it.
    if (!(l2 > 0)) return false;
    float t = ((p[0] - ax) * dx + (p[1] - ay) * dy) / l2;
    // std::clamp would let a NaN through, so a t that isn't finite becomes 0, the start of the
    // edge, before the clamp holds the point between the two ends.
    t = std::clamp(std::isfinite(t) ? t : 0.0f, 0.0f, 1.0f);
    q[0] = ax + t * dx, q[1] = ay + t * dy;
    // The end tests compare squared distances and are strict, so a point exactly margen from an
    // end stays where it is.
    float m2 = margen * margen;
    bool cercaA = (q[0] - ax) * (q[0] - ax) + (q[1] - ay) * (q[1] - ay) < m2;
    bool cercaB = (q[0] - bx) * (q[0] - bx) + (q[1] - by) * (q[1] - by) < m2;
    float l = std::sqrt(l2);
    // This case must come before the single-end ones, or a very short edge would be treated as
    // near its start alone. With margen and paso 6, on an edge of length 20 a projection at 2
    // moves to 6 and one at 17 moves to 14; on an edge of length 5 it becomes the middle, 2.5.
    if (cercaA && cercaB) {
        q[0] = (ax + bx) / 2, q[1] = (ay + by) / 2;
    } else if (cercaA) {
        q[0] = ax + paso * dx / l, q[1] = ay + paso * dy / l;
    } else if (cercaB) {
        q[0] = bx - paso * dx / l, q[1] = by - paso * dy / l;
    }
    return true;
}

// (-dy, dx) is the normal that PuntoPasando follows into e's own polygon. The plain angle is the
// reverse: it suits a character standing in that polygon and facing the edge. With "opuesto" the
// angle suits one on the far side, looking back across it.
uint32_t AnguloArista(const AristaPoligono* e, bool opuesto) {
    return opuesto ? AnguloDeVector(-e->dy, e->dx) : AnguloDeVector(e->dy, -e->dx);
}

// The point 10 inside edge e nearest to p, kept off its ends; with "atraves" the point first
// crosses e's polygon along e's normal and steps in from the far side. 0 on success.
int PuntoPasando(const AristaPoligono* e, const float p[3], bool atraves, float out[3], PoligonoSuelo** poligono) {
    // Every failure returns before out and *poligono are written, so the caller's values survive a
    // return of 1.
    if (!e->poligono) return 1;
    float q[2];
    if (!PuntoCercanoArista(e, p, 10.0f, 10.0f, q)) return 1;
    const AristaPoligono* base = e;
    PoligonoSuelo* destino = e->poligono;
    if (atraves) {
        AristaPoligono* salida = nullptr;
        // The normal isn't scaled to unit length, so t counts multiples of the edge's length: on
        // an edge 20 long, t = 0.5 is a crossing 10 units away. The same unscaled vector has to be
        // used when q is advanced by t.
        float t = destino->FindAristaSalida(q[0], q[1], -e->dy, e->dx, &salida);
        // The edge by which the line leaves must have a polygon behind it; a crossing that ends at
        // a border with no neighbour gives no point.
        if (!salida || t == kSinCorte || !salida->gemela || !salida->gemela->poligono) return 1;
        q[0] += t * -e->dy, q[1] += t * e->dx;
        base = salida->gemela;
        destino = salida->gemela->poligono;
    }
    // After a crossing, base is the twin of the exit edge, so stepping 10 in from it lands in the
    // neighbour and not back in the polygon just crossed.
    AristaPoligono::PuntoInterior(base, q, 10.0f, out);
    *poligono = destino;
    // The height is read last because it depends on the final x and y, and it must come from the
    // polygon handed back to the caller.
    out[2] = destino->GetAlturaEn(out[0], out[1]);
    return 0;
}

} // namespace

// Gives a standing point on e's own side: 12 in from the edge and, on an edge long enough, at
// least 6 from its ends. The angle faces the edge from there and is optional. GetAccesoGancho
// relies on this for its result.
int Mundo::GetPuntoArista(AristaPoligono* e, const float p[3], float out[3], PoligonoSuelo** poligono,
                          uint32_t* angulo) {
    if (!e || !p || !out || !poligono || !e->poligono) return 1;
    float q[2];
    if (!PuntoCercanoArista(e, p, 6.0f, 6.0f, q)) return 1;
    AristaPoligono::PuntoInterior(e, q, 12.0f, out);
    *poligono = e->poligono;
    out[2] = e->poligono->GetAlturaEn(out[0], out[1]);
    if (angulo) *angulo = AnguloArista(e, false);
    return 0;
}

// The counterpart of GetPuntoArista for the other side of the edge: it needs a twin, and the angle
// looks back across the edge towards e's polygon.
int Mundo::GetPuntoAristaLejano(AristaPoligono* e, const float p[3], float out[3], PoligonoSuelo** poligono,
                                uint32_t* angulo) {
    if (!e || !p || !out || !poligono || !e->gemela) return 1;
    float q[2];
    // Margin and step differ here, so a point close to an end is drawn to that end instead of away
    // from it. On an edge of length 20, a projection at 3 moves to 0.1, one at 18 to 19.9, and one
    // at 8 stays.
    if (!PuntoCercanoArista(e, p, 6.0f, 0.1f, q)) return 1;
    // PuntoCercanoArista yields only x and y, so the height of p completes the point passed on to
    // PuntoAcceso.
    const float base[3] = {q[0], q[1], p[2]};
    e->PuntoAcceso(base, out, poligono);
    // PuntoAcceso reports its polygon through the pointer, and without one there is no floor to
    // take the height from. Callers should use out only when the result is 0.
    if (!*poligono) return 1;
    out[2] = (*poligono)->GetAlturaEn(out[0], out[1]);
    if (angulo) *angulo = AnguloArista(e, true);
    return 0;
}

// Finds the point beyond e, working from its twin. The test with GetPuntoAcceso serves purely as a
// condition here; the point itself comes from PuntoPasando.
int Mundo::GetPuntoPasoPuerta(AristaPoligono* e, const float p[3], float out[3], PoligonoSuelo** poligono,
                              uint32_t* angulo) {
    if (!e || !p || !out || !poligono || !e->gemela || !e->GetPuntoAcceso(p, false)) return 1;
    AristaPoligono* puerta = e->gemela;
    // The flag on the polygon behind e decides how far to go: without it the point lies 10 inside
    // that polygon, with it the whole polygon is crossed and the point lies 10 inside the next
    // one.
    if (PuntoPasando(puerta, p, (puerta->poligono->flags & PoligonoSuelo::kTransitableCaidas) != 0, out, poligono))
        return 1;
    // The angle is taken from the twin, so it faces back through the edge towards e's polygon,
    // even when the point lies one polygon further on.
    if (angulo) *angulo = AnguloArista(puerta, false);
    return 0;
}

// Nothing is computed here: point and polygon are those stored in the character's access data, and
// the angle is the character's own. It fails while the access is occupied.
int Mundo::GetPuntoAccesoGuardado(const Bicho* b, float out[3], PoligonoSuelo** poligono, uint32_t* angulo) {
    if (!b || !out || !poligono) return 1;
    // The cast gives null both for a missing datosTipo and for data of another type, so the one
    // test on d covers both.
    const auto* d = dynamic_cast<const DatosAcceso*>(b->datosTipo);
    if (!d || !d->HasAcceso() || d->IsOcupado()) return 1;
    out[0] = d->puntoAcceso[0], out[1] = d->puntoAcceso[1], out[2] = d->puntoAcceso[2];
    *poligono = d->poligonoAcceso;
    if (angulo) *angulo = b->angulo;
    return 0;
}

int Mundo::GetPuntoAccesoPuerta(const Bicho* b, float out[3], PoligonoSuelo** poligono, uint32_t* angulo) {
    if (!b || !out || !poligono) return 1;
    const auto* d = dynamic_cast<const DatosAcceso*>(b->datosTipo);
    if (!d || !d->aristaPuerta || !d->aristaExterior || d->IsOcupado()) return 1;
    // A closed door passes at once. One that isn't closed passes only if pasoAbierto is set and
    // bloqueado is not.
    if (!d->aristaPuerta->IsPuertaCerrada() && !(d->pasoAbierto && !d->bloqueado)) return 1;
    // The stored atraves chooses between a point just inside the outer edge's polygon and one past
    // that polygon, as in GetPuntoPasoPuerta.
    if (PuntoPasando(d->aristaExterior, b->pos, d->atraves != 0, out, poligono)) return 1;
    if (angulo) *angulo = AnguloArista(d->aristaExterior, false);
    return 0;
}

namespace {

// Whether a point at (dx, dy) from a camera facing "direccion" is in its view: within 45 degrees
// beyond 70 units, within 90 nearer.
bool EnVistaCamara(float dx, float dy, uint32_t direccion) {
    // The difference as a signed angle; a half turn is the widest.
    int32_t d = int32_t(AnguloDeVector(dx, dy) - direccion);
    // Angles use the full 32 bits for one turn, so the subtraction wraps by itself: 0x10000000
    // against 0xF0000000 differs by 0x20000000, 45 degrees, not 315. INT32_MIN is handled apart
    // because negating it overflows.
    uint32_t diff = d == INT32_MIN ? 0x80000000u : uint32_t(d < 0 ? -d : d);
    // 4900 is 70 squared, which saves a root. At exactly 70 units the wider limit still applies,
    // while a difference equal to the limit is already out of view.
    uint32_t limite = dx * dx + dy * dy > 4900.0f ? 0x20000000u : 0x40000000u;
    return diff < limite;
}

} // namespace

// Appends to both vectors without clearing them. Nothing filters repeats, so a character held by
// both category lists would be added twice, unlike in FindObjetivosEnAngulo.
void Mundo::FindBichosEnVista(std::vector<Bicho*>& vistos, std::vector<Dummy*>& dummiesVistos, const float camara[3],
                              const PoligonoSuelo* poligonoCamara, uint32_t direccion, uint32_t mascara) {
    if (!camara || !poligonoCamara || !poligonoCamara->sector) return;
    int32_t escenario = poligonoCamara->sector->GetIndice();
    for (uint32_t bit : {0x2u, 0x1u}) {
        ListaDiferida<Bicho*>* lista = GetListaCategoria(bit);
        if (!lista) continue;
        for (NodoLista* m = lista->miembros.GetPrimerNodo(); m; m = lista->miembros.GetSiguiente(m)) {
            Bicho* x = ListaEnlazada<Bicho*>::GetElemento(m);
            // The mask is tested on the character and so governs its dummy too; a mask of 0 finds
            // nothing.
            if (!x || !(mascara & x->flagsA)) continue;
            if (x->escenario == escenario && EnVistaCamara(x->pos[0] - camara[0], x->pos[1] - camara[1], direccion))
                vistos.push_back(x);
            // The dummy is judged by its own place and sector, apart from its owner: it can be
            // reported when the character is out of view, and the other way round.
            const Dummy* d = x->dummy;
            if (d && (d->flags & Dummy::FL_DUMMY_ACTIVO) && d->GetEscenario() == escenario &&
                EnVistaCamara(d->pos[0] - camara[0], d->pos[1] - camara[1], direccion))
                dummiesVistos.push_back(x->dummy);
        }
    }
}

// Same view test as FindBichosEnVista, but seen from the actor's position and angle. The actor is
// left out, and its dummy with it.
void Mundo::FindObjetivosEnAngulo(std::vector<Bicho*>& lista, std::vector<Dummy*>& listaDummies, const Bicho* actor,
                                  uint32_t mascara) {
    if (!actor || !mascara) return;
    // Marks where this call's results begin, so the search for repeats ignores what the caller had
    // already gathered. They are kept as indices because push_back may reallocate and invalidate
    // iterators.
    const size_t primeroBicho = lista.size(), primeroDummy = listaDummies.size();
    for (uint32_t bit : {0x2u, 0x1u}) {
        ListaDiferida<Bicho*>* categoria = GetListaCategoria(bit);
        if (!categoria) continue;
        for (NodoLista* m = categoria->miembros.GetPrimerNodo(); m; m = categoria->miembros.GetSiguiente(m)) {
            Bicho* x = ListaEnlazada<Bicho*>::GetElemento(m);
            if (!x || x == actor || !(mascara & x->flagsA)) continue;
            if (x->escenario == actor->escenario &&
                EnVistaCamara(x->pos[0] - actor->pos[0], x->pos[1] - actor->pos[1], actor->angulo) &&
                std::find(lista.begin() + std::ptrdiff_t(primeroBicho), lista.end(), x) == lista.end())
                lista.push_back(x);
            Dummy* d = x->dummy;
            if (d && (d->flags & Dummy::FL_DUMMY_ACTIVO) && d->GetEscenario() == actor->escenario &&
                EnVistaCamara(d->pos[0] - actor->pos[0], d->pos[1] - actor->pos[1], actor->angulo) &&
                std::find(listaDummies.begin() + std::ptrdiff_t(primeroDummy), listaDummies.end(), d) ==
                    listaDummies.end())
                listaDummies.push_back(d);
        }
    }
}

// Walks the sector's first grid cell by cell from p0 to p1 and gathers the obstacles of the cells
// it passes. Selection is by cell, so a character found need not touch the segment itself.
void Mundo::FindBichosEnSegmento(const float p0[3], const float p1[3], int32_t indice, std::vector<Bicho*>& lista) {
    Sector* s = indice >= 0 ? GetSector(uint32_t(indice)) : nullptr;
    if (!s || !p0 || !p1) return;
    const RejillaBichos& r = s->rejillasBichos[0];
    if (!r.IsConstruida()) return;
    int32_t col = 0, fila = 0, colFin = 0, filaFin = 0;
    // The end cell is clamped to the grid, which gives the walk a cell to stop at even when p1
    // lies outside. The start isn't clamped, so that a start outside can be recognised below.
    r.GetCeldaAcotada(p1[0], p1[1], colFin, filaFin);
    r.GetCelda(p0[0], p0[1], col, fila);
    float dx = p1[0] - p0[0], dy = p1[1] - p0[1];
    if (!r.GetCeldaEn(col, fila)) {
        // Where the segment enters the grid's box: a side crossing wins over top or bottom.
        bool hayLado = false, hayTapa = false;
        int32_t cl = 0, fl = 0, ct = 0, ft = 0;
        if (dy != 0) {
            // Picks the border on p0's side; when p0 is not above the grid, the lower one is
            // tried. A crossing counts only if t lies between 0 and 1, within the segment.
            float y = p0[1] > r.GetMaxY() ? r.GetMaxY() : r.GetMinY();
            float t = (y - p0[1]) / dy;
            if (t >= 0 && t <= 1) {
                float x = p0[0] + t * dx;
                // The point is moved one unit inwards, since a point right on the border could
                // fall in the row beyond. With a top border at 512 the cell is looked up at 511.
                r.GetCelda(x, y + (y == r.GetMaxY() ? -1.0f : 1.0f), ct, ft);
                hayTapa = r.GetCeldaEn(ct, ft) != nullptr;
            }
        }
        if (dx != 0) {
            // The same test for the left and right borders, with the axes exchanged.
            float x = p0[0] > r.GetMaxX() ? r.GetMaxX() : r.GetMinX();
            float t = (x - p0[0]) / dx;
            if (t >= 0 && t <= 1) {
                float y = p0[1] + t * dy;
                r.GetCelda(x + (x == r.GetMaxX() ? -1.0f : 1.0f), y, cl, fl);
                hayLado = r.GetCeldaEn(cl, fl) != nullptr;
            }
        }
        if (hayLado)
            col = cl, fila = fl;
        else if (hayTapa)
            col = ct, fila = ft;
        else
            return;
    }
    const float tam = float(1 << r.GetDesplazamiento());
    const Vertice2D origen{p0[0], p0[1]}, dir{dx, dy};
    // Bounds the walk. A straight line never turns back on an axis, so it passes at most columns +
    // rows - 1 cells: 6 in a grid of 4 by 3, where the limit is 9.
    const int32_t maxPasos = r.GetColumnas() + r.GetFilas() + 2;
    for (int32_t paso = 0; paso < maxPasos; paso++) {
        const CeldaBichos* c = r.GetCeldaEn(col, fila);
        if (!c) break;
        if (c->obstaculos)
            for (int32_t i = 0; i < c->obstaculos->num; i++) {
                Bicho* b = c->obstaculos->entradas[size_t(i)];
                // The whole list is searched, the caller's earlier entries included, so several
                // segments can be gathered into one list without repeats.
                if (std::find(lista.begin(), lista.end(), b) == lista.end()) lista.push_back(b);
            }
        const Vertice2D a{r.GetMinX() + float(col) * tam, r.GetMinY() + float(fila) * tam};
        const Vertice2D b{a.x + tam, a.y + tam};
        // Given the cell's low and high corners, the result names the side by which the line
        // leaves: 0 and 1 change the row, 2 and 3 the column. Any other value ends the walk.
        switch (ClasificaDireccionEsquina(a, b, origen, dir)) {
            case 0: fila--; break;
            case 1: fila++; break;
            case 2: col++; break;
            case 3: col--; break;
            default: return;
        }
        // Stops once the walk has passed the end cell in the direction of travel, after that
        // cell's obstacles were gathered. With colFin 5 and dx positive it ends on reaching column
        // 6; an axis without movement is not tested.
        if ((dx > 0 && col > colFin) || (dx < 0 && col < colFin) || (dy > 0 && fila > filaFin) ||
            (dy < 0 && fila < filaFin))
            return;
    }
}

namespace {

// Null gives false, so callers can use the result as their null test as well.
bool IsEscala(const Bicho* b) {
    return b && (b->tipo == TPB_ESCALA || b->tipo == TPB_ESCALA_ENROLLABLE || b->tipo == TPB_ESCALA_SABANA);
}

} // namespace

int Mundo::ColocaEscalaArista(AristaPoligono* e, bool calculaPaso, Bicho* bicho, Bicho* escala, const float p[3]) {
    if (!e || !e->gemela || !bicho || !p || !IsEscala(escala) || !e->GetPuntoAcceso(p, calculaPaso)) return 1;
    // Where the character meets the edge, and the far side's height there.
    const float ax = e->v0->x, ay = e->v0->y;
    // Projects the character, not p, onto the edge; p serves only the access test. An edge of no
    // length uses its start.
    const float l2 = e->dx * e->dx + e->dy * e->dy;
    float t = l2 > 0 ? ((bicho->pos[0] - ax) * e->dx + (bicho->pos[1] - ay) * e->dy) / l2 : 0.0f;
    t = std::clamp(std::isfinite(t) ? t : 0.0f, 0.0f, 1.0f);
    // The twin's heights are read in reverse. With h0 = 100 and h1 = 60, t = 0 gives 60, t = 0.25
    // gives 70 and t = 1 gives 100.
    const AristaPoligono* g = e->gemela;
    // The ladder's own record: the far side's edge is the top, checked here already.
    ArgsEscalaPared c;
    c.arista = e->gemela;
    c.punto[0] = ax + t * e->dx, c.punto[1] = ay + t * e->dy;
    // The twin runs the other way: its end lies at this edge's start.
    c.punto[2] = g->h1 + (g->h0 - g->h1) * t;
    // The place goes first and the character second; the second event says nothing about the edge.
    // The record is a local whose address travels in the event, so that address must not be kept
    // after this method returns.
    escala->NotifyEvento(kEventoEscalaEnArista, reinterpret_cast<intptr_t>(&c));
    escala->NotifyEvento(kEventoEscalaColocada, reinterpret_cast<intptr_t>(bicho));
    return 0;
}

int Mundo::ColocaGanchoArista(AristaPoligono* e, Bicho* bicho, Bicho* gancho, const float p[3]) {
    return ColocaGanchoEnArista(e, bicho, gancho, p, kEventoGanchoColocado);
}

int Mundo::ColocaGanchoArista2(AristaPoligono* e, Bicho* bicho, Bicho* gancho, const float p[3]) {
    return ColocaGanchoEnArista(e, bicho, gancho, p, kEventoGanchoColocado2);
}

// Shared by both placing methods, which differ only in the last event sent. Unlike the ladder, the
// hook takes p as its point directly, with no projection onto the edge.
int Mundo::ColocaGanchoEnArista(AristaPoligono* e, Bicho* bicho, Bicho* gancho, const float p[3], int32_t evento) {
    if (!e || !e->gemela || !bicho || !p || !gancho || gancho->tipo != TPB_GANCHO || !e->TestAccesoDesde(p)) return 1;
    ColocacionGancho c;
    c.arista = e->gemela;
    c.punto[0] = p[0], c.punto[1] = p[1], c.punto[2] = p[2];
    // As with the ladder, the record's address is valid only during this call, and the place is
    // sent before the character.
    gancho->NotifyEvento(kEventoGanchoEnArista, reinterpret_cast<intptr_t>(&c));
    gancho->NotifyEvento(evento, reinterpret_cast<intptr_t>(bicho));
    return 0;
}

int Mundo::GetAccesoGancho(const Bicho* gancho, float out[3], PoligonoSuelo** poligono, uint32_t* angulo) {
    if (!gancho || !out || !poligono || gancho->tipo != TPB_GANCHO) return 1;
    const auto* c = dynamic_cast<const ComporGancho*>(gancho->GetComportamiento());
    const auto* d = dynamic_cast<const DatosAcceso*>(gancho->datosTipo);
    // The hook must be hanging. Missing access data is accepted and counts as unoccupied.
    if (!c || !c->registro.colgado || (d && d->IsOcupado())) return 1;
    const RegistroGancho& r = c->registro;
    AristaPoligono* e = r.aristaPared;
    // The stored wall edge may belong to either side. The one whose polygon is the lower polygon
    // is needed, because GetPuntoArista steps into the polygon of the edge it receives; if neither
    // side matches, there is no access.
    if (e && e->poligono != r.poligonoBajo && e->gemela && e->gemela->poligono == r.poligonoBajo) e = e->gemela;
    if (!e || e->poligono != r.poligonoBajo) return 1;
    return GetPuntoArista(e, r.puntoBajo, out, poligono, angulo);
}

namespace {

// Narrower than IsEscala: TPB_ESCALA is refused, so such a ladder can be placed on an edge but not
// hung from a window or picked up through these methods.
bool IsEscalaEnrollable(const Bicho* b) {
    return b && (b->tipo == TPB_ESCALA_ENROLLABLE || b->tipo == TPB_ESCALA_SABANA);
}

// Null stands for a missing window as well as for one with another behaviour, so callers test only
// the result.
const ComporVentana* ComporDeVentana(const Bicho* v) {
    return v ? dynamic_cast<const ComporVentana*>(v->GetComportamiento()) : nullptr;
}

// Deployed (or placed) and kept busy by nobody.
bool IsRecogible(const Bicho* b) {
    // b is dereferenced untested; both callers check it for null earlier in the same condition.
    const auto* d = dynamic_cast<const DatosAcceso*>(b->datosTipo);
    return d && d->listo && !d->IsOcupado();
}

} // namespace

// The window's behaviour decides whether the ladder may be unrolled. The ladder then learns the
// window first and the character second, the same order as on an edge.
int Mundo::ColocaEscalaVentana(Bicho* bicho, Bicho* ventana, Bicho* escala) {
    const ComporVentana* c = ComporDeVentana(ventana);
    if (!bicho || !c || !c->PuedeDesenrollarEscala() || !IsEscalaEnrollable(escala)) return 1;
    escala->NotifyEvento(kEventoEscalaEnVentana, reinterpret_cast<intptr_t>(ventana));
    escala->NotifyEvento(kEventoEscalaColocada, reinterpret_cast<intptr_t>(bicho));
    return 0;
}

// The second argument is ignored. Nothing is changed here beyond sending the event; the ladder
// itself handles the rest.
int Mundo::RecogeEscala(Bicho* bicho, intptr_t, Bicho* escala) {
    if (!bicho || !IsEscalaEnrollable(escala) || !IsRecogible(escala)) return 1;
    escala->NotifyEvento(kEventoEscalaRecogida, reinterpret_cast<intptr_t>(bicho));
    return 0;
}

// Needs IsClonCercano of the window, where ColocaGanchoVentana2 asks for HasClon and ends with the
// other event.
int Mundo::ColocaGanchoVentana(Bicho* bicho, Bicho* ventana, Bicho* gancho) {
    const ComporVentana* c = ComporDeVentana(ventana);
    if (!bicho || !c || !c->IsClonCercano() || !gancho || gancho->tipo != TPB_GANCHO) return 1;
    gancho->NotifyEvento(kEventoGanchoEnVentana, reinterpret_cast<intptr_t>(ventana));
    gancho->NotifyEvento(kEventoGanchoColocado, reinterpret_cast<intptr_t>(bicho));
    return 0;
}

int Mundo::ColocaGanchoVentana2(Bicho* bicho, Bicho* ventana, Bicho* gancho) {
    const ComporVentana* c = ComporDeVentana(ventana);
    if (!bicho || !c || !c->HasClon() || !gancho || gancho->tipo != TPB_GANCHO) return 1;
    gancho->NotifyEvento(kEventoGanchoEnVentana, reinterpret_cast<intptr_t>(ventana));
    gancho->NotifyEvento(kEventoGanchoColocado2, reinterpret_cast<intptr_t>(bicho));
    return 0;
}

int Mundo::RecogeGancho(Bicho* bicho, intptr_t, Bicho* gancho) {
    if (!bicho || !gancho || gancho->tipo != TPB_GANCHO || !IsRecogible(gancho)) return 1;
    gancho->NotifyEvento(kEventoGanchoRecogido, reinterpret_cast<intptr_t>(bicho));
    return 0;
}

// A character qualifies if one of the three masks meets its own flag word, it shares c's sector,
// and it is nearer than radio. Results are appended with no check for repeats.
void Mundo::FindBichosEnCono(std::vector<Bicho*>& lista, Bicho* c, float radio, uint32_t m1, uint32_t m2, uint32_t m3) {
    if (!c) return;
    RegionFrontal cono;
    ContactoMapa::Calcula(c->pos, c->angulo, cono);
    const float r2 = radio * radio;
    for (uint32_t bit : {0x2u, 0x1u}) {
        ListaDiferida<Bicho*>* categoria = GetListaCategoria(bit);
        if (!categoria) continue;
        for (NodoLista* m = categoria->miembros.GetPrimerNodo(); m; m = categoria->miembros.GetSiguiente(m)) {
            Bicho* x = ListaEnlazada<Bicho*>::GetElemento(m);
            if (!x || x->escenario != c->escenario) continue;
            if (!((m1 & x->flagsA) || (m2 & x->flagsB) || (m3 & x->flagsC))) continue;
            float dx = x->pos[0] - c->pos[0], dy = x->pos[1] - c->pos[1], dz = x->pos[2] - c->pos[2];
            // The distance includes height and the limit is strict, so a radius of 0 finds nobody.
            if (!(dx * dx + dy * dy + dz * dz < r2)) continue;
            // Contact with c is enough even outside the frontal region, so a character touching it
            // from behind is found too.
            if (ContactoMapa::TestLado(c->pos, x->pos, cono) || c->TestContacto(x)) lista.push_back(x);
        }
    }
}

// Visits the cells of the segment's bounding box and keeps those the segment really crosses. A new
// search needs a marca the characters don't carry yet; calling again with the same one adds
// further segments without repeats.
void Mundo::RecogeBichosSegmento(const float p0[2], const float p1[2], int32_t escenario, uint32_t marca,
                                 std::vector<Bicho*>& lista) {
    Sector* s = escenario >= 0 ? GetSector(uint32_t(escenario)) : nullptr;
    if (!s || !p0 || !p1 || !s->rejillasBichos[0].IsConstruida()) return;
    const RejillaBichos& r = s->rejillasBichos[0];
    int32_t c0 = 0, f0 = 0, c1 = 0, f1 = 0;
    r.GetCeldaAcotada(std::min(p0[0], p1[0]), std::min(p0[1], p1[1]), c0, f0);
    r.GetCeldaAcotada(std::max(p0[0], p1[0]), std::max(p0[1], p1[1]), c1, f1);
    const float tam = float(1 << r.GetDesplazamiento());
    const float dx = p1[0] - p0[0], dy = p1[1] - p0[1];
    // Clips the segment to one axis' slab; the border cells reach out to hold what the grid clamps.
    auto corta = [](float origen, float d, float lo, float hi, float& t0, float& t1) {
        // A segment that doesn't move on this axis would divide by zero; it lies either wholly
        // within the slab, borders included, or outside.
        if (d == 0) return origen >= lo && origen <= hi;
        // These are the fractions of the segment at the slab's two borders, swapped when it runs
        // backwards. From 0 with d = 512, a slab from 128 to 256 gives 0.25 to 0.5.
        float a = (lo - origen) / d, b = (hi - origen) / d;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a), t1 = std::min(t1, b);
        return t0 <= t1;
    };
    for (int32_t fila = f0; fila <= f1; fila++)
        for (int32_t col = c0; col <= c1; col++) {
            const CeldaBichos* c = r.GetCeldaEn(col, fila);
            if (!c) continue;
            const float x0 = col == 0 ? -HUGE_VALF : r.GetMinX() + float(col) * tam;
            const float x1 = col == r.GetColumnas() - 1 ? HUGE_VALF : r.GetMinX() + float(col + 1) * tam;
            const float y0 = fila == 0 ? -HUGE_VALF : r.GetMinY() + float(fila) * tam;
            const float y1 = fila == r.GetFilas() - 1 ? HUGE_VALF : r.GetMinY() + float(fila + 1) * tam;
            // One interval is narrowed by both axes in turn, and a fresh one is needed for each
            // cell. Crossing x in 0.1 to 0.3 and y in 0.5 to 0.8 leaves nothing in common, so the
            // cell is skipped.
            float t0 = 0, t1 = 1;
            if (!corta(p0[0], dx, x0, x1, t0, t1) || !corta(p0[1], dy, y0, y1, t0, t1)) continue;
            r.RecorreBichos(*c, [&](Bicho* b) {
                // The mark on the character replaces a search of the list when several cells hold
                // it, so the cost doesn't grow with the results.
                if (b->marcaBusqueda == marca) return;
                b->marcaBusqueda = marca;
                lista.push_back(b);
            });
        }
}
