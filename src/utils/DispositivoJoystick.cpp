// The joystick device in use.
#include "utils/DispositivoJoystick.h"

DispositivoJoystick* g_DispositivoJoystick = nullptr;
