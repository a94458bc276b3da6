// Stand-in for the joystick device enumeration until that subsystem is built.
#pragma once

class GestorDirectInput {
public:
    int Init() { return 0; }
    void Libera() {}
};

extern GestorDirectInput* g_GestorDirectInput;
