// The effect palettes: the effects library loaded at start-up, its palettes extended into ramps.
#pragma once

#include "LibreriaGrafica/GELibreriaGrafica.h"

class GEPaletasEfectos {
public:
    void Libera();

    bool cargada = false;
    GELibreriaGrafica biblioteca;
};

extern GEPaletasEfectos g_PaletasEfectos;

// Loads the effects library and builds the ramps; 0 on success, else the library's result.
int CargaPaletasEfectos(const char* libreria);
