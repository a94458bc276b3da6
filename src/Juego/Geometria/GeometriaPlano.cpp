// Plane geometry on the ground: intersections, distances, projections and planes.
#include "Juego/Geometria/GeometriaPlano.h"

#include <cmath>

namespace {

// Intersects, measures and projects on the ground with two shared helpers. The crossing tests go
// through CorteRectas and differ in the ranges of t and s they accept and in which outputs they
// write before refusing. The segment and line distances and the projection go through Pie, which
// gives the foot as a fraction of the segment. Inputs are float, the arithmetic is double, and
// results are narrowed to float on output. No state is kept between calls.
constexpr double kRadianesPorAngulo = 6.283185307179586 / 4294967296.0;

struct CortePlano {
    double t, s, x, y;
};

// p0 + t dp against r + s dr, in double; false when parallel.
bool CorteRectas(const float p0[], double dpx, double dpy, const float r[], double drx, double dry, CortePlano& c) {
    // The cross product of the two directions. For p0 (0, 0), dp (4, 0), r (1, -2), dr (0, 2) it
    // is 8, then t = 2 / 8 = 0.25, the point is (1, 0) and s = (0 + 2) / 2 = 1.
    const double den = dpx * dry - dpy * drx;
    // A direction of no length also gives zero, so point-like segments end here, as do segments
    // that overlap on one line. Past this test dr has a nonzero component, which makes the larger
    // one a valid divisor for s.
    if (den == 0) return false;
    c.t = (dry * (double(r[0]) - p0[0]) + drx * (double(p0[1]) - r[1])) / den;
    c.x = p0[0] + c.t * dpx;
    c.y = p0[1] + c.t * dpy;
    c.s = std::fabs(dry) >= std::fabs(drx) ? (c.y - r[1]) / dry : (c.x - r[0]) / drx;
    return true;
}

bool CorteSegmento(const float p0[], const float p1[], const float r[], double drx, double dry, CortePlano& c) {
    return CorteRectas(p0, double(p1[0]) - p0[0], double(p1[1]) - p0[1], r, drx, dry, c);
}

void Escribe(const CortePlano& c, float punto[2]) {
    if (punto) punto[0] = float(c.x), punto[1] = float(c.y);
}

void Escribe(double v, float* out) {
    if (out) *out = float(v);
}

// Both ends are included, so segments that merely touch at an end point count as crossing.
bool EnUnidad(double t) { return t >= 0 && t <= 1; }

double Dist2(double ax, double ay, const float b[]) {
    const double dx = ax - b[0], dy = ay - b[1];
    return dx * dx + dy * dy;
}

// The foot of c on the line through p0, p1 (its t unclamped); false for a line of no length.
bool Pie(const float p0[], const float p1[], const float c[], double& t) {
    const double dx = double(p1[0]) - p0[0], dy = double(p1[1]) - p0[1];
    const double l2 = dx * dx + dy * dy;
    // In double the square of even the smallest float difference stays above zero, so this is true
    // only when the two ends coincide in x and y.
    if (l2 == 0) return false;
    t = ((double(c[0]) - p0[0]) * dx + (double(c[1]) - p0[1]) * dy) / l2;
    return true;
}

} // namespace

bool IntersectaSegmentoSemirrecta(const float p0[], const float p1[], const float r[], const float d[2], float punto[2],
                                  float* t, float* s) {
    CortePlano c;
    // A miss of any kind leaves punto, t and s as the caller had them, unlike the tests below that
    // write parameters before checking ranges.
    if (!CorteSegmento(p0, p1, r, d[0], d[1], c) || !EnUnidad(c.t) || c.s < 0) return false;
    Escribe(c, punto);
    Escribe(c.t, t);
    Escribe(c.s, s);
    return true;
}

bool IntersectaSegmentoRecta(const float p0[], const float p1[], const float r[], const float d[2], float* t, float* s,
                             float punto[2]) {
    CortePlano c;
    if (!CorteSegmento(p0, p1, r, d[0], d[1], c)) return false;
    // Written before the range test so that a caller can tell which end was missed: 1.5 means half
    // a segment length beyond p1. With parallel directions it keeps its old value.
    Escribe(c.t, t);
    if (!EnUnidad(c.t)) return false;
    Escribe(c.s, s);
    Escribe(c, punto);
    return true;
}

