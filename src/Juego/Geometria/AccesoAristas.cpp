// Edge access: where a character stands to use a drop edge, and the standing points on both sides
// of an edge that the path search passes through.
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/Sector.h"

#include <cmath>

namespace {

// Works out standing points around a polygon edge from its inward normal, the polygon on each side
// and the twin edge. One group answers whether a drop can be used from a point and where:
// GetPuntoAcceso probes across the twin, while TestAccesoDesde leads through TestAccesoCerca to
// PuntoAcceso and, past unwalkable ground, PuntoAccesoLejano. The PuntosCruce group places a near
// and a far point on either side of the edge. Points that would leave their polygon are cut back
// at its border.
constexpr uint32_t kSinAccesoPoligono = 0x800 | 0x1000;
constexpr uint32_t kSinAccesoCaidaAlta = 0x20000;
constexpr float kMaxDistanciaAcceso2 = 1600.0f;
constexpr float kMaxDesnivelAcceso = 314.0f;

// The inward unit normal (-dy, dx); false for an edge of no length.
bool NormalInterior(const AristaPoligono* e, float n[2]) {
    float l = std::sqrt(e->dx * e->dx + e->dy * e->dy);
    // Written as a negation so that a NaN length is refused along with 0.
    if (!(l > 0)) return false;
    n[0] = -e->dy / l, n[1] = e->dx / l;
    return true;
}

// The foot of p on the edge, the parameter kept to [0, 1].
void ProyectaAcotado(const AristaPoligono* e, const float p[2], float f[2]) {
    float l2 = e->dx * e->dx + e->dy * e->dy;
    float punto = (p[0] - e->v0->x) * e->dx + (p[1] - e->v0->y) * e->dy;
    // A point level with v0 or an edge of no length gives 0, which avoids dividing by zero.
    float t = punto == 0 || !(l2 > 0) ? 0 : punto / l2;
    if (!std::isfinite(t) || t < 0) t = 0;
    // For an edge from (0, 0) with dx 10 and dy 0, p = (25, 3) gives 250 / 100 = 2.5, kept to 1,
    // so the foot is the end (10, 0).
    if (t > 1) t = 1;
    f[0] = e->v0->x + t * e->dx, f[1] = e->v0->y + t * e->dy;
}

// Looks at this edge's own polygon: it must be walkable and carry neither of the two blocking
// flags.
bool UsableDesdeAqui(const AristaPoligono* e) {
    const PoligonoSuelo* p = e->poligono;
    return p && p->IsTransitable() && !(p->flags & kSinAccesoPoligono);
}

bool FiltroTransitable(const PoligonoSuelo* p) { return p->IsTransitable(); }

// With FiltroAgua it splits walkable ground by type 2, so that in PuntosCruceAgua each probe stays
// on its own side of the shore.
bool FiltroTierra(const PoligonoSuelo* p) {
    return p->IsTransitable() && p->tipoSuelo != 2 && !(p->flags & PoligonoSuelo::kSoloMotorEspecial);
}

bool FiltroAgua(const PoligonoSuelo* p) { return p->IsTransitable() && p->tipoSuelo == 2; }

// An exit distance kept off the border: 0.2 less, or half when it is not above 0.2.
float ReduceSalida(float k) {
    // No crossing, zero, a negative value or NaN all give 0, which leaves the caller on its base
    // point.
    if (k == kSinCorte || !(k > 0)) return 0;
    return k > 0.2f ? k - 0.2f : k / 2;
}

// q + d n when p holds it, else the point just before p's border along n.
void PuntoEnPoligono(const PoligonoSuelo* p, const float q[2], const float n[2], float d, float out[3]) {
    out[0] = q[0] + d * n[0], out[1] = q[1] + d * n[1];
    if (!p->ContienePunto(out[0], out[1])) {
        // A negative d turns the direction round, so the exit distance found is positive along
        // (sx, sy). The direction has unit length, so that distance is in world units.
        float sx = d >= 0 ? n[0] : -n[0], sy = d >= 0 ? n[1] : -n[1];
        float k = ReduceSalida(p->FindAristaSalida(q[0], q[1], sx, sy, nullptr));
        out[0] = q[0] + k * sx, out[1] = q[1] + k * sy;
    }
    out[2] = p->GetAlturaEn(out[0], out[1]);
}

// The passage points with the near distance into this polygon and the far one beyond the edge.
void PuntosCruceDistancias(const AristaPoligono* e, const float q[3], float cerca[3], float lejos[3], float dCerca,
                           float dLejos) {
    // Starts at zero so that an edge of no length leaves both points on q.
    float n[2] = {0, 0};
    NormalInterior(e, n);
    PuntoEnPoligono(e->poligono, q, n, dCerca, cerca);
    if (e->vecino) {
        // The normal points into this edge's polygon, so a negative distance leads into the
        // neighbour.
        PuntoEnPoligono(e->vecino, q, n, -dLejos, lejos);
    } else {
        lejos[0] = q[0], lejos[1] = q[1], lejos[2] = q[2];
    }
}

} // namespace

