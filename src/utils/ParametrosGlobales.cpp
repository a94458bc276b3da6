// Stand-in for the global parameters.
#include "utils/ParametrosGlobales.h"

ParametrosGlobales* g_ParametrosGlobales = nullptr;
