// Distances between placed volumes, segments blocked by volumes, separation vectors and the
// corner targets of walking around a polygon obstacle.
#include "utils/CruceSegmentos.h"
#include "Juego/Geometria/GeometriaSegmentos.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/Poligono.h"

#include <cmath>

namespace {

// Measures gaps between placed volumes, tests segments against them and finds ways out of and
// around them. A position is the foot of a volume, which reaches up by its altura, and the
// distances returned are squared. Polygons are taken from GetContornoMundo at their position and
// angle; the signs of the cross products rely on the interior lying to the right of each edge from
// one vertex to the next. RodeaContorno chooses a way round, EsquinaContorno takes a given corner,
// and both leave the target to ObjetivoEsquina.
constexpr float kFloatMax = 3.4028235e38f;

float DistanciaH(const float a[3], const float b[3]) {
    float dx = a[0] - b[0], dy = a[1] - b[1];
    return std::sqrt(dx * dx + dy * dy);
}

// The vertical part of the distances, g the horizontal gap.
float ConAltura(float g, VolColision* a, const float pa[3], VolColision* b, const float pb[3]) {
    float g2 = g * g;
    float techoA = pa[2] + a->altura, techoB = pb[2] + b->altura;
    // Spans that overlap or touch add nothing; otherwise the gap from one's top to the other's
    // foot is squared in. With a from 0 to 10 and b standing at 14, the gap of 4 adds 16.
    if (techoA >= pb[2]) {
        if (techoB >= pa[2]) return g2;
        return g2 + (pa[2] - techoB) * (pa[2] - techoB);
    }
    return (pb[2] - techoA) * (pb[2] - techoA) + g2;
}

// a / b, or 0 when the division would overflow or b is 0.
float Cociente(float a, float b) {
    if (b == 0 || std::fabs(a) >= std::fabs(b) * kFloatMax) return 0;
    return a / b;
}

bool AlturaDentro(float z, const float pos[3], float altura) { return pos[2] <= z && z <= pos[2] + altura; }

} // namespace

// Both must be cylinders, as the casts are unchecked. Centres 50 apart with radii 10 and 15 leave
// a gap of 25, so 625 when the heights overlap; overlapping circles count as a gap of 0.
float VolColision::DistanciaEntreCilindros2(VolColision* a, const float pa[3], VolColision* b, const float pb[3]) {
    float g = DistanciaH(pa, pb) - static_cast<ColisionCilindro*>(a)->radio - static_cast<ColisionCilindro*>(b)->radio;
    return ConAltura(g > 0 ? g : 0, a, pa, b, pb);
}

float VolColision::DistanciaCilindroPunto2(VolColision* a, const float pa[3], VolColision* b, const float pb[3]) {
    float g = DistanciaH(pa, pb) - static_cast<ColisionCilindro*>(a)->radio;
    return ConAltura(g > 0 ? g : 0, a, pa, b, pb);
}

