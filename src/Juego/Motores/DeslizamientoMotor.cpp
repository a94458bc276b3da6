// The slides of a blocked step: a point along the edge that stops it, a cylinder around it, a
// polygon outline around a blocked corner; and the turn away from obstacles ahead.
#include "Juego/Motores/Motor.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Volumenes/Poligono.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/PoligonoAristas.h"

#include <cmath>
#include <vector>

namespace {

// A point of a corner slide: where a floor edge meets the circle, and the heading it would give.
struct PuntoContacto {
    // Where the circle meets the edge, in world coordinates. It is a plain 2D point, because the
    // corner slide takes heights from the floor later.
    float x = 0, y = 0;
    AristaPoligono* arista = nullptr;
    // Stays 0 until OrdenaPorAngulo fills it in. It then holds the full heading the step would
    // take, not the turn needed to get there.
    uint32_t angulo = 0;
};

// One corner slide keeps at most this many contact points.
constexpr size_t kMaxContactos = 100;
constexpr uint32_t kDosGrados = 2 * kUnGrado;
// Headings are unsigned 32-bit values where a whole turn is 2^32, so thirty degrees is 2^32 / 12 =
// 357913941. Differences wrap by themselves, and a cast to int32_t turns them into a signed turn.
constexpr uint32_t kTreintaGrados = 357913941;
constexpr uint32_t kSetentaYCincoGrados = 894784853;

// The fallback filter for a motor that has no filtroPoligono. A null polygon counts as not
// walkable.
bool Transitable(const PoligonoSuelo* p) { return p && p->IsTransitable(); }

// A crossing of a blocking floor edge with an outline edge.
struct CorteArista {
    AristaPoligono* arista = nullptr;
    // Indices of the outline edge's two corners. esquina2 follows esquina1, and the closing edge
    // runs from the last corner to corner 0.
    int32_t esquina1 = 0, esquina2 = 0;
};

// Reads a wrapped difference of headings as a signed turn. A turn of 0 counts as positive, so
// callers get a definite side to widen towards.
int32_t Signo(uint32_t giro) { return int32_t(giro) < 0 ? -1 : 1; }

} // namespace

namespace {

// The motor's collision context: its owner, filter and limits.
struct Contexto {
    // The reference and pointers are borrowed. DeslizaContorno builds the context on its stack for
    // one slide, so it must not outlive that call.
    Motor& m;
    Bicho* b;
    Sector* sector;
    // Must not be null, because Acepta calls it unchecked. DeslizaContorno puts Transitable here
    // when the motor has no filter of its own.
    FiltroPoligono filtro;

