// Stand-in for the decorative effects until they are built: the effect base and its registered
// classes.
#pragma once

#include "Juego/Registros/ListasClases.h"

class AnimadorEscenario {
public:
    virtual ~AnimadorEscenario() = default;
};

#define KSTV_X(Clase, M) KSTV_PROVISIONAL_##M(AnimadorEscenario, Clase)
KSTV_CLASES_CHUMINADAS(KSTV_X, KSTV_X)
#undef KSTV_X
