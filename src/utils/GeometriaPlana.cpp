// Small float geometry: the guarded quadratic solver and the crossing of a segment with a circle.
#include "utils/GeometriaPlana.h"

#include <cmath>
#include <utility>

int SolveCuadratica(float a, float b, float c, float& r1, float& r2) {
    // The largest finite float. Testing |n| < |a * M| before computing n / a rejects a quotient
    // that would overflow, and also a zero divisor, as nothing is below 0.
    constexpr float M = 3.4028235e38f;
    const float d = b * b - 4.0f * a * c;
    if (d < 0.0f) return 0;
    if (d == 0.0f) {
        if (std::fabs(0.5f * b) < std::fabs(a * M)) {
            r1 = r2 = -0.5f * b / a;
            return 1;
        }
        if (std::fabs(2.0f * c) < std::fabs(b * M)) {
            r1 = r2 = -2.0f * c / b;
            return 1;
        }
        return 0;
    }
    if (!(d > 0.0f)) return 0; // NaN coefficients
    const float s = std::sqrt(d);
    // Adds two terms of the same sign, so no digits cancel; the roots are q / a and c / q. For x^2
    // - 5x + 6, s is 1 and q is 3, giving 3 and 2, swapped into order below.
    const float q = b < 0.0f ? (s - b) * 0.5f : (s + b) * -0.5f;
    const bool primera = std::fabs(q) < std::fabs(a * M);
    const bool segunda = std::fabs(c) < std::fabs(q * M);
    if (primera && segunda) {
        r1 = q / a;
        r2 = c / q;
        if (r1 > r2) std::swap(r1, r2);
        return 2;
    }
    if (primera) {
        r1 = r2 = q / a;
        return 1;
    }
    // Also the straight-line case: a = 0, b = 2, c = -4 gives q = -2 and the single root 2.
    if (segunda) {
        r1 = r2 = c / q;
        return 1;
    }
    return 0;
}

// Puts the segment into the circle's equation and solves for t. From (0, 0) along (10, 0), with
// centre (5, 0) and r2 = 4, the roots are 0.3 and 0.7, so 2. A segment of no length gives 0.
int CorteSegmentoCirculo(float sx, float sy, float dx, float dy, float cx, float cy, float r2, float& t1, float& t2) {
    const float ex = sx - cx, ey = sy - cy;
    const int n = SolveCuadratica(dx * dx + dy * dy, 2.0f * (dx * ex + dy * ey), ex * ex + ey * ey - r2, t1, t2);
    auto dentro = [](float t) { return t >= 0.0f && t <= 1.0f; };
    if (n == 1) return dentro(t1) ? 1 : 0;
    // A count of 1 does not say which root lies inside, so the caller must test t1 and t2 against
    // 0..1.
    if (n == 2) return (dentro(t1) ? 1 : 0) + (dentro(t2) ? 1 : 0);
    return 0;
}