    bool Acepta(const PoligonoSuelo* p) const { return filtro(p); }
    // Tests a straight line from a known start polygon under the motor's two height limits. The
    // filter is not passed on here, so code that cares about it must also call Acepta or use
    // TestSegmentoFiltro.
    bool Alcanza(const float* desde, const float* hasta, PoligonoSuelo* inicio, ResultadoSegmento* r = nullptr) const {
        return sector->TestSegmento(desde, hasta, inicio, m.limiteAltura1, m.limiteAltura2, r);
    }
};

// Points (none, one or two) where the edge crosses the circle of radius r around p.
void CortesAristaCirculo(const float* p, AristaPoligono* e, float r, std::vector<PuntoContacto>& contactos) {
    // Solves |v0 + t * (v1 - v0) - p| = r as a quadratic in t, where t in 0..1 lies on the edge.
    // Results are appended, so calls for several edges gather into one list.
    if (!e || !e->v0 || !e->v1) return;
    const double ax = e->v0->x - p[0], ay = e->v0->y - p[1];
    const double ex = double(e->v1->x) - e->v0->x, ey = double(e->v1->y) - e->v0->y;
    const double a = ex * ex + ey * ey, bb = 2 * (ax * ex + ay * ey), c = ax * ax + ay * ay - double(r) * r;
    // An edge without length would make the divisions by 2 * a below meaningless. Written as a
    // negated test, it also rejects NaN.
    if (!(a > 0)) return;
    const double disc = bb * bb - 4 * a * c;
    if (disc < 0) return;
    const double raiz = std::sqrt(disc);
    for (double t : {(-bb - raiz) / (2 * a), (-bb + raiz) / (2 * a)}) {
        // Roots outside 0..1 lie on the edge's line but beyond its ends. Once the list is full,
        // further points are dropped without an error.
        if (t < 0 || t > 1 || contactos.size() >= kMaxContactos) continue;
        PuntoContacto k;
        k.x = float(e->v0->x + t * ex), k.y = float(e->v0->y + t * ey);
        k.arista = e;
        contactos.push_back(k);
        // A tangent edge has two equal roots, so stopping after the first avoids a duplicate
        // contact.
        if (disc == 0) break;
    }
}

// Gives each contact its heading and orders them by the smaller turn first.
void OrdenaPorAngulo(std::vector<PuntoContacto>& contactos, uint32_t rumbo, const PasoMotor& paso) {
    // The turn from the corner's bearing to the contact's bearing is added to the step's heading.
    // With the corner at 40 degrees, a contact at 43 and a step heading of 100, the contact gets
    // 103.
    for (PuntoContacto& k : contactos) k.angulo = paso.angulo + (RumboDe(k.x - paso.pos[0], k.y - paso.pos[1]) - rumbo);
    // A selection sort on the distance from the step's heading. DifAngulo measures both ways
    // round, so left and right turns are mixed by size and the smallest comes first.
    for (size_t i = 0; i < contactos.size(); i++) {
        size_t mejor = i;
        for (size_t j = i + 1; j < contactos.size(); j++)
            if (DifAngulo(paso.angulo, contactos[j].angulo) < DifAngulo(paso.angulo, contactos[mejor].angulo))
                mejor = j;
        std::swap(contactos[i], contactos[mejor]);
    }
}

// The circle around p through v cut with the segment a-b: the cut on the segment nearer to v.
// True without a point when the segment lies inside the circle.
bool CortaSegmento(const float* p, const float* v, const float* a, const float* b, float* salida, bool& hayPunto) {
    // Cleared first because the return value alone does not say whether salida was written.
    // Callers must check both.
    hayPunto = false;
    const double r2 = double(v[0] - p[0]) * (v[0] - p[0]) + double(v[1] - p[1]) * (v[1] - p[1]);
    const double ax = a[0] - p[0], ay = a[1] - p[1];
    const double ex = double(b[0]) - a[0], ey = double(b[1]) - a[1];
    const double qa = ex * ex + ey * ey, qb = 2 * (ax * ex + ay * ey), qc = ax * ax + ay * ay - r2;
    if (!(qa > 0)) return false;
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0) return false;
    const double raiz = std::sqrt(disc);
    const double t0 = (-qb - raiz) / (2 * qa), t1 = (-qb + raiz) / (2 * qa);
    // With both roots before a or both after b, the line meets the circle but the segment stays
    // outside it.
    if ((t0 < 0 && t1 < 0) || (t0 > 1 && t1 > 1)) return false;
    // The roots enclose the whole segment, so both ends are inside the circle and the outline
    // never reaches it. For example, t0 = -0.5 and t1 = 1.5.
    if (t0 < 0 && t1 > 1) return true;
    double mejor = 1e30;
    for (double t : {t0, t1}) {
        if (t < 0 || t > 1) continue;
        const double x = a[0] + t * ex, y = a[1] + t * ey;
        const double d = (x - v[0]) * (x - v[0]) + (y - v[1]) * (y - v[1]);
        // Both cuts can lie on the segment. The one nearer to v wins, so the later turn is
        // measured to the closest place where the outline meets that radius.
        if (d < mejor) mejor = d, salida[0] = float(x), salida[1] = float(y), hayPunto = true;
    }
    return true;
}

// The turn that brings the cut point C to V seen from p, widened by one degree.
uint32_t GiroCorte(const float* p, const float* v, const float* c) {
    const uint32_t giro = RumboDe(v[0] - p[0], v[1] - p[1]) - RumboDe(c[0] - p[0], c[1] - p[1]);
    // The extra degree goes the same way as the turn, so v ends up past the outline edge and not
    // exactly on it. A turn of +3 degrees becomes +4, and -3 becomes -4.
    return int32_t(giro) >= 0 ? giro + kUnGrado : giro - kUnGrado;
}

