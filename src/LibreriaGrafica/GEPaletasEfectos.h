// The effect palettes: the effects library loaded at start-up, its palettes extended into ramps.
#pragma once

#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "LibreriaGrafica/GEPaleta.h"

// Gives the palette its rows, a null filter, and row i from factors(i) (three channel factors).
template <class Factores>
void RampaPaleta(GEPaleta* p, int32_t filas, const GEFormatoPixel& formato, Factores factores) {
    if (!p || p->SetNumFilas(filas) != 0) return;
    p->filtro = nullptr;
    for (int32_t i = 0; i < filas; i++) {
        float f[3];
        factores(i, f);
        p->CalculaFila(formato, f[0], f[1], f[2], i);
    }
}

class GEPaletasEfectos {
public:
    void Libera();

    bool cargada = false;
    GELibreriaGrafica biblioteca;
};

extern GEPaletasEfectos g_PaletasEfectos;

// Loads the effects library and builds the ramps; 0 on success, else the library's result.
int CargaPaletasEfectos(const char* libreria);
