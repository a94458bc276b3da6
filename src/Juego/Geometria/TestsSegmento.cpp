// Segment tests of a sector: line of sight, walks, movement kinds, occupants and overlay polygons.
#include "Juego/Geometria/UtilesGeometria.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/TiposMovimiento.h"
#include "Juego/Geometria/IteradorRayo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/Volumenes/VolColision.h"

#include <algorithm>
#include <cmath>

namespace {

// Walks a segment across the sector's floor polygons with an IteradorRayo and decides whether it
// gets through, writing the point, polygon and edge where it stopped or ended to an optional
// result. The movement tests only fill in a Reglas and share RecorreMovimiento; the sight, height,
// sky and 2D tests run their own loops because they judge a crossing by other rules. Overlay
// polygons, held in poligonos2, get a separate pass, which the height and sky tests make only when
// the walk met a covered polygon.
constexpr uint32_t kOclusorExplos = 0x40;
constexpr uint32_t kSinPaso = 0x10000;
// Means no hit. Positions along the segment are fractions from 0 to 1, so a real hit is smaller
// and replaces it.
constexpr float kSinImpacto = 1e8f;

void Copia3(float out[3], const float p[3]) { out[0] = p[0], out[1] = p[1], out[2] = p[2]; }

// The segment passes below the higher floor at the crossing just made.
bool FallaSuelo(const IteradorRayo& it) {
    float x = it.ox + it.t * it.dx, y = it.oy + it.t * it.dy;
    float hp = GetAlturaPlano(it.anterior, x, y), hc = GetAlturaPlano(it.actual, x, y);
    // At t 0 the division below has no meaning, so a crossing right at the start fails only when
    // the floor rises.
    if (it.t == 0) return hc > hp;
    // Rounding noise in a level segment would make it fail against a floor at exactly its own
    // height, so a tiny dz counts as 0.
    float dz = std::fabs(it.dz) < 0.0001f ? 0 : it.dz;
    // Compares slopes: the right side is the dz needed to be level with the higher floor at t.
    // With oz 10, dz 0, t 0.5 and a higher floor of 12 it is 4, and 0 < 4 fails; with a floor of 8
    // it is -4 and the segment passes.
    return dz < (std::max(hp, hc) - it.oz) / it.t;
}

// Chooses the limit by the edge's flag: l when the far side is lower, u otherwise. With u 20 and l
// 40, an escalon of 30 fails on the way up and passes on the way down. No edge means no step, and
// ignoraLadoBajo lets a drop of any size pass.
bool FallaEscalon(const AristaPoligono* e, float u, float l, bool ignoraLadoBajo = false) {
    if (!e) return false;
    if (e->flags & AristaPoligono::kOtroLadoMasBajo) return !ignoraLadoBajo && e->escalon > l;
    return e->escalon > u;
}

// What a walk of the movement family checks.
struct Reglas {
    float u = 0, l = 0;
    bool transitable = false;
    bool noBloqueado = false;
    FiltroPoligono filtro = nullptr;
    // A negative kind skips the movement kind check.
    int32_t tipo = -1;
    const CapacidadesMovimiento* capacidades = nullptr;
    // Only handed on to the kind check; it doesn't switch off the transitable rule above.
    bool ignoraTransitable = false;
    bool ignoraLadoBajo = false;
    bool ocupantes = false;
    Ocupante excluido;
    // Also require hasta to lie within 3 units of the floor it ends on.
    bool alturaFinal = false;
    // Null means no zone limit.
    const ListaZonasMapa* zonas = nullptr;
    uint32_t zona = 0;
    bool puntoAntes = false; // report the point before the block and the block itself
};

// Each rule left at its default is skipped, so a polygon answers only to those its caller switched
// on. p must not be null.
bool PoligonoValido(const Reglas& g, const PoligonoSuelo* p) {
    if (g.transitable && !p->IsTransitable()) return false;
    if (g.noBloqueado && (p->flags & PoligonoSuelo::kBloqueado)) return false;
    if (g.filtro && !g.filtro(p)) return false;
    if (g.tipo >= 0 && !PoligonoSuelo::AdmiteTipoMovimiento(g.tipo, p, g.capacidades, g.ignoraTransitable, false))
        return false;
    if (g.zonas && !g.zonas->ContienePoligono(p, g.zona)) return false;
    return true;
}

} // namespace

