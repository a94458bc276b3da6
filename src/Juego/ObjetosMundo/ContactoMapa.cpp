// The facing region of a viewer and the test of a point against it.
#include "Juego/ObjetosMundo/ContactoMapa.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/GeometriaPlano.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/VolumenesMapa.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A full turn is 2^32 units, so sums and differences of uint32_t angles wrap round by themselves.
constexpr double kRadianesPorUnidad = 6.283185307179586 / 4294967296.0;

// The unit vector a quarter turn left of the angle: angle 0 looks along (1, 0) and gives (0, 1).
void Normal(uint32_t angulo, float n[2]) {
    double a = double(angulo) * kRadianesPorUnidad;
    n[0] = float(-std::sin(a)), n[1] = float(std::cos(a));
}

// Signed distance of q from the line through o with unit normal n: positive on the left, negative
// on the right.
float Producto(const float q[], const float o[], const float n[2]) {
    return (q[0] - o[0]) * n[0] + (q[1] - o[1]) * n[1];
}

} // namespace

void ContactoMapa::Calcula(const float v[3], uint32_t h, RegionFrontal& r) {
    Normal(h + kVeinteGrados, r.normales[0]);
    Normal(h - kVeinteGrados, r.normales[1]);
    Normal(h + kSesentaGrados, r.normales[2]);
    Normal(h - kSesentaGrados, r.normales[3]);
    const uint32_t lados[2] = {h + kSesentaGrados, h - kSesentaGrados};
    for (int i = 0; i < 2; i++) {
        double a = double(lados[i]) * kRadianesPorUnidad;
        // With v at the origin and heading 0 the anchors are about (10, 17.3) and (10, -17.3).
        r.anclas[i][0] = v[0] + float(20 * std::cos(a));
        r.anclas[i][1] = v[1] + float(20 * std::sin(a));
    }
}

// A point must be right of both left-hand lines and left of both right-hand ones. With heading 0,
// at 100 units ahead the 20-degree lines limit the half width to about 50, where the 60-degree
// ones alone would allow 173.
bool ContactoMapa::TestLado(const float v[3], const float q[3], const RegionFrontal& r) {
    return Producto(q, r.anclas[0], r.normales[0]) <= 0 && Producto(q, r.anclas[1], r.normales[1]) >= 0 &&
           Producto(q, v, r.normales[2]) <= 0 && Producto(q, v, r.normales[3]) >= 0;
}

bool ContactoMapa::IsAlturaCercana(const Bicho* visor, const Bicho* b) {
    return visor && b && std::fabs(visor->pos[2] - b->pos[2]) <= 10;
}

bool ContactoMapa::IsAlturaCercana(float altura, const Bicho* b) { return b && std::fabs(altura - b->pos[2]) <= 10; }

namespace {

// The point of the line where a character would stand: the foot, kept 12 units from the ends
// of a line longer than 24, or the middle of a shorter one.
float PuntoEnLinea(const float v[], const float p[], const float q[], const float u[2], float f[2]) {
    float t = 0;
    ProyectaPuntoEnSegmento(v, p, q, 0, f, &t);
    // The distances compared here are squared: 576 is 24 squared and 144 is 12 squared.
    if (DistPuntoRectaNormal(p, q) > 576) {
        if (DistPuntoRectaNormal(f, p) < 144)
            f[0] = p[0] + 12 * u[0], f[1] = p[1] + 12 * u[1];
        else if (DistPuntoRectaNormal(f, q) < 144)
            f[0] = q[0] - 12 * u[0], f[1] = q[1] - 12 * u[1];
    } else {
        // A short line has no room for both margins, so the middle serves, and t is set to match
        // it.
        f[0] = (p[0] + q[0]) * 0.5f, f[1] = (p[1] + q[1]) * 0.5f, t = 0.5f;
    }
    return t;
}

void Unitario(const float p[], const float q[], float u[2]) {
    const float dx = q[0] - p[0], dy = q[1] - p[1];
    const float l = std::sqrt(dx * dx + dy * dy);
    // Coincident points give a zero vector instead of a division by zero; CalculaPuntoDelante
    // relies on this to refuse an empty direction.
    u[0] = l > 0 ? dx / l : 0, u[1] = l > 0 ? dy / l : 0;
}

bool LineaDeValla(const Bicho* b, LineaContacto& l) {
    LineaValla v;
    // Only the ends and the polygon are filled in. A fresh LineaContacto therefore keeps both
    // sides usable and no normal for a fence.
    if (!b || b->tipo != TPB_VALLA || !Valla::leeLinea || !Valla::leeLinea(b, v)) return false;
    std::memcpy(l.p, v.p1, sizeof l.p);
    std::memcpy(l.q, v.p2, sizeof l.q);
    l.poligono = b->poligono;
    return true;
}

} // namespace

