// Stand-in for the senses until they are built: the vision base with its registered triangular
// vision, the smell sense and the hearing sense.
#pragma once

#include "Juego/Registros/ListasClases.h"

class Vista {
public:
    virtual ~Vista() = default;
};

class Olfato {
public:
    virtual ~Olfato() = default;
};

class Oido {
public:
    virtual ~Oido() = default;
};

#define KSTV_X(Clase, M) KSTV_PROVISIONAL_##M(Vista, Clase)
KSTV_CLASES_VISTA_TRIANGULAR(KSTV_X, KSTV_X)
#undef KSTV_X
