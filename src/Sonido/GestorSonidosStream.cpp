// Stand-in for the stream sound manager.
#include "Sonido/GestorSonidosStream.h"

GestorSonidosStream* g_GestorSonidosStream = nullptr;

void UpdateStreams() {}