bool IntersectaRectas(const float p0[], const float p1[], const float q0[], const float q1[], float punto[2], float* t,
                      float* s) {
    CortePlano c;
    if (!CorteSegmento(p0, p1, q0, double(q1[0]) - q0[0], double(q1[1]) - q0[1], c)) return false;
    Escribe(c, punto);
    Escribe(c.t, t);
    Escribe(c.s, s);
    return true;
}

bool IntersectaRectasNormal(const float p[], const float d[2], const float q[], const float n[2], float* t, float* s,
                            float punto[2]) {
    CortePlano c;
    if (!CorteRectas(p, d[0], d[1], q, n[0], n[1], c)) return false;
    Escribe(c.t, t);
    Escribe(c.s, s);
    if (c.t < 0) return false;
    Escribe(c, punto);
    return true;
}

bool IntersectaSegmentos(const float a0[], const float a1[], const float b0[], const float b1[], float punto[2],
                         float* t, float* s) {
    CortePlano c;
    if (!CorteSegmento(a0, a1, b0, double(b1[0]) - b0[0], double(b1[1]) - b0[1], c)) return false;
    Escribe(c.t, t);
    Escribe(c.s, s);
    if (!EnUnidad(c.t) || !EnUnidad(c.s)) return false;
    Escribe(c, punto);
    return true;
}

bool IntersectaSegmentoRecta2(const float p0[], const float p1[], const float c[], float r, float* distancia) {
    double t = 0;
    if (!Pie(p0, p1, c, t)) {
        // A segment of no length is its one point.
        const double d = std::sqrt(Dist2(p0[0], p0[1], c));
        if (d > r) return false;
        Escribe(d, distancia);
        return true;
    }
    const double fx = p0[0] + t * (double(p1[0]) - p0[0]), fy = p0[1] + t * (double(p1[1]) - p0[1]);
    const double df = std::sqrt(Dist2(fx, fy, c));
    // The foot is the nearest point of the whole line, so when it is too far both ends are too far
    // as well.
    if (df > r) return false;
    if (EnUnidad(t)) {
        Escribe(df, distancia);
        return true;
    }
    const double d0 = std::sqrt(Dist2(p0[0], p0[1], c)), d1 = std::sqrt(Dist2(p1[0], p1[1], c));
    const double d = d0 < d1 ? d0 : d1;
    // An end must be strictly nearer than r, whereas a foot inside the segment may be exactly r
    // away. For (0, 0)-(4, 0), c (6, 1) and r 2, t is 1.5 and the foot is 1 away, but the nearer
    // end is 2.24 away, so the answer is false.
    if (!(d < r)) return false;
    Escribe(d, distancia);
    return true;
}

float DistPuntoSegmento2(const float p0[], const float p1[], const float c[], float cercano[2], int32_t* extremo) {
    double t = 0;
    double x = p0[0], y = p0[1];
    // These defaults serve both a foot before p0 and a segment of no length. A foot exactly at t =
    // 0 or t = 1 takes the middle branch and reports 0; c (5, 0) against (0, 0)-(4, 0) has t =
    // 1.25 and reports 1.
    int32_t fin = 1;
    if (Pie(p0, p1, c, t)) {
        if (t > 1) {
            x = p1[0], y = p1[1];
        } else if (t >= 0) {
            x = p0[0] + t * (double(p1[0]) - p0[0]), y = p0[1] + t * (double(p1[1]) - p0[1]);
            fin = 0;
        }
    }
    if (cercano) cercano[0] = float(x), cercano[1] = float(y);
    if (extremo) *extremo = fin;
    return float(std::sqrt(Dist2(x, y, c)));
}

float DistPuntoPoligonal(const float p0[], const float p1[], const float c[], float cercano[2], int32_t* extremo) {
    return DistPuntoSegmento2(p0, p1, c, cercano, extremo);
}