bool (*ContactoMapa::leeLinea)(const Bicho*, LineaContacto&) = LineaDeValla;

bool ContactoMapa::TestSegmento(const float v[3], const float p[3], const float q[3], float r, const RegionFrontal& g) {
    float mejor = std::numeric_limits<float>::max();
    bool cruce = false;
    float c[2];
    // Reads the crossing left in c and keeps the smallest squared distance from the viewer.
    auto toma = [&](bool hay) {
        if (!hay) return;
        cruce = true;
        mejor = std::min(mejor, DistPuntoRectaNormal(c, v));
    };
    for (int i = 0; i < 2; i++) {
        // Each side of the region has two parts: the stretch from the viewer to the anchor, then
        // the ray that goes on from the anchor.
        toma(IntersectaSegmentos(p, q, v, g.anclas[i], c));
        // The edge line's direction from its left normal (-sin, cos).
        const float dir[2] = {g.normales[i][1], -g.normales[i][0]};
        toma(IntersectaSegmentoSemirrecta(p, q, g.anclas[i], dir, c));
    }
    const bool dentroP = TestLado(v, p, g), dentroQ = TestLado(v, q, g);
    if (cruce) {
        if (mejor <= r * r) return true;
        // The nearest crossing is too far, but an end inside the region may still be closer than
        // it.
        return (dentroP && DistPuntoRectaNormal(p, v) < r * r) || (dentroQ && DistPuntoRectaNormal(q, v) < r * r);
    }
    // Without a crossing the segment lies wholly inside or wholly outside, so the ends settle
    // which.
    if (!dentroP && !dentroQ) return false;
    return DistPuntoPoligonal(p, q, v) < r;
}

bool ContactoMapa::TestBicho(const float v[3], const Bicho* b, float alcance, const RegionFrontal& g) {
    LineaContacto l;
    return leeLinea && leeLinea(b, l) && TestSegmento(v, l.p, l.q, alcance, g);
}

bool ContactoMapa::TestPunto(const float v[3], const DescFachada* f, float alcance, const RegionFrontal& g) {
    // A base line needs two points.
    if (!f || f->GetNumPuntos() < 2) return false;
    float p[3], q[3];
    f->GetBase3D(p, q);
    return TestSegmento(v, p, q, alcance, g);
}

bool ContactoMapa::CalculaPuntoDelante(const float o[3], PoligonoSuelo* inicio, const float dir[2], float d,
                                       float out[3], PoligonoSuelo** poligono) {
    float u[2];
    const float cero[2] = {0, 0};
    Unitario(cero, dir, u);
    if (!inicio || !inicio->GetSector() || (u[0] == 0 && u[1] == 0)) return false;
    float t[3] = {o[0] + d * u[0], o[1] + d * u[1], o[2]};
    PoligonoSuelo* p = inicio->GetSector()->FindPoligonoDesde(o, t, inicio);
    // A bounded walk: a map whose polygons never lead to a walkable one gives up.
    for (int paso = 0; p && paso < 256; paso++) {
        if (p->IsTransitable()) {
            // Only a point reached by crossing an edge is moved: it lies on the border of p, and
            // is drawn inwards. At step 0 the point is the exact one d units away.
            if (paso > 0) p->AcercaPuntoAlCentro(t[0], t[1]);
            out[0] = t[0], out[1] = t[1], out[2] = p->GetAlturaEn(t[0], t[1]);
            *poligono = p;
            return true;
        }
        AristaPoligono* salida = nullptr;
        // As u has length 1, s is the distance still to go along it to the exit edge.
        const float s = p->FindAristaSalida(t[0], t[1], u[0], u[1], &salida);
        if (s == kSinCorte || !salida) return false;
        t[0] += s * u[0], t[1] += s * u[1];
        // An edge without a neighbour makes p null and ends the walk with false.
        p = salida->vecino;
    }
    return false;
}

