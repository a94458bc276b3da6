// Stand-in for the animation category table and id map.
#include "Juego/Animacion/TablasAnimacion.h"

void InitCategoriasAnimacion() {}

void InitMapaIdsAnimacion() {}

int32_t FindIdAnimacion(const char*) { return -1; }
