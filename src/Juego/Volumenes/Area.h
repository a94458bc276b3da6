// Stand-in for the selection areas until they are built: the area base, which owns its volume and
// has no virtual destructor, and its registered classes ("Valla", "Fachada" and "Linea" are the
// classes AreaValla, AreaFachada and AreaLinea).
#pragma once

#include "Juego/Registros/ListasClases.h"

#include <cstdint>

class Esfera;

class Area {
public:
    Area() = default;
    // The base's destructor body: releases the volume when the area owns it.
    ~Area();
    Area(const Area&) = delete;
    Area& operator=(const Area&) = delete;

    // Display text; none.
    virtual const char* GetNombre() { return nullptr; }

    Esfera* volumen = nullptr;
    uint8_t propio = 0;
};

#define KSTV_X(Clase, M) KSTV_PROVISIONAL_##M(Area, Clase)
#define KSTV_N(Clase, Nombre, M) KSTV_PROVISIONAL_##M(Area, Clase)
KSTV_CLASES_AREAS(KSTV_X, KSTV_N)
#undef KSTV_X
#undef KSTV_N