bool Sector::FiltroSuelo(const PoligonoSuelo* p) {
    // A null polygon fails here, before anything is read from it.
    if (!p || p->tipoSuelo == 2 || p->tipoSuelo == 3 || p->tipoSuelo == 4) return false;
    return p->IsTransitable() && !(p->flags & (0x400 | 0x800));
}

// Finds the nearest occupant hit on the stretch of the ray inside it.actual, from it.t to the exit
// edge, and returns its fraction of the segment or kSinImpacto. ocupante is written only when
// there is a hit.
float Sector::TestOcupantesRayo(const IteradorRayo& it, Ocupante* ocupante, const Ocupante* excluido) const {
    const PoligonoSuelo* p = it.actual;
    float mejor = kSinImpacto;
    if (!p) return mejor;
    float desde = it.t;
    float hasta = p->FindAristaSalida(it.ox, it.oy, it.dx, it.dy, nullptr);
    // No exit was found, so the stretch gets no upper end.
    if (hasta < 0) hasta = kSinImpacto;
    float o[2] = {it.ox, it.oy}, d[2] = {it.dx, it.dy};
    for (const Ocupante& oc : p->ocupantes) {
        if (excluido && excluido->IsValido() && oc == *excluido) continue;
        VolColision* v = oc.GetVolumen();
        if (!v) continue;
        float pos[3], ts[2] = {0, 0};
        oc.GetPosicion(pos);
        int32_t n = VolColision::IntersectaRayo(o, d, v, pos, oc.GetAngulo(), ts);
        if (n == 0) continue;
        // Two cuts may come in either order; the smaller is where the ray enters the volume.
        float c = n == 2 ? std::min(ts[0], ts[1]) : ts[0];
        // A hit outside this polygon's stretch doesn't count here, even though the occupant is
        // listed on it. On a tie the earlier one in the list stays.
        if (c < desde || c > hasta || c >= mejor) continue;
        mejor = c;
        if (ocupante) *ocupante = oc;
    }
    return mejor;
}

