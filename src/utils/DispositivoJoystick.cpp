// Stand-in for the joystick device base.
#include "utils/DispositivoJoystick.h"

DispositivoJoystick* g_DispositivoJoystick = nullptr;
