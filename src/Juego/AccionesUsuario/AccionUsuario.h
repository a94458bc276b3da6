// Stand-in for the user actions until they are built: the user-action base and its registered
// classes.
#pragma once

#include "Juego/Registros/ListasClases.h"

class AccionUsuario {
public:
    virtual ~AccionUsuario() = default;
};

#define KSTV_X(Clase, M) KSTV_PROVISIONAL_##M(AccionUsuario, Clase)
KSTV_CLASES_AU(KSTV_X, KSTV_X)
#undef KSTV_X