namespace {

// The walk shared by the movement family of segment tests.
bool RecorreMovimiento(const Sector& s, const Reglas& g, const float desde[3], const float hasta[3],
                       PoligonoSuelo* inicio, ResultadoSegmento* r) {
    IteradorRayo it;
    // A walk that can't start fails without writing r.
    if (it.Inicia(desde, hasta, inicio) != 0) return false;
    ResultadoSegmento nada;
    // Gives callers without a result a scratch one, so the writes below need no null checks.
    if (!r) r = &nada;
    // Tests the occupants of the current polygon and, on a hit, fills in the result itself, so the
    // walk can return at once. The flag spares polygons without occupants the volume tests.
    auto bloqueaOcupante = [&]() {
        if (!g.ocupantes || !(it.actual->flags & PoligonoSuelo::kConOcupantes)) return false;
        Ocupante oc;
        float c = s.TestOcupantesRayo(it, &oc, &g.excluido);
        if (c >= kSinImpacto) return false;
        float l = it.GetLongitud2D();
        // c is a fraction of the segment, so distances are divided by its length: with length 10
        // and c 0.5, punto is at 0.48, 0.2 units short of the hit, and puntoBloqueo at 0.4, 1 unit
        // short. A hit within 1 unit of the start puts both at the start, which also avoids
        // dividing by a zero length.
        float f = c * l <= 1 ? 0 : c - 0.2f / l;
        float f1 = c * l <= 1 ? 0 : c - 1.0f / l;
        r->punto[0] = it.ox + f * it.dx, r->punto[1] = it.oy + f * it.dy;
        r->punto[2] = GetAlturaPlano(it.actual, r->punto[0], r->punto[1]);
        r->puntoBloqueo[0] = it.ox + f1 * it.dx, r->puntoBloqueo[1] = it.oy + f1 * it.dy;
        r->puntoBloqueo[2] = GetAlturaPlano(it.actual, r->puntoBloqueo[0], r->puntoBloqueo[1]);
        r->poligono = it.actual;
        r->ocupante = oc;
        r->arista = nullptr;
        return true;
    };
    // Of the polygon rules only the zone applies to the start polygon; the others begin with the
    // first polygon entered.
    if (g.zonas && !g.zonas->ContienePoligono(inicio, g.zona)) {
        r->poligono = inicio;
        Copia3(r->punto, desde);
        Copia3(r->puntoBloqueo, desde);
        return false;
    }
    // The loop looks only at polygons it enters, so the occupants of the start polygon are tested
    // here.
    if (bloqueaOcupante()) return false;
    while (it.Avanza()) {
        if (!PoligonoValido(g, it.actual) || FallaEscalon(it.arista, g.u, g.l, g.ignoraLadoBajo)) {
            // Marks a refused crossing the way the iterator marks a walk it ends itself, so one
            // branch below reports both.
            it.terminado = 1;
            break;
        }
        // Comes after the polygon and step checks, so a refused crossing reports its edge and not
        // an occupant beyond it.
        if (bloqueaOcupante()) return false;
    }
    if (it.terminado) {
        // After a refused crossing it.actual is the polygon that was refused, so the result names
        // the one before it.
        r->poligono = it.anterior;
        r->arista = it.arista;
        if (g.puntoAntes) {
            it.GetPuntoAntesBloqueo(r->punto);
            it.GetPunto(r->puntoBloqueo);
        } else {
            // Outside search mode both fields get the same point.
            it.GetPuntoBloqueo(r->punto);
            Copia3(r->puntoBloqueo, r->punto);
        }
        return false;
    }
    // The checks so far never looked at the height of hasta, which may lie on another level. Over
    // a floor at 10, an end at 13 passes and one at 14 fails, and the result then falls back to
    // the start.
    if (g.alturaFinal && std::fabs(hasta[2] - GetAlturaPlano(it.actual, hasta[0], hasta[1])) > 3) {
        r->poligono = inicio;
        Copia3(r->punto, desde);
        Copia3(r->puntoBloqueo, desde);
        return false;
    }
    r->poligono = it.actual;
    Copia3(r->punto, hasta);
    Copia3(r->puntoBloqueo, hasta);
    return true;
}

} // namespace

// Asks for walkable polygons and steps within u and l; blocked flags and occupants play no part.
bool Sector::TestSegmento(const float desde[3], const float hasta[3], PoligonoSuelo* inicio, float u, float l,
                          ResultadoSegmento* r) const {
    Reglas g;
    g.u = u, g.l = l, g.transitable = true;
    return RecorreMovimiento(*this, g, desde, hasta, inicio, r);
}

bool Sector::TestSegmentoTransitable(const float desde[3], const float hasta[3], PoligonoSuelo* inicio, float u,
                                     float l, ResultadoSegmento* r) const {
    Reglas g;
    // Adds the blocked flag to the rules of TestSegmento.
    g.u = u, g.l = l, g.transitable = true, g.noBloqueado = true;
    return RecorreMovimiento(*this, g, desde, hasta, inicio, r);
}

bool Sector::TestSegmentoFiltroAltura(const float desde[3], const float hasta[3], PoligonoSuelo* inicio, float u,
                                      float l, FiltroPoligono filtro, ResultadoSegmento* r) const {
    Reglas g;
    // The filter takes the place of the walkable check. Heights matter only through the step
    // limits; the end height isn't compared.
    g.u = u, g.l = l, g.filtro = filtro;
    return RecorreMovimiento(*this, g, desde, hasta, inicio, r);
}

bool Sector::TestSegmentoFiltro(const float desde[3], const float hasta[3], PoligonoSuelo* inicio, float u, float l,
                                FiltroPoligono filtro, Bicho* excluido, ResultadoSegmento* r) const {
    Reglas g;
    // Here the walk also stops at occupants and checks the end height; excluido is passed over
    // when looking for occupants.
    g.u = u, g.l = l, g.filtro = filtro, g.ocupantes = true, g.alturaFinal = true;
    if (excluido) g.excluido.SetBicho(excluido);
    return RecorreMovimiento(*this, g, desde, hasta, inicio, r);
}

