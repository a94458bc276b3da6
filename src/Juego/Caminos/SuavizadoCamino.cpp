// The funnel that places a run's crossing points, the clearance from walls and portal ends, and
// the posture points of a leg.
#include "Juego/Caminos/SuavizadoCamino.h"

#include "Juego/Animacion/SectorAngular.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/ResultadoCamino.h"
#include "Juego/Caminos/TiposMovimiento.h"
#include "Juego/Caminos/TramoCamino.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Volumenes/VolColision.h"

#include <cmath>
#include <cstring>

namespace {

// Size of the polygon queue that HayParedCerca keeps on the stack. When it is full no more
// neighbours are queued, but the edges of those already in it are still tested.
constexpr int32_t kMaxInundados = 1000;

// Null stands for a node without a polygon or with an exit edge outside the polygon's range, so
// callers must test the result before using the edge.
const AristaPoligono* Portal(const ResultadoCamino& r, uint32_t j) {
    const NodoCamino* n = r.GetNodo(j);
    if (!n || !n->objeto || n->aristaSalida < 0 || n->aristaSalida >= n->objeto->GetNumAristas()) return nullptr;
    return n->objeto->GetArista(n->aristaSalida);
}

// The sector from the apex through the edge: its second end on the left, its first on the right.
bool SectorPorArista(const float apice[2], const AristaPoligono* e, SectorAngular& s) {
    const float izq[2] = {e->v1->x, e->v1->y}, der[2] = {e->v0->x, e->v0->y};
    if (s.Init(apice, izq, der, false)) return true;
    // Seen from behind: the ends the other way round.
    return s.Init(apice, der, izq, false);
}

float Dist2Cuad(const float a[2], float x, float y) { return (a[0] - x) * (a[0] - x) + (a[1] - y) * (a[1] - y); }

// Where the line from the apex along the direction meets the edge; the midpoint when parallel.
void CorteRectaArista(const float apice[2], const float dir[2], const AristaPoligono* e, float out[2]) {
    // Solves apex + u * dir = v0 + s * edge for s by cross products. From (0, 0) along (1, 1), an
    // edge from (4, 0) to (4, 10) has den 10 and s = 4 / 10, which gives (4, 4). Clamping s keeps
    // a line that passes beside the edge at the nearer end.
    const float den = dir[0] * e->dy - dir[1] * e->dx;
    float s = 0.5f;
    if (std::fabs(den) > 1e-12f) {
        const float wx = e->v0->x - apice[0], wy = e->v0->y - apice[1];
        s = (dir[1] * wx - dir[0] * wy) / den;
        s = std::fmin(1.0f, std::fmax(0.0f, s));
    }
    out[0] = e->v0->x + s * e->dx, out[1] = e->v0->y + s * e->dy;
}

// Entry j + 1 gets the crossing of node j's portal by the line.
void Coloca(TramoCamino& t, const ResultadoCamino& r, uint32_t j, const float apice[2], const float dir[2],
            float holgura, int32_t tipo, bool modo3D) {
    const AristaPoligono* e = Portal(r, j);
    SegmentoTramo* s = t.GetSegmento(j);
    if (!e || !s) return;
    float p[3] = {0, 0, 0};
    CorteRectaArista(apice, dir, e, p);
    PoligonoSuelo* poligono = r.GetNodo(j)->objeto;
    // The clearance step shifts x and y, so the height is read after it, at the final place.
    AjustaPuntoArista(tipo, poligono, e, p, holgura);
    p[2] = poligono->GetAlturaEn(p[0], p[1]);
    // In 3D mode the higher of the two floors that meet at the portal is taken, so the point is
    // not below either of them.
    if (modo3D && e->vecino) p[2] = std::fmax(p[2], e->vecino->GetAlturaEn(p[0], p[1]));
    s->punto[0] = p[0], s->punto[1] = p[1], s->punto[2] = p[2];
    s->arista = const_cast<AristaPoligono*>(e);
    s->subindice = r.GetNodo(j)->subaristaSalida;
}

// The point already given to entry i (the run's entry point for the first node).
void PuntoDeEntrada(const TramoCamino& t, uint32_t i, uint32_t f, const float entrada[3], float out[2]) {
    // Segment i - 1 holds the crossing out of node i - 1, which is where node i is entered. The
    // run's first node has no such crossing within the run.
    if (i == f || i == 0) {
        out[0] = entrada[0], out[1] = entrada[1];
        return;
    }
    const SegmentoTramo* s = t.GetSegmento(i - 1);
    out[0] = s ? s->punto[0] : entrada[0], out[1] = s ? s->punto[1] : entrada[1];
}

bool PasaFiltroPostura(const PoligonoSuelo* p) {
    return p->IsTransitable() && p->tipoSuelo != 2 && !(p->flags & 0x800);
}

// The candidate cut where the segment from the base stops on a polygon it may not cross.
void RecortaPostura(PoligonoSuelo* base, const float desde[3], float punto[3]) {
    Sector* s = base ? base->GetSector() : nullptr;
    if (!s) return;
    ResultadoSegmento r;
    if (!s->TestSegmentoFiltro(desde, punto, base, 0, 0, PasaFiltroPostura, nullptr, &r))
        punto[0] = r.punto[0], punto[1] = r.punto[1], punto[2] = r.punto[2];
}

// A point at reach r from a toward b (3D direction), or halfway when they are nearer than r.
void AAlcance(const float a[3], const float b[3], float r, float out[3]) {
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    // The test uses the flat distance but the step divides by the 3D length. From the origin
    // toward (30, 0, 40) with r 10 the length is 50 and the result (6, 0, 8); toward (8, 0, 0) it
    // is the halfway point (4, 0, 0).
    if (dx * dx + dy * dy > r * r) {
        const float l = std::sqrt(dx * dx + dy * dy + dz * dz);
        out[0] = a[0] + dx / l * r, out[1] = a[1] + dy / l * r, out[2] = a[2] + dz / l * r;
    } else {
        out[0] = a[0] + dx / 2, out[1] = a[1] + dy / 2, out[2] = a[2] + dz / 2;
    }
}

// A node holds a single posture, so a second call on the same node replaces the first.
void PonPostura(NodoCamino& n, int32_t tipo, const float p[3]) {
    n.marca = 1;
    n.modo = tipo;
    std::memcpy(n.palabras, p, sizeof(n.palabras));
}

} // namespace

