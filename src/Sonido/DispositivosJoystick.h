// Stand-in for the joystick devices until that subsystem is built.
#pragma once

#include "utils/DispositivoJoystick.h"

class DispositivoJoystickPC : public DispositivoJoystick {
public:
    int Init() override { return 0; }
    void Update() override {}
};

class DispositivoJoystickGamepad : public DispositivoJoystick {
public:
    int Init() override { return 0; }
    void Update() override {}
};
