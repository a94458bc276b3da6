// Stand-in for the font configuration.
#include "utils/ConfigFuentes.h"

ConfigFuentes* g_ConfigFuentes = nullptr;
