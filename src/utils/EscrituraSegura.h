// Rewriting a data file in one step: the new contents go to a temporary file beside it, which
// replaces the old file only once it is complete, so a failed write never loses the old one.
#pragma once

#include <cstddef>

// Writes a file below the data directory (a program path such as "OUTPUT\KSTV2.CFG"). 0 on
// success; 1 when nothing was replaced.
int GrabaFicheroDatos(const char* nombre, const void* datos, size_t tamano);
