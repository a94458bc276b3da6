// The kind numbers of the scripted action steps and their class names, through which a scripted
// ally's saved step list names each step.
#pragma once

#include <cstdint>

// The kind number of a step class name (any letter case); 0 for an unknown or empty name.
int32_t FindPasoAccion(const char* nombre);
// The class name of kind 0 to 9 (0 gives the empty text); null outside that range.
const char* GetNombrePasoAccion(int32_t indice);