// Collects the blocking floor edges that the outline's edges cross, walking each outline edge from
// its reached corners; true when exactly n were found (the first n are kept).
bool BuscaCorteContorno(const Contexto& c, const PasoMotor& paso, const PoligonoAristas& contorno,
                        std::vector<CorteArista>& cortes, size_t n) {
    const int32_t nv = contorno.GetNumVertices();
    size_t encontrados = 0;
    cortes.clear();
    // Holds the floor polygon under each corner that a straight line from the step's position
    // reaches. Null marks a blocked corner, and no walk starts from there.
    std::vector<PoligonoSuelo*> alcanzado(size_t(nv), nullptr);
    for (int32_t i = 0; i < nv; i++) {
        const float q[3] = {contorno.GetVertices()[i].x, contorno.GetVertices()[i].y, paso.pos[2]};
        ResultadoSegmento r;
        if (c.Alcanza(paso.pos, q, paso.poligono, &r)) alcanzado[size_t(i)] = r.poligono;
    }
    for (int32_t k = 0; k < nv; k++) {
        // Starts with the closing edge. With four corners the pairs are 3-0, 0-1, 1-2 and 2-3.
        const int32_t i = k == 0 ? nv - 1 : k - 1, j = k == 0 ? 0 : k;
        const float pi[3] = {contorno.GetVertices()[i].x, contorno.GetVertices()[i].y, paso.pos[2]};
        const float pj[3] = {contorno.GetVertices()[j].x, contorno.GetVertices()[j].y, paso.pos[2]};
        // Walks the edge once from each end that was reached. With one blocked corner, its two
        // edges are each walked only from their other end; an edge with both ends reached can
        // count twice.
        for (int lado = 0; lado < 2; lado++) {
            PoligonoSuelo* desde = alcanzado[size_t(lado ? j : i)];
            if (!desde) continue;
            ResultadoSegmento r;
            if (c.Alcanza(lado ? pj : pi, lado ? pi : pj, desde, &r) || !r.arista) continue;
            // Counting goes on after n so that a surplus is noticed and the final comparison
            // fails, while cortes never grows beyond n entries.
            if (encontrados++ < n) cortes.push_back({r.arista, i, j});
        }
    }
    return encontrados == n;
}

} // namespace

// Chooses the slide by the shape of the owner's volume. The slides for points and cylinders may
// already have changed the step when they return false, so a caller that needs the old step must
// keep a copy.
bool Motor::DeslizaPaso(PasoMotor* paso) {
    if (!paso || !paso->poligono || !dueno || !dueno->volumen) return false;
    switch (dueno->volumen->GetTipo()) {
        case VolColision::kCilindro: return DeslizaCilindro(paso, dueno->volumen);
        case VolColision::kPoligono: return DeslizaContorno(paso, dueno->volumen);
        case VolColision::kPunto: return TestColisionMovimiento(paso, filtroPoligono);
        default: return false;
    }
}

// Tests the line from the owner to the step. If it is blocked, the target is projected onto the
// blocking edge, nudged towards a polygon's centre and tested once more. A clear line returns true
// and leaves the step untouched.
bool Motor::TestColisionMovimiento(PasoMotor* paso, bool (*filtro)(const PoligonoSuelo*)) {
    Sector* s = dueno && dueno->poligono ? dueno->poligono->GetSector() : nullptr;
    if (!paso || !s) return false;
    if (!filtro) filtro = Transitable;
    ResultadoSegmento r;
    if (s->TestSegmentoFiltroAltura(dueno->pos, paso->pos, dueno->poligono, limiteAltura1, limiteAltura2, filtro, &r))
        return true;
    if (!r.arista || !r.poligono) return false;
    const double ax = r.arista->v0->x, ay = r.arista->v0->y;
    const double ex = double(r.arista->v1->x) - ax, ey = double(r.arista->v1->y) - ay;
    const double t = ((paso->pos[0] - ax) * ex + (paso->pos[1] - ay) * ey) / (ex * ex + ey * ey);
    // An edge of zero length divides by zero, giving an infinity or NaN that stops here before it
    // can reach the position. t is not limited to 0..1, so the second line test decides whether
    // the point is usable.
    if (!std::isfinite(t)) return false;
    double x = ax + t * ex, y = ay + t * ey;
    const double cx = r.poligono->cx - x, cy = r.poligono->cy - y;
    const double q2 = cx * cx + cy * cy;
    const double d = std::sqrt(q2);
    // q2 is the squared distance to the centre. The nudge takes the point off the edge without
    // passing the centre: at distance 0.4, q2 is 0.16 and the nudge 0.08; from q2 = 0.2 upwards it
    // stays 0.2.
    const double paso2 = q2 >= 0.2 ? 0.2 : q2 * 0.5;
    if (d > 0) x += cx / d * paso2, y += cy / d * paso2;
    paso->pos[0] = float(x), paso->pos[1] = float(y);
    paso->pos[2] = r.poligono->GetAlturaEn(paso->pos[0], paso->pos[1]);
    ResultadoSegmento r2;
    if (!s->TestSegmentoFiltroAltura(dueno->pos, paso->pos, dueno->poligono, limiteAltura1, limiteAltura2, filtro, &r2))
        return false;
    paso->poligono = r2.poligono;
    const uint32_t giro = RumboDe(paso->pos[0] - dueno->pos[0], paso->pos[1] - dueno->pos[1]) - dueno->angulo;
    // Turns the step by one degree towards the side on which the slide leaves the owner's heading.
    // 0u - kUnGrado is minus one degree in wrapping arithmetic, and a straight slide takes the
    // positive side.
    paso->angulo += int32_t(giro) < 0 ? 0u - kUnGrado : kUnGrado;
    return true;
}

