// Stand-in for the sound data manager.
#include "Sonido/GestorDatosSonido.h"

GestorDatosSonido* g_GestorDatosSonido = nullptr;