bool Sector::TestSegmentoFiltroRef(const float desde[3], const float hasta[3], PoligonoSuelo* inicio, float u, float l,
                                   FiltroPoligono filtro, const Ocupante& excluido, ResultadoSegmento* r) const {
    Reglas g;
    g.u = u, g.l = l, g.filtro = filtro, g.ocupantes = true, g.alturaFinal = true, g.excluido = excluido;
    // Walks into a local result because the occupant is wiped before the copy: the caller learns
    // where the walk stopped but not on whom. r is overwritten even if the walk couldn't start.
    ResultadoSegmento propio;
    bool libre = RecorreMovimiento(*this, g, desde, hasta, inicio, &propio);
    propio.ocupante = Ocupante();
    if (r) *r = propio;
    return libre;
}

bool Sector::TestSegmentoMovimiento(const float desde[3], const float hasta[3], PoligonoSuelo* inicio, int32_t tipo,
                                    const CapacidadesMovimiento* capacidades, Bicho* excluido,
                                    ResultadoSegmento* r) const {
    // The step limits come from the movement kind, so an unknown kind fails before any walk and
    // leaves r alone.
    const TipoMovimiento* tm = GetTipoMovimiento(tipo);
    if (!tm) return false;
    Reglas g;
    g.u = tm->escalon, g.l = tm->escalonBajo, g.transitable = true, g.tipo = tipo, g.capacidades = capacidades;
    g.ocupantes = true, g.alturaFinal = true;
    if (excluido) g.excluido.SetBicho(excluido);
    return RecorreMovimiento(*this, g, desde, hasta, inicio, r);
}

bool Sector::TestSegmentoBusqueda(const float desde[3], const float hasta[3], PoligonoSuelo* inicio, int32_t tipo,
                                  FiltroPoligono filtro, const CapacidadesMovimiento* capacidades, Bicho* excluido,
                                  bool ignoraTransitable, bool ignoraLadoBajo, ResultadoSegmento* r) const {
    const TipoMovimiento* tm = GetTipoMovimiento(tipo);
    if (!tm) return false;
    Reglas g;
    // Without a filter every polygon passes this rule, and as transitable stays off, the kind
    // check alone decides which polygons are allowed.
    g.u = tm->escalon, g.l = tm->escalonBajo, g.filtro = filtro ? filtro : [](const PoligonoSuelo*) { return true; };
    g.tipo = tipo, g.capacidades = capacidades, g.ignoraTransitable = ignoraTransitable;
    g.ignoraLadoBajo = ignoraLadoBajo, g.ocupantes = true, g.alturaFinal = true, g.puntoAntes = true;
    if (excluido) g.excluido.SetBicho(excluido);
    return RecorreMovimiento(*this, g, desde, hasta, inicio, r);
}

bool Sector::TestSegmentoMovimientoZonaMapa(const ListaZonasMapa* mapa, uint32_t zona, const float desde[3],
                                            const float hasta[3], PoligonoSuelo* inicio, int32_t tipo,
                                            const CapacidadesMovimiento* capacidades, Bicho* excluido,
                                            ResultadoSegmento* r) const {
    const TipoMovimiento* tm = GetTipoMovimiento(tipo);
    // A null map would switch the zone rule off in the shared walk, so it is refused here.
    if (!tm || !mapa) return false;
    Reglas g;
    g.u = tm->escalon, g.l = tm->escalonBajo, g.transitable = true, g.tipo = tipo, g.capacidades = capacidades;
    g.ocupantes = true, g.alturaFinal = true, g.zonas = mapa, g.zona = zona;
    if (excluido) g.excluido.SetBicho(excluido);
    return RecorreMovimiento(*this, g, desde, hasta, inicio, r);
}

