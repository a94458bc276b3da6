// Stand-in for the effect palettes.
#include "LibreriaGrafica/GEPaletasEfectos.h"

GEPaletasEfectos g_PaletasEfectos;

int CargaPaletasEfectos(const char*) { return 0; }
