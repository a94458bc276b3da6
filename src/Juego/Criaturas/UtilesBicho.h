// Small stateless helpers over entities shared by the user actions, behaviours and interface.
#pragma once

#include <cstdint>

class Bicho;

// The life icon level of a character: 0 healthy or without a record (and out of action on a
// harder difficulty), 1 and 2 for an empty first or second gauge, else 0, 3 or 4 by thirds of
// the life points.
int32_t GetNivelVida(const Bicho* b);
