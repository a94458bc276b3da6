// The extruded-line selection zone that doors and windows give their entities.
#pragma once

#include <cstdint>

class Bicho;

// Replaces the entity's selection zone with an extruded line set up with these arguments and placed
// at the entity. False, with the old zone kept, when the zone is fixed or cannot be created.
bool PonZonaLinExtru(Bicho* b, float altura, float derecha, float izquierda, float dz, float atras, uint32_t angulo,
                     uint8_t ocultar);

// The signed distance in x and y of p from the segment a to b: across it when the foot of the
// perpendicular falls on it, else to the nearer end; positive to the left of the direction a to b.
float DistanciaConSigno(const float a[2], const float b[2], const float p[2]);
