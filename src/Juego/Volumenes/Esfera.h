// Stand-in for the selection and wall volumes until they are built: the volume base and its
// registered classes.
#pragma once

#include "Juego/Registros/ListasClases.h"

class Esfera {
public:
    virtual ~Esfera() = default;
};

#define KSTV_X(Clase, M) KSTV_PROVISIONAL_##M(Esfera, Clase)
KSTV_CLASES_VOLUMENES(KSTV_X, KSTV_X)
#undef KSTV_X
