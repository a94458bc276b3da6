// Stand-in for the player profiles.
#include "Menus/Perfiles.h"

Perfiles* g_Perfiles = nullptr;