bool Motor::AvanzaConColision(PasoMotor* paso) {
    Sector* s = dueno && dueno->poligono ? dueno->poligono->GetSector() : nullptr;
    if (!paso || !s) return false;
    ResultadoSegmento r;
    // Same scheme as TestColisionMovimiento, but it tests walkability instead of a filter. The
    // huge limits stand where the motor's height limits would go, so height differences
    // practically do not matter.
    if (s->TestSegmentoTransitable(dueno->pos, paso->pos, dueno->poligono, 1e8f, 1e8f, &r)) return true;
    if (!r.arista) return false;
    const double ax = r.arista->v0->x, ay = r.arista->v0->y;
    const double ex = double(r.arista->v1->x) - ax, ey = double(r.arista->v1->y) - ay;
    const double t = ((paso->pos[0] - ax) * ex + (paso->pos[1] - ay) * ey) / (ex * ex + ey * ey);
    if (!std::isfinite(t)) return false;
    double x = ax + t * ex, y = ay + t * ey;
    // The nudge goes towards the centre of the owner's own polygon, not of the polygon where the
    // line was stopped.
    const PoligonoSuelo* propio = dueno->poligono;
    const double cx = propio->cx - x, cy = propio->cy - y;
    const double q2 = cx * cx + cy * cy;
    const double d = std::sqrt(q2);
    const double paso2 = q2 >= 0.2 ? 0.2 : q2 * 0.5;
    if (d > 0) x += cx / d * paso2, y += cy / d * paso2;
    paso->pos[0] = float(x), paso->pos[1] = float(y);
    ResultadoSegmento r2;
    if (!s->TestSegmentoTransitable(dueno->pos, paso->pos, dueno->poligono, 1e8f, 1e8f, &r2)) return false;
    paso->poligono = r2.poligono;
    const uint32_t giro = RumboDe(paso->pos[0] - dueno->pos[0], paso->pos[1] - dueno->pos[1]) - dueno->angulo;
    paso->angulo += int32_t(giro) < 0 ? 0u - kUnGrado : kUnGrado;
    return true;
}

bool Motor::DeslizaCilindro(PasoMotor* paso, VolColision* volumen) {
    Sector* s = dueno && dueno->poligono ? dueno->poligono->GetSector() : nullptr;
    if (!paso || !volumen || !s) return false;
    const FiltroPoligono filtro = filtroPoligono ? filtroPoligono : Transitable;
    AristaPoligono* e = nullptr;
    // The sweep must report a hit and also supply an edge. Without an edge there is nothing to
    // slide along, and the step is refused.
    if (!VolColision::BarreCilindro(
            volumen, paso->pos, paso->poligono, [filtro](PoligonoSuelo* p) { return filtro(p); }, &e, limiteAltura1) ||
        !e)
        return false;
    const double ax = e->v0->x, ay = e->v0->y;
    const double ex = double(e->v1->x) - ax, ey = double(e->v1->y) - ay;
    const double l = std::sqrt(ex * ex + ey * ey);
    const double t = ((paso->pos[0] - ax) * ex + (paso->pos[1] - ay) * ey) / (ex * ex + ey * ey);
    if (!std::isfinite(t) || !(l > 0)) return false;
    // The distance to keep from the edge: the radius plus a small gap, so the cylinder does not
    // rest exactly on it.
    double desvio = double(volumen->GetRadio()) + 0.1;
    double x, y;
    // The nearest point lies within the edge, so the cylinder moves out along the edge's normal.
    // For an edge from (0,0) to (10,0), a position of (4,0.2) and a radius of 0.5, t is 0.4 and
    // the result is (4,0.6).
    if (t > 0 && t < 1) {
        const double nx = -ey / l, ny = ex / l;
        // The normal points to the left of v0 to v1. If the filter accepts the polygon across the
        // edge, the cylinder is placed on that side instead, at (4,-0.6) in the same example.
        if (e->vecino && filtro(e->vecino)) desvio = -desvio;
        x = ax + t * ex + desvio * nx, y = ay + t * ey + desvio * ny;
        const uint32_t rumbo = RumboDe(float(x - dueno->pos[0]), float(y - dueno->pos[1]));
        // Small deviations leave the heading alone. Beyond two degrees the step turns by one
        // degree towards the slide, so a long slide turns the owner gradually.
        if (DifAngulo(rumbo, dueno->angulo) > kDosGrados)
            paso->angulo += int32_t(rumbo - paso->angulo) < 0 ? 0u - kUnGrado : kUnGrado;
    } else {
        // Past an end of the edge the cylinder rounds that corner, pushed straight away from it.
        // With the corner at (0,0), a position of (-0.3,0.4) and a radius of 0.5, it lands at
        // (-0.36,0.48).
        const double fx = t <= 0 ? ax : ax + ex, fy = t <= 0 ? ay : ay + ey;
        const double dx = paso->pos[0] - fx, dy = paso->pos[1] - fy;
        const double d = std::sqrt(dx * dx + dy * dy);
        // Exactly on the corner there is no direction to push in.
        if (!(d > 0)) return false;
        x = fx + dx / d * desvio, y = fy + dy / d * desvio;
    }
    paso->pos[0] = float(x), paso->pos[1] = float(y);
    paso->poligono = s->FindPoligonoDesde2D(dueno->pos[0], dueno->pos[1], paso->pos[0], paso->pos[1], dueno->poligono);
    return paso->poligono && TestPasoMapa(paso);
}