// Pulls a string through the portals of nodes f to n - 1. The funnel opens at an apex and narrows
// portal by portal; when a portal or the exit falls outside it, node q gets its crossing on the
// funnel's border and a new funnel opens from there. If the exit is in view, the pending portals
// are crossed by one straight line.
void SuavizaTramo(TramoCamino& tramo, const ResultadoCamino& r, uint32_t f, uint32_t n, const float entrada[3],
                  const float salida[3], float holgura, int32_t tipo, bool modo3D) {
    bool activo = false;
    SectorAngular embudo;
    // Node where the open funnel began; from q up to i the crossings are still to be placed.
    uint32_t q = f;
    uint32_t i = f;
    // Every pass places a node or moves on, so the walk ends.
    uint32_t pasos = 0;
    // Restarts go back to q + 1, so the bound grows with the square of the run: f 2 and n 6 allow
    // 5 * 5 + 4 = 29 passes.
    const uint32_t maxPasos = (n - f + 1) * (n - f + 1) + 4;
    while (i < n && pasos++ < maxPasos) {
        if (i + 1 < n) {
            const AristaPoligono* e = Portal(r, i);
            if (!e) {
                activo = false;
                i++;
                continue;
            }
            float apice[2];
            if (!activo) {
                q = i;
                PuntoDeEntrada(tramo, i, f, entrada, apice);
                activo = SectorPorArista(apice, e, embudo);
                // No sector can be opened from this apex, so the node is crossed at once toward
                // the edge's midpoint and the next node tries again from that point.
                if (!activo) {
                    const float dir[2] = {e->v0->x + e->dx / 2 - apice[0], e->v0->y + e->dy / 2 - apice[1]};
                    Coloca(tramo, r, i, apice, dir, holgura, tipo, modo3D);
                }
                i++;
                continue;
            }
            SectorAngular c, estrecho;
            int32_t codigo = 0;
            if (SectorPorArista(embudo.origen, e, c)) {
                codigo = embudo.Intersecta(c, &estrecho);
            } else {
                // Without a sector for this portal, its two borders are classified as points
                // instead. If neither gives code 1 or 2, code 2 is forced, so the string turns
                // here.
                codigo = embudo.ClasificaPunto(c.borde1[0], c.borde1[1]);
                if (codigo != 1 && codigo != 2) codigo = embudo.ClasificaPunto(c.borde2[0], c.borde2[1]);
                if (codigo != 1 && codigo != 2) codigo = 2;
            }
            if (codigo == 1 || codigo == 2) {
                // The string turns at the funnel's edge: node q is placed, a new funnel starts after it.
                Coloca(tramo, r, q, embudo.origen, codigo == 1 ? embudo.borde2 : embudo.borde1, holgura, tipo, modo3D);
                activo = false;
                // The walk goes back, because the portals after q have to be seen from the new
                // apex: with q 2 and i 5 it resumes at node 3.
                i = q + 1;
                continue;
            }
            // Codes 3 to 6 take over the narrowed sector; other codes leave the funnel as it was.
            if (codigo >= 3 && codigo <= 6) embudo = estrecho;
            activo = embudo.valido != 0;
            i++;
        } else {
            if (activo) {
                // The exit acts as the last portal. Outside the funnel it makes the string turn at
                // a border, and the walk resumes after q just as for a portal.
                const int32_t clase = embudo.ClasificaPuntoAbs(salida[0], salida[1]);
                if (clase == SectorAngular::DENTRO) {
                    const float dir[2] = {salida[0] - embudo.origen[0], salida[1] - embudo.origen[1]};
                    for (uint32_t j = q; j < i; j++) Coloca(tramo, r, j, embudo.origen, dir, holgura, tipo, modo3D);
                } else {
                    Coloca(tramo, r, q, embudo.origen, clase == 2 ? embudo.borde1 : embudo.borde2, holgura, tipo,
                           modo3D);
                    activo = false;
                    i = q + 1;
                    continue;
                }
            }
            break;
        }
    }
    // The run's exit point goes to the node after it.
    if (n >= 1 && n - 1 < tramo.numSegmentos) {
        SegmentoTramo& s = tramo.segmentos[n - 1];
        // The exit point is copied as given, without the clearance that Coloca applies to
        // crossings.
        s.punto[0] = salida[0], s.punto[1] = salida[1], s.punto[2] = salida[2];
        const NodoCamino* u = r.GetNodo(n - 1);
        if (u && u->tipo == NODO_POLIGONO && s.nodo.tipo == NODO_POLIGONO)
            s.arista = const_cast<AristaPoligono*>(Portal(r, n - 1));
    }
}

