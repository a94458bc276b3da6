// Stand-in for the scripted action steps until they are built: the step base and its registered
// classes.
#pragma once

#include "Juego/Registros/ListasClases.h"

class AccionScript {
public:
    virtual ~AccionScript() = default;
};

#define KSTV_X(Clase, M) KSTV_PROVISIONAL_##M(AccionScript, Clase)
KSTV_CLASES_AS(KSTV_X, KSTV_X)
#undef KSTV_X