namespace {

// The slide around the one blocked corner; the candidate heading, position and polygon.
bool DeslizaEsquina(Motor& m, const Contexto& c, PasoMotor& paso, const PoligonoAristas& contorno, Poligono* volumen,
                    int32_t esquina, PoligonoSuelo* hacia, uint32_t& angulo, float (&pos)[3], PoligonoSuelo*& pol) {
    const VerticeArista& v = contorno.GetVertices()[esquina];
    // The circle has the step's position as centre and passes through the blocked corner. It is
    // the path the corner follows when the outline turns in place, so its cuts with floor edges
    // give the possible headings.
    const float r = std::hypot(v.x - paso.pos[0], v.y - paso.pos[1]);
    const uint32_t rumbo = RumboDe(v.x - paso.pos[0], v.y - paso.pos[1]);
    std::vector<PuntoContacto> contactos;
    if (hacia) {
        const float r2 = r * r;
        // First looks for a floor vertex almost on the circle, within 0.16 in squared distance,
        // whose edge leads to walkable floor and which can be reached. The first one found ends
        // the search.
        for (int32_t k = 0; k < hacia->numAristas && contactos.empty(); k++) {
            AristaPoligono* e = &hacia->aristas[k];
            const float dx = e->v0->x - paso.pos[0], dy = e->v0->y - paso.pos[1];
            if (std::fabs(dx * dx + dy * dy - r2) > 0.16f || !e->vecino || !m.IsPoligonoTransitable(e->vecino))
                continue;
            const float q[3] = {e->v0->x, e->v0->y, paso.pos[2]};
            if (!c.Alcanza(paso.pos, q, paso.poligono)) continue;
            PuntoContacto k0;
            k0.x = e->v0->x, k0.y = e->v0->y, k0.arista = e;
            contactos.push_back(k0);
        }
        if (contactos.empty()) {
            std::vector<PoligonoSuelo*> objetos;
            c.sector->RecogeObjetosObstaculo(paso.pos[0], paso.pos[1], r, paso.poligono, objetos);
            for (PoligonoSuelo* o : objetos) {
                if (!c.Acepta(o)) continue;
                for (int32_t k = 0; k < o->numAristas; k++)
                    if ((o->aristas[k].h0 + o->aristas[k].h1) * 0.5f < paso.pos[2] + 30)
                        CortesAristaCirculo(paso.pos, &o->aristas[k], r, contactos);
            }
        }
    } else {
        std::vector<PoligonoSuelo*> debajo;
        Poligono::RecogePoligonos(contorno, paso.poligono, debajo);
        // Edges carrying the sector's current mark are skipped below, so a new mark must be drawn
        // before the loop or edges from an earlier search could be missed.
        c.sector->NuevaMarcaAristas();
        for (PoligonoSuelo* q : debajo) {
            if (!c.Acepta(q)) continue;
            for (int32_t k = 0; k < q->numAristas; k++) {
                AristaPoligono* e = &q->aristas[k];
                if (e->vecino || e->marca == c.sector->marcaAristas) continue;
                e->marca = c.sector->marcaAristas;
                CortesAristaCirculo(paso.pos, e, r, contactos);
            }
        }
    }
    OrdenaPorAngulo(contactos, rumbo, paso);
    uint32_t ultimo = 0;
    bool probado = false;
    for (const PuntoContacto& k : contactos) {
        const bool positivo = int32_t(k.angulo - paso.angulo) >= 0;
        // The volume decides for each corner which way it may be dragged, so a contact that needs
        // a forbidden turn is passed over.
        if (positivo ? !volumen->PuedeArrastrarSentido(esquina) : !volumen->PuedeArrastrar(esquina)) continue;
        ultimo = k.angulo;
        probado = true;
        const double ex = double(k.arista->v1->x) - k.arista->v0->x, ey = double(k.arista->v1->y) - k.arista->v0->y;
        const double l = std::sqrt(ex * ex + ey * ey);
        if (!(l > 0)) continue;
        double d = 0.4;
        if (k.arista->vecino && !c.Acepta(k.arista->vecino)) d = -d;
        const float nx = float(-ey / l * d), ny = float(ex / l * d);
        float candidato[3] = {paso.pos[0] + nx, paso.pos[1] + ny, paso.pos[2]};
        PoligonoSuelo* cp =
            c.sector->FindPoligonoDesde2D(paso.pos[0], paso.pos[1], candidato[0], candidato[1], paso.poligono);
        if (!cp) continue;
        const float kx = k.x + nx, ky = k.y + ny;
        const float destino[3] = {kx, ky, k.arista->poligono->GetAlturaEn(kx, ky)};
        // The shifted centre must see the shifted contact point, otherwise the volume would be
        // tried on the far side of something that blocks it.
        if (!c.sector->TestSegmentoFiltro(candidato, destino, cp, m.limiteAltura1, m.limiteAltura2, c.filtro, c.b))
            continue;
        if (m.TestVolumenMapa(volumen, candidato, cp, k.angulo)) {
            angulo = k.angulo;
            pos[0] = candidato[0], pos[1] = candidato[1], pos[2] = candidato[2];
            pol = cp;
            return true;
        }
        // The first contact to get this far is the only one tried with the whole volume. If it
        // does not fit, the search moves on to the outline's crossings.
        break;
    }
    // The two crossings of the outline with the floor's edges.
    std::vector<CorteArista> cortes;
    if (!BuscaCorteContorno(c, paso, contorno, cortes, 2)) return false;
    uint32_t giro = 0;
    // Both outline edges are stopped by one floor edge, so the blocked corner pokes through it.
    // The smallest turn that puts the corner back on that edge is used.
    if (cortes[0].arista == cortes[1].arista) {
        std::vector<PuntoContacto> puntos;
        CortesAristaCirculo(paso.pos, cortes[0].arista, r, puntos);
        if (puntos.empty()) return false;
        OrdenaPorAngulo(puntos, rumbo, paso);
        giro = puntos[0].angulo - paso.angulo;
    } else {
        const uint32_t base = (probado ? ultimo : 0u) - rumbo;
        bool hay = false;
        for (const CorteArista& k : cortes) {
            const VerticeArista& a = contorno.GetVertices()[k.esquina1];
            const VerticeArista& b = contorno.GetVertices()[k.esquina2];
            const float pa[2] = {a.x, a.y}, pb[2] = {b.x, b.y};
            const float vv[2] = {k.arista->v0->x, k.arista->v0->y};
            float corte[2] = {};
            bool hayPunto = false;
            if (!CortaSegmento(paso.pos, vv, pa, pb, corte, hayPunto) || !hayPunto) continue;
            const uint32_t g = GiroCorte(paso.pos, vv, corte);
            const bool mas = int32_t(base) < 0 ? int32_t(g) < int32_t(base) : int32_t(g) > int32_t(base);
            if (mas) giro = g, hay = true;
        }
        if (!hay) return false;
    }
    angulo = paso.angulo + giro;
    // This fallback only turns the volume and leaves its position and polygon as they were.
    pos[0] = paso.pos[0], pos[1] = paso.pos[1], pos[2] = paso.pos[2];
    pol = paso.poligono;
    return m.TestVolumenMapa(volumen, paso.pos, paso.poligono, angulo);
}

} // namespace

