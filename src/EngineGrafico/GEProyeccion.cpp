// World-to-screen projection.
#include "EngineGrafico/GEProyeccion.h"

#include <cmath>

namespace {
// The radian value of a binary angle: the signed angle times pi / 2^31, pi in single precision.
double Radianes(uint32_t a) { return double(int32_t(a)) * (double(3.14159274f) / 2147483648.0); }
} // namespace

uint32_t GradosAAngulo(double grados) {
    if (!std::isfinite(grados)) return 0;
    // fmod keeps the value under one turn, so the 64-bit cast fits. The signed step lets negative
    // angles wrap: -90 gives -1073741824, then 3221225472.
    double v = std::trunc(std::fmod(grados, 360.0) * (4294967296.0 / 360.0));
    return uint32_t(int64_t(v));
}

int32_t RedondeaAbajo(float v) {
    double d = std::floor(double(v));
    // Negated so that NaN, for which the comparison is false, also ends here as INT32_MIN instead
    // of reaching the cast.
    if (!(d > -2147483648.0)) return INT32_MIN;
    if (d > 2147483647.0) return INT32_MAX;
    return int32_t(d);
}

int32_t RedondeaArriba(float v) {
    double d = std::ceil(double(v));
    if (!(d > -2147483648.0)) return INT32_MIN;
    if (d > 2147483647.0) return INT32_MAX;
    return int32_t(d);
}

// m holds three rows of three: screen x, the depth axis, then screen y. Both angles at 0 give the
// default values of m.
int GEProyeccion::Init(uint32_t giro, uint32_t inclinacion, const Vec3& offset) {
    m[2] = 0.0f;
    double a = Radianes(giro), b = Radianes(inclinacion);
    float ca = float(std::cos(a)), sa = float(std::sin(a));
    float cb = float(std::cos(b)), sb = float(std::sin(b));
    m[0] = ca;
    m[1] = sa;
    m[3] = cb * sa;
    m[4] = -cb * ca;
    m[5] = -sb;
    m[6] = sb * sa;
    m[7] = -sb * ca;
    m[8] = -cb;
    ox = offset.x;
    oy = offset.y;
    oz = offset.z;
    return 0;
}

void GEProyeccion::Proyecta(Vec2& out, const Vec3& p) const {
    // m[2] is 0, so the height p.z has no term here and moves a point only in y.
    out.x = m[0] * p.x + m[1] * p.y + ox;
    out.y = m[6] * p.x + m[7] * p.y + m[8] * p.z + oy;
}

void GEProyeccion::ProyectaEntero(Point& out, const Vec3& p) const {
    Vec2 s;
    Proyecta(s, p);
    // Rounding down sends -0.5 to pixel -1, where a plain cast would give 0.
    out.x = RedondeaAbajo(s.x);
    out.y = RedondeaAbajo(s.y);
}

void GEProyeccion::Desproyecta(Vec3& out, const Vec2& s, float z) const {
    float du = s.x - ox, dv = s.y - oy;
    // Solves for the depth coordinate w that brings the result to height z, so that projecting out
    // again returns s.
    float w = m[5] != 0.0f ? (dv * m[8] - z) / m[5] : 0.0f;
    out.x = du * m[0] + w * m[3] + dv * m[6];
    out.y = du * m[1] + w * m[4] + dv * m[7];
    out.z = z;
}