bool ContactoMapa::CalculaBicho(const float v[3], float d, const Bicho* b, ResultadoContacto& r) {
    LineaContacto l;
    if (!leeLinea || !leeLinea(b, l)) return false;
    r.objeto = b;
    float u[2], f[3];
    Unitario(l.p, l.q, u);
    PuntoEnLinea(v, l.p, l.q, u, f);
    // Three units above the higher end.
    f[2] = std::max(l.p[2], l.q[2]) + 3;
    PoligonoSuelo* pf = l.poligono && l.poligono->GetSector()
                            ? l.poligono->GetSector()->FindPoligonoDesde(l.p, f, l.poligono)
                            : nullptr;
    // A null polygon tells the caller that this side gave no standing point; CalculaObjeto skips
    // such a side.
    r.poligono1 = r.poligono2 = nullptr;
    const float der[2] = {u[1], -u[0]}, izq[2] = {-u[1], u[0]};
    if (l.ladoDerecho) CalculaPuntoDelante(f, pf, der, d, r.punto1, &r.poligono1);
    if (l.ladoIzquierdo) CalculaPuntoDelante(f, pf, izq, d, r.punto2, &r.poligono2);
    r.flagLado = 0;
    r.puntoSuperior = 0;
    if (l.tieneNormal) {
        // The cross product is positive when the normal points left of the line. A line along (1,
        // 0) with normal (0, 1) gives 1, so flagLado is 1 and CalculaObjeto takes punto1, the
        // right-hand side.
        if (u[0] * l.normal[1] - u[1] * l.normal[0] >= 0)
            r.flagLado = 1;
        else
            r.puntoSuperior = 1;
    }
    return true;
}

bool ContactoMapa::CalculaObjeto(const float v[3], float d, const DescFachada* f, ResultadoContacto& r) {
    if (!f || f->GetNumPuntos() < 2) return false;
    r.objeto = f;
    float p[3], q[3], u[2], pie[3];
    f->GetBase3D(p, q);
    Unitario(p, q, u);
    const float t = PuntoEnLinea(v, p, q, u, pie);
    r.puntoSuperior = 0;
    Sector* s = g_Mundo ? g_Mundo->GetSector(uint32_t(f->GetEscenario())) : nullptr;
    if (!(f->flags & FACHADA_BASE_INACCESIBLE) && s) {
        pie[2] = f->GetAlturaBase(t);
        float cima[3];
        f->ProyectaPunto(pie, cima, true);
        // Lifted one unit for the polygon search only; the stored height is the polygon's own.
        cima[2] += 1;
        if (PoligonoSuelo* pc = s->FindPoligonoZ(cima[0], cima[1], cima[2])) {
            r.puntoSuperior = 1;
            r.punto[0] = cima[0], r.punto[1] = cima[1], r.punto[2] = pc->GetAlturaEn(cima[0], cima[1]);
            r.poligono = pc;
        }
    }
    // The nearest usable side of the facade's fences.
    float mejor = std::numeric_limits<float>::max();
    r.encontrado = 0;
    for (int32_t i = 0; i < f->GetNumElementos(); i++) {
        const ElementoSobreFachada& e = f->GetElementoN(i);
        if (e.tipo != ELEMENTO_VALLA || !e.valla) continue;
        // A new result for each fence, so that nothing is carried over from the one before.
        ResultadoContacto rb;
        if (!CalculaBicho(v, d, e.valla, rb)) continue;
        const float* lado = rb.flagLado ? rb.punto1 : rb.punto2;
        PoligonoSuelo* pl = rb.flagLado ? rb.poligono1 : rb.poligono2;
        if (!pl) continue;
        // Squared distance in three dimensions, so a side on another level counts as farther.
        const float dz = lado[2] - v[2], d2 = DistPuntoRectaNormal(lado, v) + dz * dz;
        if (d2 >= mejor) continue;
        mejor = d2;
        r.encontrado = 1;
        // The nearest fence side replaces the point and polygon stored for the top, while
        // puntoSuperior stays as it was.
        std::memcpy(r.punto, lado, sizeof r.punto);
        r.poligono = pl;
    }
    if (r.encontrado) r.puntoLateral = 1;
    // True says only that the facade could be examined; puntoSuperior and encontrado tell whether
    // a standing point was found.
    return true;
}
