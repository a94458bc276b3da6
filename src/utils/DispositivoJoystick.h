// The joystick device base: the PC and console-pad variants derive from it.
#pragma once

#include <cstdint>

class GESuperficie;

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
    // Only marks the device uninitialised; the memory is freed by the owner.
    virtual ~DispositivoJoystick() { iniciado_ = false; }
    virtual int Init() = 0;
    // The device's trace page of the developer overlays; nothing in the base.
    virtual void DrawTrazas(GESuperficie*) {}
    // The controller state, or null when the device has none.
    virtual const EstadoMando* GetEstado() const { return nullptr; }
    // The number of devices read; 0 in the base.
    virtual int GetNumDispositivos() const { return 0; }
    // True while the joystick key (a joystick key code) is held.
    virtual bool IsBoton(uint32_t) const { return false; }
    virtual void Update() = 0;

    bool IsIniciado() const { return iniciado_; }

protected:
    bool iniciado_ = false;
};

extern DispositivoJoystick* g_DispositivoJoystick;
