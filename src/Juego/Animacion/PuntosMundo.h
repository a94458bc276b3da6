// Points in an entity's own frame (x forward along its heading, y to its left, z up) and in the
// world, and the test of a world point against the vehicles standing on a floor polygon.
#pragma once

#include <cstdint>

class Bicho;
class PoligonoSuelo;

// World point of a local one; its z is the height of the reference polygon's floor at the new
// (x, y) plus local z. Angles are both given or both null. Does nothing on missing arguments.
void GetPuntoMundo(const float local[3], const uint32_t* anguloRelativo, const float posicion[3],
                   const PoligonoSuelo* poligono, const uint32_t* rumbo, float mundo[3], uint32_t* anguloMundo);
void GetPuntoMundoDeBicho(const float local[3], const uint32_t* anguloRelativo, const Bicho* bicho, float mundo[3],
                          uint32_t* anguloMundo);
// The inverse turn; local z is the plain height difference. The polygon must be given but is unused.
void GetPuntoLocal(const float mundo[3], const uint32_t* anguloMundo, const float posicion[3],
                   const PoligonoSuelo* poligono, const uint32_t* rumbo, float local[3], uint32_t* anguloRelativo);
void GetPuntoLocalDeBicho(const float mundo[3], const uint32_t* anguloMundo, const Bicho* bicho, float local[3],
                          uint32_t* anguloRelativo);
// Whether the point lies inside the collision volume of a vehicle among the polygon's occupants.
bool TestPuntoEnVehiculo(const float punto[3], PoligonoSuelo* poligono);
