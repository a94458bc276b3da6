// Stand-in for the joystick device base until that subsystem is built.
#pragma once

class DispositivoJoystick {
public:
    virtual ~DispositivoJoystick() { iniciado_ = false; }
    virtual int Init() = 0;
    virtual void Update() = 0;

protected:
    bool iniciado_ = false;
};

extern DispositivoJoystick* g_DispositivoJoystick;
