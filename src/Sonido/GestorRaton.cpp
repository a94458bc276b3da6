// Stand-in for the mouse manager.
#include "Sonido/GestorRaton.h"

GestorRaton* g_GestorRaton = nullptr;
