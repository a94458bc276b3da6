// Stand-in for the effect palettes until that subsystem is built.
#pragma once

class GEPaletasEfectos {
public:
    void Libera() {}
};

extern GEPaletasEfectos g_PaletasEfectos;

int CargaPaletasEfectos(const char* libreria);
