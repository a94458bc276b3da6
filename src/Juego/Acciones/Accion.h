// Stand-in for the footprint actions until they are built: the action base, which has no virtual
// destructor, and its registered classes.
#pragma once

#include "Juego/Registros/ListasClases.h"

#include <cstdint>

class Bicho;

class Accion {
public:
    Accion() = default;
    ~Accion() { DestroyBase(); }
    Accion(const Accion&) = delete;
    Accion& operator=(const Accion&) = delete;

    virtual void Libera() { activo = 0; }

    void DestroyBase() { activo = 0; }
    void ClearBicho() { bicho = nullptr; }

    Bicho* bicho = nullptr;
    uint8_t activo = 0;
};

#define KSTV_X(Clase, M) KSTV_PROVISIONAL_##M(Accion, Clase)
KSTV_CLASES_ACCIONES(KSTV_X, KSTV_X)
#undef KSTV_X