void AristaPoligono::PuntoInterior(const AristaPoligono* e, const float base[2], float d, float out[2]) {
    float n[2];
    out[0] = base[0], out[1] = base[1];
    // Without an edge or a length the result is the base point itself.
    if (!e || !NormalInterior(e, n)) return;
    out[0] = base[0] + d * n[0], out[1] = base[1] + d * n[1];
    if (!e->poligono || e->poligono->ContienePunto(out[0], out[1])) return;
    float t = e->poligono->FindAristaSalida(base[0], base[1], d * n[0], d * n[1], nullptr);
    if (t == kSinCorte) t = 0;
    // t is a fraction of the step d, and the point goes halfway to the border: with d = 200 and
    // the border 60 units away, t is 0.3 and the point lies 30 units in.
    out[0] = base[0] + 0.5f * t * d * n[0], out[1] = base[1] + 0.5f * t * d * n[1];
}

bool AristaPoligono::GetPuntoAcceso(const float p[3], bool calcula, PoligonoSuelo** poligonoOut) const {
    if (poligonoOut) *poligonoOut = nullptr;
    const AristaPoligono* g = gemela;
    if (!g || !(g->flags & kCaida) || (g->flags & kPuertaCerrada) || !UsableDesdeAqui(this)) return false;
    // Without the calculation a true result rests on the flags alone, and the polygon returned is
    // still null.
    if (!calcula) return true;
    if (!g->poligono) return false;
    float x[2];
    PuntoInterior(g, p, 200.0f, x);
    float f = std::hypot(x[0] - p[0], x[1] - p[1]);
    // The inner point's distance from p, stretched by 2% and 22.14 units.
    float h = f > 0 ? 22.14f / f + 1.02f : 1.02f;
    // Scales the vector from p to the inner point: at a distance of 200, h is 0.1107 + 1.02 =
    // 1.1307, so the probe lands 226.14 units from p.
    float xx = p[0] + h * (x[0] - p[0]), xy = p[1] + h * (x[1] - p[1]);
    Sector* s = g->poligono->sector;
    // The height is taken at the inner point, since the stretched one may lie outside the twin's
    // polygon; it picks the right level where polygons overlap.
    PoligonoSuelo* q = s ? s->FindPoligonoZ(xx, xy, g->poligono->GetAlturaEn(x[0], x[1])) : nullptr;
    if (poligonoOut) *poligonoOut = q;
    return q && q->IsTransitable();
}

