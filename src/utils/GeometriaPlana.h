// Small float geometry: the guarded quadratic solver and the crossing of a segment with a circle.
#pragma once

#include <cstdint>

// Roots of a x^2 + b x + c = 0 in single precision, r1 <= r2; 0, 1 or 2. A root that would
// overflow is not reported.
int SolveCuadratica(float a, float b, float c, float& r1, float& r2);

// The segment (sx, sy) + t (dx, dy), t in 0..1, against the circle of centre (cx, cy) and squared
// radius r2: the number of crossings within the segment; the roots go to t1 and t2.
int CorteSegmentoCirculo(float sx, float sy, float dx, float dy, float cx, float cy, float r2, float& t1, float& t2);