// Sorts the cases by how many outline corners cannot be reached from the step's position. None may
// need a turn, one is handled by DeslizaEsquina, and two or more refuse the step. The step is
// written only at the end, so a refusal leaves it unchanged.
bool Motor::DeslizaContorno(PasoMotor* paso, VolColision* volumen) {
    Sector* s = dueno && dueno->poligono ? dueno->poligono->GetSector() : nullptr;
    if (!paso || !volumen || volumen->GetTipo() != VolColision::kPoligono || !s || !paso->poligono) return false;
    auto* pv = static_cast<Poligono*>(volumen);
    const Contexto c{*this, dueno, s, filtroPoligono ? filtroPoligono : Transitable};
    PoligonoAristas contorno;
    pv->TransformaContorno(contorno, paso->pos, paso->angulo);
    int32_t bloqueadas = 0, esquina = -1;
    PoligonoSuelo* hacia = nullptr;
    for (int32_t i = 0; i < contorno.GetNumVertices(); i++) {
        const float q[3] = {contorno.GetVertices()[i].x, contorno.GetVertices()[i].y, paso->pos[2]};
        if (c.Alcanza(paso->pos, q, paso->poligono)) continue;
        bloqueadas++;
        // Overwritten by each blocked corner, but read only when there is exactly one, so it then
        // names that corner.
        esquina = i;
        hacia = s->FindPoligonoDesde2D(paso->pos[0], paso->pos[1], q[0], q[1], paso->poligono);
    }
    // Starts from the owner's present heading. If no corner is blocked and the volume fits that
    // way, the step keeps its position but gives up its own turn.
    uint32_t angulo = dueno->angulo;
    float pos[3] = {paso->pos[0], paso->pos[1], paso->pos[2]};
    PoligonoSuelo* pol = paso->poligono;
    if (bloqueadas == 0) {
        if (!TestVolumenMapa(volumen, paso->pos, paso->poligono, dueno->angulo)) {
            std::vector<CorteArista> cortes;
            if (!BuscaCorteContorno(c, *paso, contorno, cortes, 1)) return false;
            const VerticeArista& a = contorno.GetVertices()[cortes[0].esquina1];
            const VerticeArista& b = contorno.GetVertices()[cortes[0].esquina2];
            const float pa[2] = {a.x, a.y}, pb[2] = {b.x, b.y};
            const float v[2] = {cortes[0].arista->v0->x, cortes[0].arista->v0->y};
            float corte[2] = {};
            bool hayPunto = false;
            if (!CortaSegmento(paso->pos, v, pa, pb, corte, hayPunto) || !hayPunto) return false;
            angulo = paso->angulo + GiroCorte(paso->pos, v, corte);
            if (!TestVolumenMapa(volumen, paso->pos, paso->poligono, angulo)) return false;
        }
    } else if (bloqueadas == 1) {
        if (!DeslizaEsquina(*this, c, *paso, contorno, pv, esquina, hacia, angulo, pos, pol)) return false;
    } else {
        return false;
    }
    // Whatever the slide found, it may not turn the owner by more than ten degrees in one step.
    if (!pol || DifAngulo(angulo, dueno->angulo) > kDiezGrados) return false;
    paso->angulo = angulo;
    paso->pos[0] = pos[0], paso->pos[1] = pos[1];
    paso->pos[2] = pol->GetAlturaEn(pos[0], pos[1]);
    paso->poligono = pol;
    return true;
}