// A null polygon on return means that a was not written, so callers must test it before using the
// point.
void AristaPoligono::PuntoAcceso(const float p[3], float a[3], PoligonoSuelo** poligonoOut) const {
    *poligonoOut = nullptr;
    const AristaPoligono* g = gemela;
    if (!g || !g->poligono) return;
    PoligonoSuelo* otro = g->poligono;
    if (!otro->IsTransitable()) {
        PuntoAccesoLejano(g, p, -22.14f, a, poligonoOut);
        return;
    }
    float n[2];
    if (!NormalInterior(g, n)) return;
    float f[3];
    ProyectaAcotado(g, p, f);
    // Moves the foot off the border, so that the height and the segment test below start inside
    // the polygon.
    otro->AcercaPuntoAlCentro(f[0], f[1]);
    f[2] = otro->GetAlturaEn(f[0], f[1]);
    const float j[3] = {f[0] + 10 * n[0], f[1] + 10 * n[1], f[2]};
    ResultadoSegmento r;
    bool libre = otro->sector->TestSegmentoFiltro(f, j, otro, 10.0f, 10.0f, FiltroTransitable, nullptr, &r);
    // If the 10 units inward are not all walkable, the point where the segment was blocked is used
    // instead.
    const float* punto = libre ? j : r.puntoBloqueo;
    a[0] = punto[0], a[1] = punto[1], a[2] = punto[2];
    *poligonoOut = r.poligono;
}

void AristaPoligono::PuntoAccesoLejano(const AristaPoligono* e, const float p[3], float d, float a[3],
                                       PoligonoSuelo** poligonoOut) {
    *poligonoOut = nullptr;
    float n[2];
    if (!e || !e->poligono || !NormalInterior(e, n)) return;
    PoligonoSuelo* propio = e->poligono;
    float f[3];
    ProyectaAcotado(e, p, f);
    f[2] = propio->GetAlturaEn(f[0], f[1]);
    propio->AcercaPuntoAlCentro(f[0], f[1]);
    // Only the size of d counts; the step goes along the inward normal even for the negative value
    // PuntoAcceso passes.
    d = std::fabs(d);
    const float t[3] = {f[0] + d * n[0], f[1] + d * n[1], f[2]};
    PoligonoSuelo* q = propio->sector->FindPoligonoDesde(f, t, propio);
    if (!q) return;
    if (q->IsTransitable()) {
        a[0] = t[0], a[1] = t[1], a[2] = q->GetAlturaEn(t[0], t[1]);
        *poligonoOut = q;
        return;
    }
    // The landing polygon is not walkable, so the search goes on along the same normal for up to
    // 1000 units, looking for a border with walkable ground.
    const float hasta[2] = {t[0] + 1000 * n[0], t[1] + 1000 * n[1]};
    AristaPoligono* borde = nullptr;
    float tb = 1;
    if (!q->sector->FindBordeTransitable(t, hasta, q, &borde, &tb) || !borde || !borde->vecino) return;
    PoligonoSuelo* mas = borde->vecino;
    // tb is a fraction of those 1000 units: 0.25 puts the point 250 units beyond t. It lies on a
    // border, so it is then pulled into the polygon behind it.
    a[0] = t[0] + tb * 1000 * n[0], a[1] = t[1] + tb * 1000 * n[1];
    mas->AcercaPuntoAlCentro(a[0], a[1]);
    a[2] = mas->GetAlturaEn(a[0], a[1]);
    *poligonoOut = mas;
}

bool AristaPoligono::TestAccesoCerca(const float p[3]) const {
    const AristaPoligono* g = gemela;
    if (!g || !(g->flags & kCaidaAlta) || (g->flags & kSinAccesoCaidaAlta) || !UsableDesdeAqui(this)) return false;
    float a[3];
    PoligonoSuelo* q = nullptr;
    PuntoAcceso(p, a, &q);
    if (!q) return false;
    float ex = p[0] - a[0], ey = p[1] - a[1];
    // Compares squared distances, so 1600 means 40 units. Height is ignored here; TestAccesoDesde
    // limits it.
    return ex * ex + ey * ey <= kMaxDistanciaAcceso2;
}

bool AristaPoligono::TestAccesoDesde(const float p[3]) const {
    if (!gemela || !gemela->poligono || !poligono) return false;
    // Both heights are taken at the same x and y, so this is the drop at p. It is tested before
    // the costlier search for the access point.
    float desnivel = poligono->GetAlturaEn(p[0], p[1]) - gemela->poligono->GetAlturaEn(p[0], p[1]);
    if (std::fabs(desnivel) > kMaxDesnivelAcceso) return false;
    return TestAccesoCerca(p);
}