bool Sector::TestLineaVision(const float desde[3], const float hasta[3], PoligonoSuelo* inicio,
                             ResultadoSegmento* r) const {
    IteradorRayo it;
    if (it.Inicia(desde, hasta, inicio) != 0) return false;
    // Only floor heights count for sight; polygons that can't be walked on don't stop it.
    while (it.Avanza())
        if (FallaSuelo(it)) {
            it.terminado = 1;
            break;
        }
    float d[3] = {hasta[0] - desde[0], hasta[1] - desde[1], hasta[2] - desde[2]};
    if (it.terminado) {
        if (!r) return false;
        r->poligono = it.anterior;
        float p[3];
        it.GetPunto(p);
        r->arista = nullptr;
        // Tells two blocks apart. If the line is still at or above the previous floor at the
        // crossing, the rise behind the edge blocks and the edge is reported: line at 5, floors 3
        // and 8. If the previous floor is 6, the line had already sunk through it, so the point is
        // the cut with that plane and no edge is given.
        if (p[2] >= GetAlturaPlano(it.anterior, p[0], p[1])) {
            it.GetPuntoAntesBloqueo(r->punto);
            r->arista = it.arista;
        } else {
            it.anterior->CorteRecta3D(desde, d, r->punto);
        }
        return false;
    }
    // The loop judges crossings only, so a line that ends under the last floor is caught here. A
    // segment of no length has no direction to cut a plane with and skips this.
    bool distinto = desde[0] != hasta[0] || desde[1] != hasta[1] || desde[2] != hasta[2];
    if (r) r->poligono = it.actual, r->arista = nullptr;
    if (distinto && GetAlturaPlano(it.actual, hasta[0], hasta[1]) > hasta[2]) {
        if (r) it.actual->CorteRecta3D(desde, d, r->punto);
        return false;
    }
    if (r) Copia3(r->punto, hasta);
    return true;
}

bool Sector::TestLineaVisionTransitable(const float desde[3], const float hasta[3], PoligonoSuelo* inicio,
                                        ResultadoSegmento* r) const {
    IteradorRayo it;
    if (it.Inicia(desde, hasta, inicio) != 0) return false;
    while (it.Avanza())
        if (!it.actual->IsTransitable() || FallaSuelo(it)) {
            it.terminado = 1;
            break;
        }
    if (it.terminado) {
        if (r) {
            r->poligono = it.anterior;
            r->arista = it.arista;
            it.GetPuntoAntesBloqueo(r->punto);
        }
        return false;
    }
    if (r) r->poligono = it.actual, r->arista = nullptr, Copia3(r->punto, hasta);
    return true;
}

bool Sector::TestSegmentoAltura(const float desde[3], const float hasta[3], PoligonoSuelo* inicio,
                                ResultadoSegmento* r) const {
    IteradorRayo it;
    if (it.Inicia(desde, hasta, inicio) != 0) return false;
    // The blocked flag matters only on the start polygon; the loop below doesn't look at it.
    if (inicio->flags & PoligonoSuelo::kBloqueado) {
        if (r) r->poligono = inicio, Copia3(r->punto, desde);
        return false;
    }
    // Set by polygons entered, not by the start polygon; it decides whether the overlay pass is
    // needed.
    bool cubierto = false;
    while (it.Avanza()) {
        if (it.actual->flags & PoligonoSuelo::kCubierto) cubierto = true;
        if ((it.actual->flags & kOclusorExplos) || FallaSuelo(it)) {
            it.terminado = 1;
            break;
        }
    }
    if (it.terminado) {
        if (r) r->poligono = it.anterior, it.GetPuntoAntesBloqueo(r->punto);
        return false;
    }
    if (r) r->poligono = it.actual, Copia3(r->punto, hasta);
    if (!cubierto) return true;
    // Must be 0 going in, as another value asks TestSuperpuestos for the first blocking overlay
    // instead of the nearest.
    float t = 0;
    PoligonoSuelo* p = nullptr;
    if (!TestSuperpuestos(desde, hasta, inicio, &t, &p, 1)) return true;
    // A block can come back without a polygon, and then r keeps the end of the walk written above.
    if (r && p) {
        r->poligono = p;
        for (int k = 0; k < 3; k++) r->punto[k] = desde[k] + t * (hasta[k] - desde[k]);
    }
    return false;
}

