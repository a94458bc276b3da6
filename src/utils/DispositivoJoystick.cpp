// The joystick device base.
#include "utils/DispositivoJoystick.h"

DispositivoJoystick* g_DispositivoJoystick = nullptr;