// Applies at most one turn per call, for the first obstacle that passes all the tests, and leaves
// the step alone if none does. Only polygon volumes are handled. rumbo may be null.
void Motor::DesviaObstaculos(PasoMotor* paso, uint32_t direccion, uint32_t* rumbo) {
    Sector* s = paso && paso->poligono ? paso->poligono->GetSector() : nullptr;
    if (!s || !dueno || !dueno->volumen || dueno->volumen->GetTipo() != VolColision::kPoligono) return;
    auto* pv = static_cast<Poligono*>(dueno->volumen);
    PoligonoAristas contorno;
    pv->TransformaContorno(contorno, paso->pos, paso->angulo);
    const int32_t n = contorno.GetNumVertices();
    std::vector<ObstaculoSector> obstaculos;
    s->RecogeObstaculos(paso->pos[0], paso->pos[1], 200, obstaculos);
    for (const ObstaculoSector& o : obstaculos) {
        // Skips an obstacle edge that lies wholly below the step's height.
        if (o.a[2] < paso->pos[2] && o.b[2] < paso->pos[2]) continue;
        // The only outline corner on the negative side of A->B, whose two edges both cross A-B.
        int32_t esquina = -1, lado = 0;
        const double bx = double(o.b[0]) - o.a[0], by = double(o.b[1]) - o.a[1];
        for (int32_t i = 0; i < n; i++) {
            const VerticeArista& q = contorno.GetVertices()[i];
            // The cross product is negative to the right of A->B. With A (0,0), B (10,0) and a
            // corner at (4,-1) it is -10, so that corner counts.
            if (bx * (q.y - o.a[1]) - by * (q.x - o.a[0]) < 0) esquina = i, lado++;
        }
        if (lado != 1) continue;
        auto cruza = [&](int32_t i, int32_t j) {
            const VerticeArista& p = contorno.GetVertices()[i];
            const VerticeArista& q = contorno.GetVertices()[j];
            const double d1 = bx * (p.y - o.a[1]) - by * (p.x - o.a[0]);
            const double d2 = bx * (q.y - o.a[1]) - by * (q.x - o.a[0]);
            const double qx = double(q.x) - p.x, qy = double(q.y) - p.y;
            const double d3 = qx * (o.a[1] - p.y) - qy * (o.a[0] - p.x);
            const double d4 = qx * (o.b[1] - p.y) - qy * (o.b[0] - p.x);
            // Two segments cross when each one's ends lie on opposite sides of the other.
            return (d1 < 0) != (d2 < 0) && (d3 < 0) != (d4 < 0);
        };
        // Adding n before the modulo keeps the index of the previous corner from going negative:
        // for corner 0 of 4 it gives 3.
        if (!cruza((esquina + n - 1) % n, esquina) || !cruza(esquina, (esquina + 1) % n)) continue;
        uint32_t desde, hasta;
        if (pv->PuedeArrastrar(esquina)) {
            desde = RumboDe(o.a[0] - o.b[0], o.a[1] - o.b[1]);
            hasta = desde + kSetentaYCincoGrados;
        } else {
            hasta = RumboDe(o.b[0] - o.a[0], o.b[1] - o.a[1]);
            desde = hasta - kSetentaYCincoGrados;
        }
        // Tests the 75 degree window with wrapping arithmetic, so it also works across zero. From
        // 350 to 65 degrees, a direction of 10 is 20 past the start and passes; 340 is 350 past it
        // and is skipped.
        if (direccion - desde > hasta - desde) continue;
        const VerticeArista& v = contorno.GetVertices()[esquina];
        const double r2 =
            double(v.x - paso->pos[0]) * (v.x - paso->pos[0]) + double(v.y - paso->pos[1]) * (v.y - paso->pos[1]);
        const double ax = o.a[0] - paso->pos[0], ay = o.a[1] - paso->pos[1];
        const double qa = bx * bx + by * by, qb = 2 * (ax * bx + ay * by), qc = ax * ax + ay * ay - r2;
        const double disc = qb * qb - 4 * qa * qc;
        // Must come before the square roots below, which need disc to be non-negative, and the
        // divisions, which need qa above zero.
        if (!(qa > 0) || disc < 0) continue;
        const uint32_t rumboEsquina = RumboDe(v.x - paso->pos[0], v.y - paso->pos[1]);
        uint32_t giros[2] = {};
        int32_t num = 0;
        for (double t : {(-qb - std::sqrt(disc)) / (2 * qa), (-qb + std::sqrt(disc)) / (2 * qa)}) {
            if (t < 0 || t > 1) continue;
            const float x = float(o.a[0] + t * bx), y = float(o.a[1] + t * by);
            // The turn that carries the outline corner onto the obstacle's line, the reverse of
            // GiroCorte, which brings the cut to the vertex.
            giros[num++] = RumboDe(x - paso->pos[0], y - paso->pos[1]) - rumboEsquina;
        }
        if (num == 0) continue;
        uint32_t giro = giros[0];
        if (num == 2 && DifAngulo(giros[1], 0) < DifAngulo(giros[0], 0)) giro = giros[1];
        // If even the smaller turn exceeds thirty degrees, this obstacle is dropped and the next
        // one is tried.
        if (DifAngulo(giro, 0) > kTreintaGrados) continue;
        // One more degree in the same sense takes the corner past the line. A turn of -5 degrees
        // becomes -6.
        paso->angulo += giro + (Signo(giro) < 0 ? 0u - kUnGrado : kUnGrado);
        if (rumbo) *rumbo = paso->angulo;
        return;
    }
}