bool Sector::TestSuperpuestos(const float desde[3], const float hasta[3], const PoligonoSuelo* inicio, float* t,
                              PoligonoSuelo** poligono, int32_t modo) const {
    // t is read as well as written: a value other than 0 stops at the first overlay found, while 0
    // or a null t searches for the nearest.
    bool primero = t && *t != 0;
    // Starts at the end of the segment, so cuts beyond hasta are never chosen.
    float mejor = 1;
    PoligonoSuelo* elegido = nullptr;
    bool bloquea = false;
    float d[3] = {hasta[0] - desde[0], hasta[1] - desde[1], hasta[2] - desde[2]};
    // Mode 1 looks at a single flag; other modes stop at either occluding or blocked polygons.
    uint32_t oclusor = modo == 1 ? kOclusorExplos : (PoligonoSuelo::kOclusor | PoligonoSuelo::kBloqueado);
    for (uint32_t i = 0; i < numPoligonos2; i++) {
        PoligonoSuelo* p = &poligonos2[i];
        if (p == inicio) continue;
        float t1, t2;
        AristaPoligono *a1, *a2;
        p->CortesRecta(desde[0], desde[1], d[0], d[1], t1, t2, &a1, &a2);
        // A null edge means the line has no such cut, and its t isn't used.
        bool hay1 = a1 != nullptr, hay2 = a2 != nullptr;
        // Judges one edge cut within the segment. A polygon with an occluding flag blocks a line
        // at or above its plane. Otherwise the line is blocked when it passes through the gap
        // between this plane and the neighbour's: with planes at 10 and 14, a height of 12 blocks
        // and 15 doesn't.
        auto bloqueaEn = [&](float tc, AristaPoligono* a) {
            if (!a || tc < 0 || tc > 1) return false;
            float x = desde[0] + tc * d[0], y = desde[1] + tc * d[1], z = desde[2] + tc * d[2];
            float h = GetAlturaPlano(p, x, y);
            if ((p->flags & oclusor) && z >= h) return true;
            if (a->vecino) {
                float hv = GetAlturaPlano(a->vecino, x, y);
                if ((z > h && z < hv) || (z > hv && z < h)) return true;
            }
            return false;
        };
        bool b = bloqueaEn(t1, a1) || bloqueaEn(t2, a2);
        // Neither edge blocks, but the line may still pierce the plane inside the polygon; its
        // height over the plane then has opposite signs at the two cuts.
        if (!b && hay1 && hay2) {
            float x1 = desde[0] + t1 * d[0], y1 = desde[1] + t1 * d[1];
            float x2 = desde[0] + t2 * d[0], y2 = desde[1] + t2 * d[1];
            float d1 = desde[2] + t1 * d[2] - GetAlturaPlano(p, x1, y1);
            float d2 = desde[2] + t2 * d[2] - GetAlturaPlano(p, x2, y2);
            if ((d1 < 0 && d2 > 0) || (d1 > 0 && d2 < 0)) {
                // Finds where the height reaches 0 by proportion. With heights 3 and -1 at t 0.2
                // and 0.6, f is 0.75 and tf is 0.5. Strictly opposite signs keep the divisor above
                // 0.
                float f = std::fabs(d1) / (std::fabs(d1) + std::fabs(d2));
                float tf = t1 + f * (t2 - t1);
                b = tf >= 0 && tf <= 1;
            }
        }
        if (!b) continue;
        // Set before a position is chosen, so the method can return true with t and poligono
        // unwritten: a plane pierced at 0.5 with its edge cuts at -0.5 and 1.5 has no cut to
        // report.
        bloquea = true;
        float tp = -1;
        // The position reported is an edge cut, even when the plane was pierced between the two.
        // Cuts farther than the best so far are dropped.
        if (hay1 && t1 >= 0 && t1 <= mejor)
            tp = t1;
        else if (hay2 && t2 >= 0 && t2 <= mejor)
            tp = t2;
        if (tp < 0) continue;
        mejor = tp;
        elegido = p;
        if (primero) break;
    }
    if (elegido) {
        if (t) *t = mejor;
        if (poligono) *poligono = elegido;
    }
    return bloquea;
}

