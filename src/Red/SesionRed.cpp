// Stand-in for the network session wrapper.
#include "Red/SesionRed.h"

SesionRed* g_SesionRed = nullptr;
