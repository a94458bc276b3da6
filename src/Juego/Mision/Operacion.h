// Stand-in for the operations of mission events until they are built: the family base and its
// registered classes, built with the valid byte cleared.
#pragma once

#include "Juego/Registros/ListasClases.h"

#include <cstdint>

class Operacion {
public:
    virtual ~Operacion() = default;

    uint8_t valido = 0;
};

#define KSTV_X(Clase, M) KSTV_PROVISIONAL_##M(Operacion, Clase)
KSTV_CLASES_OPER(KSTV_X, KSTV_X)
#undef KSTV_X