// Compare the result with a squared radius: a point 3 away from the line gives 9 here and 3 from
// DistPuntoRectaY.
float DistPuntoRecta(const float p0[], const float p1[], const float c[], float pie[2]) {
    double t = 0;
    if (!Pie(p0, p1, c, t)) t = 0;
    const double x = p0[0] + t * (double(p1[0]) - p0[0]), y = p0[1] + t * (double(p1[1]) - p0[1]);
    if (pie) pie[0] = float(x), pie[1] = float(y);
    return float(Dist2(x, y, c));
}

float DistPuntoRectaY(const float p0[], const float p1[], const float c[], float pie[2]) {
    return std::sqrt(DistPuntoRecta(p0, p1, c, pie));
}

float DistPuntoRectaNormal(const float a[], const float b[]) {
    // The 0 for a missing point cannot be told apart from two points that coincide.
    if (!a || !b) return 0;
    return float(Dist2(a[0], a[1], b));
}

void PuntoEnDireccion(const float p[], float a, uint32_t angulo, float b, float out[2]) {
    // An angulo of 2^30 is a quarter turn, so p (1, 2) with a = 3 and b = 1 gives (1, 6).
    const double theta = double(angulo) * kRadianesPorAngulo, l = double(a) + b;
    out[0] = float(p[0] + l * std::cos(theta));
    out[1] = float(p[1] + l * std::sin(theta));
}

void ProyectaPuntoEnSegmento(const float c[], const float p0[], const float p1[], float d, float out[2], float* t) {
    double u = 0;
    if (!Pie(p0, p1, c, u)) {
        // Without a direction there is no normal, so d is ignored too.
        out[0] = c[0], out[1] = c[1];
        Escribe(0.0, t);
        return;
    }
    u = u < 0 ? 0 : u > 1 ? 1 : u;
    const double dx = double(p1[0]) - p0[0], dy = double(p1[1]) - p0[1];
    double x = p0[0] + u * dx, y = p0[1] + u * dy;
    // A negative d does not move the point to the right; it is left on the segment. For (0, 0)-(4,
    // 0), c (1, 5) and d = 2, u is 0.25 and the point goes from (1, 0) to (1, 2). The length l
    // cannot be zero because Pie succeeded.
    if (d > 0) {
        const double l = std::sqrt(dx * dx + dy * dy);
        x += d * -dy / l, y += d * dx / l;
    }
    out[0] = float(x), out[1] = float(y);
    Escribe(u, t);
}

void ProyectaPuntoEnSegmento2(const float c[3], const float p0[], const float p1[], float d, float out[3], float* t) {
    ProyectaPuntoEnSegmento(c, p0, p1, d, out, t);
    out[2] = c[2];
}

bool CalculaPlano3Puntos(const float p0[3], const float p1[3], const float p2[3], float* a, float* b, float* c) {
    if (!a || !b || !c) return false;
    const double ux = double(p1[0]) - p0[0], uy = double(p1[1]) - p0[1], uz = double(p1[2]) - p0[2];
    const double vx = double(p2[0]) - p0[0], vy = double(p2[1]) - p0[1], vz = double(p2[2]) - p0[2];
    // Normal u x v; z = a x + b y + c needs a normal that is not horizontal.
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    if (nz == 0) return false;
    // Solves nx x + ny y + nz z = constant for z. The points (0, 0, 1), (1, 0, 3), (0, 1, 1) have
    // the normal (-2, 0, 1), which gives a = 2, b = 0, c = 1.
    const double pa = -nx / nz, pb = -ny / nz, pc = p0[2] - pa * p0[0] - pb * p0[1];
    // Catches a tiny nz that makes a quotient overflow, before any output is touched.
    if (!std::isfinite(pa) || !std::isfinite(pb) || !std::isfinite(pc)) return false;
    *a = float(pa), *b = float(pb), *c = float(pc);
    return true;
}

void GetInclinacionPlano(float a, float b, float* inclinacionX, float* inclinacionY) {
    // The length of the normal (a, b, 1) is at least 1, so the divisions are defined and asin
    // stays in its domain. Each angle depends on both slopes: a = 1, b = 0 gives pi/4 along x, but
    // a = 1, b = 1 gives about 0.615.
    const double e = std::sqrt(double(a) * a + double(b) * b + 1);
    Escribe(std::asin(a / e), inclinacionX);
    Escribe(std::asin(b / e), inclinacionY);
}
