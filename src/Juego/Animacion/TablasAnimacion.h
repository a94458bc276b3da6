// Stand-in for the animation category table and id map until that subsystem is built.
#pragma once

void InitCategoriasAnimacion();
void InitMapaIdsAnimacion();

#include <cstdint>

// The animation state id of a name; -1 for an empty or unknown name (the stand-in knows none).
int32_t FindIdAnimacion(const char* nombre);
