// Stand-in for the static sound manager.
#include "Sonido/GestorSonidosStatic.h"

GestorSonidosStatic* g_GestorSonidosStatic = nullptr;
