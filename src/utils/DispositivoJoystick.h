// The base of the joystick devices: the frame loop calls Update, the input manager reads the
// state record. The variants live with the input devices.
#pragma once

class GESuperficie;
struct EstadoJoystick;

class DispositivoJoystick {
public:
    // Only marks the device uninitialised; the memory is freed by the owner.
    virtual ~DispositivoJoystick() { iniciado_ = false; }
    virtual int Init() = 0;
    // The device's trace page of the developer overlays; nothing in the base.
    virtual void DrawTrazas(GESuperficie* superficie) { (void)superficie; }
    // The device's state record, or null.
    virtual const EstadoJoystick* GetEstado() const { return nullptr; }
    // The number of devices read; 0 in the base.
    virtual int GetNumDispositivos() const { return 0; }
    virtual bool IsBoton(int posicion) const {
        (void)posicion;
        return false;
    }
    virtual void Update() = 0;

    bool IsIniciado() const { return iniciado_; }

protected:
    bool iniciado_ = false;
};

extern DispositivoJoystick* g_DispositivoJoystick;
