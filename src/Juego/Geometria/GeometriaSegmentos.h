// Plain measurements of segments against circles, points and intervals on the ground (x, y).
#pragma once

#include <cstdint>

// The segment o -> o + d against the circle: 0 no contact, 1 one crossing, 2 two crossings (t
// sorted), 3 the segment lies inside (or has no length and starts strictly inside).
int32_t CorteCirculoSegmento(const float c[2], float radio, const float o[2], const float d[2], float t[2]);
// The two points x to each side of p, across the segment s -> s + d; false when p's foot falls
// outside the segment. z is p's.
bool PuntosLaterales(const float p[3], float x, const float s[2], const float d[2], float a[3], float b[3]);
inline bool PuntoEnCirculo(const float p[2], const float c[2], float radio2) {
    float dx = p[0] - c[0], dy = p[1] - c[1];
    return dx * dx + dy * dy <= radio2;
}
// [a, b] and [c, d] overlap strictly.
inline bool IntervalosSeSolapan(float a, float b, float c, float d) { return a < d && c < b; }
