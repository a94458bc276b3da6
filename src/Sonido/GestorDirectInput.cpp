// Stand-in for the joystick device enumeration.
#include "Sonido/GestorDirectInput.h"

GestorDirectInput* g_GestorDirectInput = nullptr;
