// Segments against circles and the side points of a segment.
#include "Juego/Geometria/GeometriaSegmentos.h"

#include <cmath>

namespace {
// Cuts a segment with a circle by solving a quadratic in t, and places two points on either side
// of a position along the direction to its foot on a segment. Both functions work in float and
// keep no state.
constexpr float kFloatMax = 3.4028235e38f;
} // namespace

int32_t CorteCirculoSegmento(const float c[2], float radio, const float o[2], const float d[2], float t[2]) {
    float l = d[0] * d[0] + d[1] * d[1];
    float ox = o[0] - c[0], oy = o[1] - c[1];
    float o2 = ox * ox + oy * oy;
    // True for a segment of no length, or one so short that dividing by l could overflow; it is
    // then treated as a point.
    if (radio >= l * kFloatMax) {
        if (o2 < radio * radio) {
            t[0] = t[1] = 0;
            return 3;
        }
        return 0;
    }
    float b = d[0] * ox + d[1] * oy;
    float k = b * b / l + (radio * radio - o2);
    // A tangent line has k = 0 and counts as no contact; the negated test also refuses NaN.
    if (!(k > 0)) return 0;
    float raiz = std::sqrt(k / l);
    float t0 = -b / l - raiz, t1 = -b / l + raiz;
    if (!(t1 >= 0 && t0 < 1)) return 0;
    // Both roots are stored, even one outside the segment. A unit circle at the origin with o (-2,
    // 0) and d (2, 0) gives 0.5 and 1.5, and the result is 1.
    t[0] = t0, t[1] = t1;
    bool antes = t0<0, despues = t1> 1;
    if (!antes && !despues) return 2;
    return antes && despues ? 3 : 1;
}

bool PuntosLaterales(const float p[3], float x, const float s[2], const float d[2], float a[3], float b[3]) {
    float l = d[0] * d[0] + d[1] * d[1];
    float punto = (p[0] - s[0]) * d[0] + (p[1] - s[1]) * d[1];
    float t = punto / l;
    if (punto == 0 || !std::isfinite(t) || !(t > 0 && t < 1)) return false;
    float wx = s[0] + t * d[0] - p[0], wy = s[1] + t * d[1] - p[1];
    if (wx == 0 && wy == 0) {
        // On the segment's line: the perpendicular.
        wx = -d[1], wy = d[0];
    }
    float w = std::sqrt(wx * wx + wy * wy);
    wx = x * wx / w, wy = x * wy / w;
    // Off the segment's line, a lies toward the foot and b away from it.
    a[0] = p[0] + wx, a[1] = p[1] + wy, a[2] = p[2];
    b[0] = p[0] - wx, b[1] = p[1] - wy, b[2] = p[2];
    return true;
}