// Here a must be a cylinder and b a Poligono. A centre inside the outline leaves mejor at 0, so
// only the heights count.
float VolColision::DistanciaPoligono2(VolColision* a, const float pa[3], VolColision* b, const float pb[3],
                                      uint32_t angB) {
    const PoligonoAristas& c = static_cast<Poligono*>(b)->GetContornoMundo(pb, angB);
    float mejor = 0;
    if (!c.IsInside(pa[0], pa[1])) {
        int32_t n = c.GetNumVertices();
        const VerticeArista* v = c.GetVertices();
        // dist is the signed distance to the edge's line, positive outside, and f tells where the
        // perpendicular falls, 0 at s and 1 at e. For s (0, 0), e (10, 0) and a centre at (4, 3),
        // dist is 3 and f is 0.4.
        auto mide = [&](const VerticeArista& s, const VerticeArista& e, float& dist, float& f) {
            float ex = e.x - s.x, ey = e.y - s.y, px = pa[0] - s.x, py = pa[1] - s.y;
            float l2 = ex * ex + ey * ey;
            dist = Cociente(ex * py - ey * px, std::sqrt(l2));
            f = Cociente(px * ex + py * ey, l2);
        };
        mejor = 100000000.0f;
        if (n > 0) {
            float eAnt, fAnt;
            mide(v[n - 1], v[0], eAnt, fAnt);
            if (eAnt >= 0) mejor = eAnt;
            for (int32_t i = 0; i + 1 < n; i++) {
                float e, f;
                mide(v[i], v[i + 1], e, f);
                if (e >= 0) {
                    if (fAnt < 1 || f > 0) {
                        if (f >= 0 && f <= 1 && e < mejor) mejor = e;
                    } else if (eAnt > 0) {
                        // The centre lies past the end of the previous edge and before the start
                        // of this one, so on a convex outline their shared corner is the nearest
                        // point and the search can stop.
                        const float vi[3] = {v[i].x, v[i].y, 0};
                        mejor = DistanciaH(pa, vi);
                        break;
                    }
                }
                eAnt = e, fAnt = f;
            }
        }
    }
    float g = mejor - static_cast<ColisionCilindro*>(a)->radio;
    return ConAltura(g > 0 ? g : 0, a, pa, b, pb);
}

// The crossings are found in plan as fractions t of the way from o to e, and z(t) then tells
// whether the segment is within the volume's height there. Other kinds of volume do not block.
bool VolColision::BloqueaSegmento(const float o[3], const float e[3], VolColision* v, const float pos[3],
                                  uint32_t ang) {
    if (!v || !v->valido) return false;
    auto z = [&](float t) { return o[2] + t * (e[2] - o[2]); };
    float d[2] = {e[0] - o[0], e[1] - o[1]};
    if (v->tipo == kCilindro) {
        float r = static_cast<ColisionCilindro*>(v)->radio;
        float l = d[0] * d[0] + d[1] * d[1];
        // With no horizontal length the divisions by l below would fail, so the start point alone
        // decides.
        if (r >= l * kFloatMax) {
            float ox = o[0] - pos[0], oy = o[1] - pos[1];
            if (ox * ox + oy * oy >= r * r) return false;
            return AlturaDentro(z(0), pos, v->altura);
        }
        float ox = o[0] - pos[0], oy = o[1] - pos[1];
        float b = d[0] * ox + d[1] * oy;
        // k is the discriminant of the circle's quadratic in t, divided by l; at 0 or less the
        // line misses or only touches. For a start 10 left of the centre, d = (20, 0) and r = 5, k
        // is 25 and the crossings are at 0.25 and 0.75.
        float k = b * b / l + (r * r - (ox * ox + oy * oy));
        if (!(k > 0)) return false;
        float raiz = std::sqrt(k / l);
        float t0 = -b / l - raiz, t1 = -b / l + raiz;
        return AlturaDentro(z(t0), pos, v->altura) || AlturaDentro(z(t1), pos, v->altura);
    }
    if (v->tipo != kPoligono) return false;
    const PoligonoAristas& c = static_cast<Poligono*>(v)->GetContornoMundo(pos, ang);
    int32_t n = c.GetNumVertices();
    const VerticeArista* vs = c.GetVertices();
    Vertice2D p0{o[0], o[1]}, p1{e[0], e[1]};
    bool hay[2] = {false, false};
    float tc[2] = {0, 0};
    for (int32_t i = 0; i < n && !(hay[0] && hay[1]); i++) {
        const VerticeArista& ant = vs[i == 0 ? n - 1 : i - 1];
        float s = 0;
        if (!CruzaSegmentos(p0, p1, {ant.x, ant.y}, {vs[i].x, vs[i].y}, &s)) continue;
        // The sign sorts crossings into two slots and the first in each is kept, so a second hit
        // with the same sign is dropped.
        int lado = d[0] * ant.a + d[1] * ant.b > 0 ? 0 : 1;
        if (!hay[lado]) hay[lado] = true, tc[lado] = s;
    }
    for (int k = 0; k < 2; k++)
        if (hay[k] && AlturaDentro(z(tc[k]), pos, v->altura)) return true;
    return false;
}