bool Sector::TestLineaCielo(const float punto[3], float cosGiro, float senGiro, float cosInclinacion,
                            float senInclinacion, PoligonoSuelo* inicio, ResultadoSegmento* r) const {
    float dir[3] = {cosGiro * cosInclinacion, senGiro * cosInclinacion, senInclinacion};
    float techo = maxZ + 100;
    float largo;
    // A rising ray is made long enough to end 100 units above the sector's top: from z 100 to a
    // ceiling at 600 with sine 0.5 it is 1000 long. A level or falling ray never gets there, so it
    // takes the sum of both sides of the sector, at least as long as its diagonal.
    if (senInclinacion > 1e-6f)
        largo = std::max(0.0f, (techo - punto[2]) / senInclinacion);
    else
        largo = (maxX - minX) + (maxY - minY) + 1;
    float fin[3] = {punto[0] + largo * dir[0], punto[1] + largo * dir[1], punto[2] + largo * dir[2]};
    IteradorRayo it;
    if (it.Inicia(punto, fin, inicio) != 0) return false;
    // Here the start polygon's own cover counts too.
    bool cubierto = inicio->flags & PoligonoSuelo::kCubierto;
    bool bloqueado = false;
    while (it.AvanzaConCaida()) {
        if (it.actual->flags & PoligonoSuelo::kCubierto) cubierto = true;
        if (FallaSuelo(it)) {
            bloqueado = true;
            break;
        }
    }
    if (bloqueado) {
        // A fall off an overlay polygon is no block.
        if (it.arista && !it.arista->vecino) {
            if (r) r->poligono = it.actual, Copia3(r->punto, fin), r->arista = nullptr;
            return true;
        }
        if (r) r->poligono = it.anterior, r->arista = it.arista, it.GetPuntoAntesBloqueo(r->punto);
        return false;
    }
    if (cubierto) {
        for (uint32_t i = 0; i < numPoligonos2; i++) {
            PoligonoSuelo* p = &poligonos2[i];
            if (p == inicio) continue;
            float q[2];
            float tc = p->CorteRecta(punto, dir, q);
            // A negative tc lies behind the start, so that overlay is no obstacle.
            if (tc == kSinCorte || tc < 0) continue;
            // Stops at the first overlay in array order, which need not be the nearest. tc
            // multiplies dir, so the height follows from the same factor.
            if (r) {
                r->poligono = p, r->arista = it.arista;
                r->punto[0] = q[0], r->punto[1] = q[1], r->punto[2] = punto[2] + tc * dir[2];
            }
            return false;
        }
    }
    if (r) r->poligono = it.actual, Copia3(r->punto, fin), r->arista = nullptr;
    return true;
}

bool Sector::TestLineaVisionAngulo(const float punto[3], uint32_t giro, uint32_t inclinacion, PoligonoSuelo* inicio,
                                   ResultadoSegmento* r) const {
    // The full uint32_t range is one turn: 0x40000000 becomes a quarter turn, and values above
    // 0x80000000 act as negative angles, so such an inclination looks down.
    constexpr double k = 2.0 * 3.14159265358979323846 / 4294967296.0;
    float g = float(double(giro) * k), i = float(double(inclinacion) * k);
    return TestLineaCielo(punto, std::cos(g), std::sin(g), std::cos(i), std::sin(i), inicio, r);
}

bool Sector::TestSegmentoLibre(const float desde[3], const float hasta[3], PoligonoSuelo* inicio, float x) const {
    IteradorRayo it;
    if (it.Inicia(desde, hasta, inicio) != 0) return false;
    while (it.Avanza() && it.arista) {
        float p[3];
        it.GetPuntoDentro(p);
        float hp = GetAlturaPlano(it.anterior, p[0], p[1]), hc = GetAlturaPlano(it.actual, p[0], p[1]);
        // Blocks only if the point is under the higher floor, the floor rises, and the new floor
        // is more than x away from the starting height. From z 0 with x 20 and a point at 12, a
        // rise from 10 to 25 blocks and one from 10 to 18 doesn't.
        if (p[2] < std::max(hp, hc) && hc > hp && std::fabs(hc - desde[2]) > x) return false;
    }
    return true;
}

