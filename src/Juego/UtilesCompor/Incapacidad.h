// Shared by the soldiers put out of action: the fall animation and the walk off the map of one
// who cannot go on.
#pragma once

#include <cstdint>

class Bicho;
class GestorMovimiento;

// Orders a run (speed 5.5) to the first of the world's escape points that accepts it, with order
// tag 203; when none does, or there are none, a run to the entity's own place with tag 75, which
// ends at once. Facing the point's way at the end when asked.
void CorreAPuntoDeHuida(GestorMovimiento& gestor, const Bicho& b, bool girar);

// The fall of a knock-out, standing (0), kneeling (1) or lying (2), or of a push: its animation id.
int32_t AnimCaidaAtontado(int32_t postura, bool empujado);
