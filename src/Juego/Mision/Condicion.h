// Stand-in for the conditions of mission events until they are built: the family base and its
// registered classes, built with the valid byte cleared.
#pragma once

#include "Juego/Registros/ListasClases.h"

#include <cstdint>

class Condicion {
public:
    virtual ~Condicion() = default;

    uint8_t valido = 0;
};

#define KSTV_X(Clase, M) KSTV_PROVISIONAL_##M(Condicion, Clase)
KSTV_CLASES_COND(KSTV_X, KSTV_X)
#undef KSTV_X
