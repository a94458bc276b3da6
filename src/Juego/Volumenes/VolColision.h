// Stand-in for the collision shapes until they are built: the shape base and its registered
// classes ("Cilindro" is the class ColisionCilindro).
#pragma once

#include "Juego/Registros/ListasClases.h"

class VolColision {
public:
    virtual ~VolColision() = default;
};

#define KSTV_X(Clase, M) KSTV_PROVISIONAL_##M(VolColision, Clase)
#define KSTV_N(Clase, Nombre, M) KSTV_PROVISIONAL_##M(VolColision, Clase)
KSTV_CLASES_FORMAS(KSTV_X, KSTV_N)
#undef KSTV_X
#undef KSTV_N