bool Sector::TestSegmento2D(const float desde[2], const float hasta[2], PoligonoSuelo* inicio, float u, float l,
                            AristaPoligono** arista, PoligonoSuelo** ultimo) const {
    if (arista) *arista = nullptr;
    if (ultimo) *ultimo = nullptr;
    IteradorRayo it;
    if (it.Inicia2D(desde, hasta, inicio) != 0) return false;
    bool anotada = false;
    while (it.Avanza())
        if (!anotada && (!it.actual->IsTransitable() || FallaEscalon(it.arista, u, l))) {
            anotada = true;
            if (arista) *arista = it.arista;
        }
    if (it.terminado) return false;
    if (ultimo) *ultimo = it.actual;
    return true;
}

bool Sector::FindBordeTransitable(const float desde[2], const float hasta[2], PoligonoSuelo* inicio,
                                  AristaPoligono** arista, float* t) const {
    if (arista) *arista = nullptr;
    if (t) *t = 1;
    IteradorRayo it;
    if (it.Inicia2D(desde, hasta, inicio) != 0) return false;
    while (it.Avanza())
        if (it.actual->IsTransitable()) {
            if (arista) *arista = it.arista;
            if (t) *t = it.t;
            return true;
        }
    return false;
}

bool Sector::TestSegmentoHastaArista(const float desde[3], const float hasta[3], PoligonoSuelo* inicio, float u,
                                     float l, const AristaPoligono* objetivo, bool* alcanzado,
                                     ResultadoSegmento* r) const {
    if (alcanzado) *alcanzado = false;
    IteradorRayo it;
    if (it.Inicia(desde, hasta, inicio) != 0) return false;
    bool llega = false;
    while (it.Avanza()) {
        // Checked before the target, so reaching the target edge with a refused polygon behind it
        // is a block and not an arrival.
        if (!it.actual->IsTransitable() || FallaEscalon(it.arista, u, l)) {
            it.terminado = 1;
            break;
        }
        // The twin is compared as well, so the target may be given from either side.
        if (objetivo && (it.arista == objetivo || it.arista->gemela == objetivo)) {
            llega = true;
            break;
        }
    }
    if (alcanzado) *alcanzado = llega;
    if (it.terminado) {
        if (r) r->poligono = it.anterior, r->arista = it.arista, it.GetPuntoBloqueo(r->punto);
        return false;
    }
    if (r) {
        r->poligono = it.actual;
        r->arista = nullptr;
        if (llega) {
            it.GetPuntoFinal(r->punto, hasta);
            // The walk stopped at the target edge, so the height comes from the floor there and
            // not from hasta.
            r->punto[2] = GetAlturaPlano(it.actual, r->punto[0], r->punto[1]);
        } else {
            Copia3(r->punto, hasta);
        }
    }
    return true;
}

bool Sector::TestSegmentoCaida(const float desde[3], const float hasta[3], PoligonoSuelo* inicio,
                               const PoligonoSuelo* objetivo, float caida[3], PoligonoSuelo** poligonoCaida) const {
    IteradorRayo it;
    if (it.Inicia(desde, hasta, inicio) != 0) return false;
    bool bloqueado = false;
    while (it.AvanzaConCaida()) {
        // Besides flagged polygons, this refuses an edge whose twin doesn't point back to it, so
        // only links that agree in both directions are crossed.
        if (!it.actual || (it.actual->flags & kSinPaso) ||
            (it.arista && it.arista->gemela && it.arista->gemela->gemela != it.arista)) {
            bloqueado = true;
            break;
        }
    }
    // The fall is handed out even when the walk was blocked.
    if (caida) Copia3(caida, it.caida);
    if (poligonoCaida) *poligonoCaida = it.poligonoCaida;
    // Reaching hasta isn't enough; the walk must end on the target polygon.
    return !bloqueado && !it.terminado && it.actual == objetivo;
}