// Floods outward from p through edges that come within the clearance and stops at the first one
// that acts as a wall: no neighbour, or a neighbour that does not admit the movement type. The
// visit mark keeps a polygon from being queued twice.
bool HayParedCerca(int32_t tipo, PoligonoSuelo* p, const float punto[2], float holgura) {
    if (!p || !p->GetSector()) return false;
    p->GetSector()->NuevaMarcaVisita();
    PoligonoSuelo* cola[kMaxInundados];
    int32_t num = 0, leido = 0;
    const auto marca = [](PoligonoSuelo* q) { q->marca = q->GetSector()->marcaVisita; };
    cola[num++] = p;
    marca(p);
    const float h2 = holgura * holgura;
    while (leido < num) {
        PoligonoSuelo* q = cola[leido++];
        for (int32_t k = 0; k < q->GetNumAristas(); k++) {
            const AristaPoligono* e = q->GetArista(k);
            // Squared distance from the point to the edge.
            const float l2 = e->dx * e->dx + e->dy * e->dy;
            // Projection clamped to the edge, or its first end when the length is zero. For an
            // edge from (0, 0) to (10, 0) and the point (12, 3), t is cut from 1.2 to 1 and the
            // squared distance is 4 + 9 = 13, near for a clearance of 4.
            float t = l2 > 0 ? ((punto[0] - e->v0->x) * e->dx + (punto[1] - e->v0->y) * e->dy) / l2 : 0;
            t = std::fmin(1.0f, std::fmax(0.0f, t));
            const float px = e->v0->x + t * e->dx - punto[0], py = e->v0->y + t * e->dy - punto[1];
            // Farther edges are neither walls nor crossed, which keeps the flood local. A distance
            // equal to the clearance still counts as near.
            if (px * px + py * py > h2) continue;
            PoligonoSuelo* v = e->vecino;
            if (!v || !PoligonoSuelo::AdmiteTipoMovimiento(tipo, v, nullptr)) return true;
            if (v->GetSector() && v->marca != v->GetSector()->marcaVisita && num < kMaxInundados) {
                marca(v);
                cola[num++] = v;
            }
        }
    }
    return false;
}

