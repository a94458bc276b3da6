// Stand-in for the 3D-model binders until they are built: the binder base, built unloaded, and its
// registered classes.
#pragma once

#include "Juego/Registros/ListasClases.h"

#include <cstdint>

class FiltroModelo3d {
public:
    virtual ~FiltroModelo3d() = default;

    uint8_t cargado = 0;
};

#define KSTV_X(Clase, M) KSTV_PROVISIONAL_##M(FiltroModelo3d, Clase)
KSTV_CLASES_MODELOS3D(KSTV_X, KSTV_X)
#undef KSTV_X
