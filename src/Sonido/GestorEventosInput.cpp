// Stand-in for the input event manager.
#include "Sonido/GestorEventosInput.h"

#include "Main/GestorAplicacion.h"

GestorEventosInput* g_GestorEventosInput = nullptr;

void GestorEventosInput::OnClose() { PideSalir(); }
