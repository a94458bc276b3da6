// Helpers of character placement: the nearest edge toward an acceptable neighbour, the foot of a
// point on an edge, crossings of a segment with a polygon and the last admissible point of a ray.
#pragma once

#include <cstdint>
#include <functional>

class Bicho;
class PoligonoSuelo;

using PredicadoPoligono = std::function<bool(const PoligonoSuelo*)>;

// The nearest edge of p (its ends in e0, e1) whose neighbour passes the predicate; edges of no
// length are never taken. False when none.
bool BordeCercano(const float x[2], const PoligonoSuelo* p, const PredicadoPoligono& predicado, PoligonoSuelo** vecino,
                  float e0[2], float e1[2]);
bool BordeAdmisibleCercano(const float x[2], const PoligonoSuelo* p, const Bicho* b, PoligonoSuelo** vecino,
                           float e0[2], float e1[2], int32_t modo, uint32_t opciones);
// The foot of x on a-b; a foot beyond an end lands 2 units inside that end and answers false.
bool ProyectaEnArista(const float x[2], const float a[2], const float b[2], float f[2]);
// The midpoint of the first two crossings of q0-q1 with p's edges; q0 with none, the crossing with one.
void PuntoMedioCruces(const float q0[2], const float q1[2], const PoligonoSuelo* p, float m[2]);
// Walks from x toward y from s; the end point and polygon when the last polygon admits b.
bool UltimoAdmisibleEnRayo(const float x[3], const float y[3], PoligonoSuelo* s, const Bicho* b, float out[3],
                           PoligonoSuelo** poligono);
// The nearest edge from water polygon agua (or, failing that, the nearest water polygon by rings
// that has one) toward a shore polygon; aguaOut receives the water polygon of the edge.
bool BordeOrillaCercano(const float x[2], PoligonoSuelo* agua, PoligonoSuelo** vecino, float e0[2], float e1[2],
                        PoligonoSuelo** aguaOut);
