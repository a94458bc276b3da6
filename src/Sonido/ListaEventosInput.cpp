// Stand-in for the per-frame input event list.
#include "Sonido/ListaEventosInput.h"

ListaEventosInput* g_ListaEventosInput = nullptr;
