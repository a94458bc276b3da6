// Stand-in for the motors until they are built: the motor base and its registered classes.
#pragma once

#include "Juego/Registros/ListasClases.h"

class Motor {
public:
    virtual ~Motor() = default;
    // True while the motor moves its entity.
    virtual bool IsMovil() const { return false; }
};

#define KSTV_X(Clase, M) KSTV_PROVISIONAL_##M(Motor, Clase)
KSTV_CLASES_MOTORES(KSTV_X, KSTV_X)
#undef KSTV_X
