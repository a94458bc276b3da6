// Points, segments, lines and rays on the ground (x, y); the plane through three points and its
// tilt. A segment p0-p1 has the parameter t (p0 + t (p1 - p0)); the parameter s along the second
// line or ray comes from the larger component of its direction. Parallel directions (cross
// product exactly zero) never intersect. Outputs given as null are not written.
#pragma once

#include <cstdint>

// Segment p0-p1 against the ray r + s d: 0 <= t <= 1 and s >= 0.
bool IntersectaSegmentoSemirrecta(const float p0[], const float p1[], const float r[], const float d[2],
                                  float punto[2] = nullptr, float* t = nullptr, float* s = nullptr);
// Segment p0-p1 against the line r + s d. t is written even when it falls outside [0, 1]; s and
// the point only on success.
bool IntersectaSegmentoRecta(const float p0[], const float p1[], const float r[], const float d[2], float* t = nullptr,
                             float* s = nullptr, float punto[2] = nullptr);
// The line through p0, p1 against the line through q0, q1 (both unbounded).
bool IntersectaRectas(const float p0[], const float p1[], const float q0[], const float q1[], float punto[2] = nullptr,
                      float* t = nullptr, float* s = nullptr);
// The ray p + t d against the line q + s n: t >= 0. t and s are written whenever not parallel.
bool IntersectaRectasNormal(const float p[], const float d[2], const float q[], const float n[2], float* t = nullptr,
                            float* s = nullptr, float punto[2] = nullptr);
// Segments a0-a1 and b0-b1: t and s both in [0, 1]. t and s are written whenever not parallel,
// the point only on success.
bool IntersectaSegmentos(const float a0[], const float a1[], const float b0[], const float b1[],
                         float punto[2] = nullptr, float* t = nullptr, float* s = nullptr);
// Whether segment p0-p1 passes within r of c; the distance (to the foot, or to the nearer end).
bool IntersectaSegmentoRecta2(const float p0[], const float p1[], const float c[], float r, float* distancia = nullptr);

// Distance from c to segment p0-p1; the nearest point and whether it is an end point (1).
float DistPuntoSegmento2(const float p0[], const float p1[], const float c[], float cercano[2] = nullptr,
                         int32_t* extremo = nullptr);
float DistPuntoPoligonal(const float p0[], const float p1[], const float c[], float cercano[2] = nullptr,
                         int32_t* extremo = nullptr);
// Distance from c to the line through p0, p1, and the foot (p0 for a line of no length).
float DistPuntoRectaY(const float p0[], const float p1[], const float c[], float pie[2] = nullptr);
// The same, squared.
float DistPuntoRecta(const float p0[], const float p1[], const float c[], float pie[2] = nullptr);
// Squared distance between two points; 0 when one is missing.
float DistPuntoRectaNormal(const float a[], const float b[]);

// p + (a + b) (cos, sin) of the binary angle (2^32 a turn); x and y only.
void PuntoEnDireccion(const float p[], float a, uint32_t angulo, float b, float out[2]);
// The nearest point of segment p0-p1 to c (t clamped to [0, 1]), moved d along the segment's unit
// left normal when d > 0. A segment of no length gives c.
void ProyectaPuntoEnSegmento(const float c[], const float p0[], const float p1[], float d, float out[2],
                             float* t = nullptr);
// The same for a 3D position: out keeps c's height.
void ProyectaPuntoEnSegmento2(const float c[3], const float p0[], const float p1[], float d, float out[3],
                              float* t = nullptr);

// Coefficients of the plane z = a x + b y + c through three 3D points. False, writing nothing,
// when an output is missing or the points lie on one line or in a vertical plane.
bool CalculaPlano3Puntos(const float p0[3], const float p1[3], const float p2[3], float* a, float* b, float* c);
// Tilt angles (radians) of the plane z = a x + b y + c along x and along y.
void GetInclinacionPlano(float a, float b, float* inclinacionX, float* inclinacionY);