void VolColision::VectorSeparacion(float out[2], const float p[2], float a, VolColision* v, const float pos[3],
                                   uint32_t ang, float b) {
    if (!v || !v->valido) return;
    if (v->tipo == kPoligono) {
        Poligono::VectorSeparacion(out, p, a, static_cast<Poligono*>(v), pos, ang, b);
        return;
    }
    if (v->tipo != kCilindro) return;
    float r = static_cast<ColisionCilindro*>(v)->radio;
    float vx = pos[0] - p[0], vy = pos[1] - p[1];
    float f = vx * vx + vy * vy;
    // The squared distance against the squared radius: every point of the circle is pushed.
    if (std::fabs(f) > 1.0000001e-6f && f <= r * r) {
        float l = std::sqrt(f);
        out[0] = r * vx / l, out[1] = r * vy / l;
    } else {
        out[0] = out[1] = 0;
    }
}

// The vector takes p out through the nearest edge to a + b beyond it: with p 3 inside and a + b of
// 10, its length is 13. A point outside gets 0, 0.
void Poligono::VectorSeparacion(float out[2], const float p[2], float a, Poligono* v, const float pos[3], uint32_t ang,
                                float b) {
    out[0] = out[1] = 0;
    const PoligonoAristas& c = v->GetContornoMundo(pos, ang);
    if (!c.IsInside(p[0], p[1])) return;
    int32_t n = c.GetNumVertices();
    const VerticeArista* vs = c.GetVertices();
    float mejor = 100000000.0f, mejorT = 0;
    int32_t elegido = -1;
    for (int32_t i = 0; i < n; i++) {
        const VerticeArista& cur = vs[i];
        const VerticeArista& prev = vs[i == 0 ? n - 1 : i - 1];
        float dx = prev.x - cur.x, dy = prev.y - cur.y;
        float l = std::sqrt(dx * dx + dy * dy);
        float px = p[0] - cur.x, py = p[1] - cur.y;
        float dist = (dx * py - dy * px) / l;
        if (!std::isfinite(dist) || dist < 0) dist = 0;
        if (dist < mejor) {
            float t = (px * dx + py * dy) / (l * l);
            mejor = dist, mejorT = std::isfinite(t) ? t : 0, elegido = i;
        }
    }
    if (elegido < 0) return;
    const VerticeArista& cur = vs[elegido];
    const VerticeArista& prev = vs[elegido == 0 ? n - 1 : elegido - 1];
    float dx = prev.x - cur.x, dy = prev.y - cur.y;
    float l = std::sqrt(dx * dx + dy * dy);
    if (!(l > 0)) return;
    float fx = cur.x + mejorT * dx, fy = cur.y + mejorT * dy;
    float nx = dy / l, ny = -dx / l;
    out[0] = fx + (a + b) * nx - p[0];
    out[1] = fy + (a + b) * ny - p[1];
}

