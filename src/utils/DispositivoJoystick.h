// The joystick device base: the PC and console-pad variants derive from it.
#pragma once

#include <cstdint>

// The console controller state: 11 buttons (0-3 the face buttons, 4 up, 5 down, 6 left, 7 right,
// 8-10 three more) and the stick position (-127..128).
struct EstadoMando {
    uint8_t botones[11] = {};
    int32_t x = 0;
    int32_t y = 0;
    void Init() { *this = EstadoMando(); }
};

class DispositivoJoystick {
public:
    virtual ~DispositivoJoystick() { iniciado_ = false; }
    virtual int Init() = 0;
    virtual void HookVacio(int) {}
    // The controller state, or null when the device has none.
    virtual const EstadoMando* GetEstado() const { return nullptr; }
    virtual int HookCero() { return 0; }
    // True while the joystick key (a joystick key code) is held.
    virtual bool IsBoton(uint32_t) const { return false; }
    virtual void Update() = 0;

protected:
    bool iniciado_ = false;
};

extern DispositivoJoystick* g_DispositivoJoystick;