// Moves x and y and leaves the height to the caller. True means the point was moved; a missing or
// zero-length edge leaves it where it was.
bool AjustaPuntoArista(int32_t tipo, PoligonoSuelo* p, const AristaPoligono* e, float punto[3], float holgura) {
    if (!e || !e->v0 || !e->v1) return false;
    const float a[2] = {e->v0->x, e->v0->y}, b[2] = {e->v1->x, e->v1->y};
    const float largo = std::sqrt(e->dx * e->dx + e->dy * e->dy);
    if (!(largo > 0)) return false;
    const float ux = e->dx / largo, uy = e->dy / largo;
    const float da = std::sqrt(Dist2Cuad(punto, a[0], a[1])), db = std::sqrt(Dist2Cuad(punto, b[0], b[1]));
    // A body without girth still keeps off a wall's very corner: a walk along the wall from
    // there would graze it.
    holgura = std::fmax(holgura, 0.01f);
    if (HayParedCerca(tipo, p, punto, holgura)) {
        // The nearby wall is not at an end of this edge, so sliding along the edge is not tried.
        if (da >= holgura && db >= holgura) return false;
        // Half the length is the limit, so a narrow portal is crossed in its middle: with
        // clearance 12, an edge of 10 gives 5 and one of 40 gives 12.
        const float d = std::fmin(holgura, largo / 2);
        if (da < holgura) {
            punto[0] = a[0] + ux * d, punto[1] = a[1] + uy * d;
        } else {
            punto[0] = b[0] - ux * d, punto[1] = b[1] - uy * d;
        }
        return true;
    }
    if (da < 0.01f || db < 0.01f) {
        // Off the very end: a step along the edge's normal.
        const float signo = db <= da ? -1.0f : 1.0f;
        // The two ends step to opposite sides. On an edge running along +x, a point at the first
        // end moves by -0.01 in y, one at the second by +0.01.
        punto[0] += signo * uy * 0.01f, punto[1] += signo * -ux * 0.01f;
        return true;
    }
    return false;
}

// Walks the leg one crossing at a time, carrying in medio the state the body is in, and marks on
// the nodes where the posture has to change and at which point.
int MarcaPosturas(const Bicho* dueno, TramoCamino* tramo) {
    if (!dueno || !dueno->poligono || !tramo) return 1;
    if (tramo->numSegmentos == 0) return 0;
    const PoligonoSuelo* propio = dueno->poligono;
    const auto agua = [](const PoligonoSuelo* p) { return p && (p->tipoSuelo == 2 || p->tipoSuelo == 4); };
    int32_t medio = (propio->tipoSuelo >= 2 && propio->tipoSuelo <= 4 && dueno->tipoMotor == 5) ? 2 : 1;
    // The reach is 12 unless the character has a volume of type 1, whose radius is used instead.
    float alcance = 12.0f;
    if (dueno->volumen && dueno->volumen->GetTipo() == 1) alcance = dueno->volumen->GetRadio();
    for (uint32_t i = 0; i < tramo->numSegmentos; i++) {
        NodoCamino* ni = const_cast<NodoCamino*>(tramo->GetEntrada(i));
        NodoCamino* nj = const_cast<NodoCamino*>(tramo->GetEntrada(i + 1));
        if (ni->tipo != NODO_POLIGONO || nj->tipo != NODO_POLIGONO || !ni->objeto || !nj->objeto) continue;
        PoligonoSuelo* a = ni->objeto;
        PoligonoSuelo* b = nj->objeto;
        // The crossing before, the one between a and b, and the one after. With 3 segments and i 2
        // these are segment 1, segment 2 and the leg's end.
        const float* pi = i == 0 ? tramo->inicio : tramo->segmentos[i - 1].punto;
        const float* pj = tramo->segmentos[i].punto;
        const float* pk = i + 1 < tramo->numSegmentos ? tramo->segmentos[i + 1].punto : tramo->fin;
        // Kept apart because the tests below change medio, while the first and third must judge
        // the state in which this crossing began.
        const int32_t inicial = medio;
        if (inicial == 2 && a == propio && a->tipoSuelo == 3 && !agua(b)) {
            float p[3];
            AAlcance(dueno->pos, pj, alcance, p);
            RecortaPostura(a, dueno->pos, p);
            PonPostura(*ni, 2, p);
            medio = 1;
        }
        // Entering water from ground type 3 is marked at the crossing itself, with no reach added.
        if (a->tipoSuelo == 3 && agua(b)) {
            PonPostura(*ni, 1, pj);
            medio = 2;
        }
        if (inicial == 2 && agua(a) && b->tipoSuelo == 3) {
            float p[3], base[3] = {pj[0], pj[1], pj[2]};
            AAlcance(pj, pk, alcance, p);
            // The base of the cut test is drawn toward b's centre, off the shared edge, so that
            // the segment starts from b's side. The candidate p was already taken from the
            // crossing itself.
            b->AcercaPuntoAlCentro(base[0], base[1]);
            RecortaPostura(b, base, p);
            PonPostura(*nj, 2, p);
            medio = 1;
        }
        // The point lies back toward the previous crossing, so the change comes before the low
        // polygon: 12 short of it with reach 12 and 30 of level ground, or 4 short when just 8
        // apart. Being last, it replaces a posture set on the same node above.
        if ((b->flags & PoligonoSuelo::kSoloAgachado) && !(a->flags & PoligonoSuelo::kSoloAgachado)) {
            float p[3];
            AAlcance(pj, pi, alcance, p);
            PonPostura(*ni, 3, p);
            medio = 1;
        }
    }
    return 0;
}