namespace {

// Steps 3 to 5 of walking around an obstacle from corner g, c the outline's centre.
void ObjetivoEsquina(PoligonoSuelo* q, float gx, float gy, float cx, float cy, float t[2]) {
    float ux = gx - cx, uy = gy - cy;
    float l = std::sqrt(ux * ux + uy * uy);
    if (l > 0) ux /= l, uy /= l;
    t[0] = gx + ux, t[1] = gy + uy;
    // The first target is one unit out from the corner. If that leaves q, half the distance to the
    // exit is used, so an exit at 0.6 gives 0.3, and a negative answer gives the corner itself.
    if (!q->ContienePunto(t[0], t[1])) {
        float k = q->FindAristaSalida(gx, gy, ux, uy, nullptr);
        if (k < 0) k = 0;
        t[0] = gx + k / 2 * ux, t[1] = gy + k / 2 * uy;
    }
    Ocupante o = q->FindOcupanteEnPunto(t[0], t[1]);
    VolColision* v = o.GetVolumen();
    if (!v) return;
    float pos[3];
    o.GetPosicion(pos);
    float org[2] = {gx, gy}, dir[2] = {t[0] - gx, t[1] - gy}, ts[2] = {0, 0};
    int32_t r = v->tipo == VolColision::kCilindro
                    ? CorteCirculoSegmento(pos, static_cast<ColisionCilindro*>(v)->radio, org, dir, ts)
                    : VolColision::IntersectaRayo(org, dir, v, pos, o.GetAngulo(), ts);
    if (r != 1 && r != 2) return;
    // The nearer of two cuts counts, and halving it stops short of the occupant: a cut at 0.4 of
    // the way puts the target at 0.2.
    float u = r == 2 ? std::fmin(ts[0], ts[1]) : ts[0];
    t[0] = gx + u / 2 * dir[0], t[1] = gy + u / 2 * dir[1];
}

void Centro(const PoligonoAristas& c, float& cx, float& cy) {
    cx = cy = 0;
    int32_t n = c.GetNumVertices();
    for (int32_t i = 0; i < n; i++) cx += c.GetVertices()[i].x, cy += c.GetVertices()[i].y;
    if (n > 0) cx /= float(n), cy /= float(n);
}

} // namespace

// rango holds edge numbers, edge i going from vertex i to i + 1. A way is open only if each vertex
// passed lies in q. With n = 4, desde 0 and hasta 2, forward passes 1 and 2, backward 0 and 3;
// equal values go right round.
bool Poligono::RodeaContorno(PoligonoSuelo* q, Poligono* v, const float pos[3], uint32_t ang, const float o[2],
                             const float m[2], float t[2], RangoContorno& rango) {
    if (!q || !v) return false;
    const PoligonoAristas& c = v->GetContornoMundo(pos, ang);
    int32_t n = c.GetNumVertices();
    if (n == 0 || rango.desde < 0 || rango.hasta < 0) return false;
    const VerticeArista* vs = c.GetVertices();
    auto en = [&](int32_t i) { return q->ContienePunto(vs[i].x, vs[i].y); };
    int32_t desde = rango.desde % n, hasta = rango.hasta % n;
    bool adelante = true, atras = true;
    for (int32_t k = 1; k <= n; k++) {
        int32_t i = (desde + k) % n;
        if (!en(i)) adelante = false;
        if (!adelante || i == hasta) break;
    }
    for (int32_t k = 0; k < n; k++) {
        int32_t i = ((desde - k) % n + n) % n;
        if (k > 0 && i == hasta) break;
        if (!en(i)) {
            atras = false;
            break;
        }
    }
    if (!adelante && !atras) return false;
    float cx, cy;
    Centro(c, cx, cy);
    // With both ways open, a centre to the left of the movement m sends the walker backward,
    // keeping the outline on its left; otherwise it goes forward. With one way open, that one is
    // taken.
    bool haciaAtras = adelante && atras ? m[0] * (cy - o[1]) - m[1] * (cx - o[0]) > 0 : atras;
    rango.sentido = haciaAtras ? 0 : 1;
    int32_t g = haciaAtras ? desde : (desde + 1) % n;
    ObjetivoEsquina(q, vs[g].x, vs[g].y, cx, cy, t);
    return true;
}

// Unlike RodeaContorno, this does not ask whether the corner lies in q. With n = 4, i = 3 and
// siguiente, the corner wraps to vertex 0.
bool Poligono::EsquinaContorno(PoligonoSuelo* q, Poligono* v, const float pos[3], uint32_t ang, float t[2], int32_t i,
                               bool siguiente) {
    if (!q || !v) return false;
    const PoligonoAristas& c = v->GetContornoMundo(pos, ang);
    int32_t n = c.GetNumVertices();
    if (n == 0 || i < 0) return false;
    float cx, cy;
    Centro(c, cx, cy);
    int32_t g = siguiente ? (i + 1) % n : i % n;
    ObjetivoEsquina(q, c.GetVertices()[g].x, c.GetVertices()[g].y, cx, cy, t);
    return true;
}