void AristaPoligono::PuntosCruce(const float q[3], float cerca[3], float aux[3], float lejos[3]) const {
    if (!q || !cerca || !aux || !lejos || !poligono) return;
    // 12 units in and 18.2 beyond, so the points are 30.2 apart when neither is cut back. aux must
    // be given but is not written.
    PuntosCruceDistancias(this, q, cerca, lejos, 12.0f, 30.2f - 12.0f);
}

void AristaPoligono::PuntosCruceAltura(const float q[3], float cerca[3], float aux[3], float lejos[3]) const {
    if (!q || !cerca || !aux || !lejos || !poligono) return;
    // A lower far side gets a near point closer to the edge, 5 units instead of 12, and a far
    // point further out, 19.7757 instead of 10.
    if (flags & kOtroLadoMasBajo)
        PuntosCruceDistancias(this, q, cerca, lejos, 5.0f, 19.7757f);
    else
        PuntosCruceDistancias(this, q, cerca, lejos, 12.0f, 10.0f);
}

void AristaPoligono::PuntosCruceAgua(const float q[3], float cerca[3], float aux[3], float lejos[3]) const {
    if (!q || !cerca || !aux || !lejos || !poligono || !vecino) return;
    float n[2] = {0, 0};
    NormalInterior(this, n);
    Sector* s = poligono->sector;
    // The starting copies of q, each just inside its side.
    float desde[3] = {q[0], q[1], q[2]};
    poligono->AcercaPuntoAlCentro(desde[0], desde[1]);
    // aux serves twice: it is a result for the caller and the start of the water probe below. It
    // keeps q's height.
    aux[0] = q[0], aux[1] = q[1], aux[2] = q[2];
    vecino->AcercaPuntoAlCentro(aux[0], aux[1]);

    PuntoEnPoligono(poligono, q, n, 25.0f, cerca);
    // Repeats the containment test to learn whether cerca was cut back at the border; if so it is
    // pulled further in and its height taken again.
    if (!poligono->ContienePunto(q[0] + 25 * n[0], q[1] + 25 * n[1])) {
        poligono->AcercaPuntoAlCentro(cerca[0], cerca[1]);
        cerca[2] = poligono->GetAlturaEn(cerca[0], cerca[1]);
    }
    ResultadoSegmento r;
    if (!s->TestSegmentoFiltro(desde, cerca, poligono, 10.0f, 10.0f, FiltroTierra, nullptr, &r))
        cerca[0] = r.puntoBloqueo[0], cerca[1] = r.puntoBloqueo[1], cerca[2] = r.puntoBloqueo[2];

    // Measured from cerca, not from q: with cerca 25 units in, the far point lies 25 beyond the
    // edge; with cerca only 10 in, 40 beyond.
    lejos[0] = cerca[0] - 50 * n[0], lejos[1] = cerca[1] - 50 * n[1];
    if (!vecino->ContienePunto(lejos[0], lejos[1])) {
        float k = ReduceSalida(vecino->FindAristaSalida(q[0], q[1], -n[0], -n[1], nullptr));
        lejos[0] = q[0] - k * n[0], lejos[1] = q[1] - k * n[1];
        vecino->AcercaPuntoAlCentro(lejos[0], lejos[1]);
    }
    lejos[2] = vecino->GetAlturaEn(lejos[0], lejos[1]);
    ResultadoSegmento r2;
    if (!s->TestSegmentoFiltro(aux, lejos, vecino, 10.0f, 10.0f, FiltroAgua, nullptr, &r2))
        lejos[0] = r2.puntoBloqueo[0], lejos[1] = r2.puntoBloqueo[1];
    // The probe needed a height for its end point, but a block may have moved x and y since, so
    // the height is taken again.
    lejos[2] = vecino->GetAlturaEn(lejos[0], lejos[1]);
}
