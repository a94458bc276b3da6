// Stand-in for the options file.
#include "utils/Opciones.h"

Opciones* g_Opciones = nullptr;
