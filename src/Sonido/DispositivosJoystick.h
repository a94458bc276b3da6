// The two joystick devices: the PC joystick turns buttons, hats and axes into joystick key codes
// with press and release events for the key mapping; the console pad turns the four known pads
// into one controller state and button events by button number.
#pragma once

#include "Plataforma/Joystick.h"
#include "utils/DispositivoJoystick.h"

#include <cstdint>

// Joystick key codes.
enum : uint32_t {
    JOY_BOTON_0 = 65536,  // buttons 0-31
    JOY_HAT_0 = 65568,    // hat n: +4n up, +1 down, +2 right, +3 left
    JOY_EJE_0 = 65584,    // axis k: +2k up, +1 down (X, Y, Z, RX, then RY and RZ as the sliders)
    JOY_SLIDER_0 = 65592, // slider n: +2n up, +1 down
    JOY_ULTIMA = 65595,
};

// The joystick state of the PC device.
struct EstadoJoystickPC {
    uint32_t hats[4] = {};        // bits 1 up, 2 right, 4 down, 8 left
    uint8_t botones[32] = {};     // 1 pressed
    int32_t ejes[8] = {};         // 0..65535: X, Y, Z, RX, RY, RZ, slider 0, slider 1
    uint32_t direcciones[8] = {}; // bit 1 below 0x3FFF, 4 above 0xBFFF
};

struct RangosJoystick {
    int32_t minimo = 0;
    int32_t centro = 32767;
    int32_t maximo = 65535;
};

// The range of the joystick's raw axes: RANGOS_JOYSTICK of the default mapping file, three
// integers. 1, with the defaults, when the file or the section is missing or not three values.
int CargaRangosJoystick(RangosJoystick& rangos);

class DispositivoJoystickPC : public DispositivoJoystick {
public:
    int Init() override;
    bool IsBoton(uint32_t clave) const override;
    void Update() override;

    // The new state from a raw reading (a failed read gives the cleared state).
    EstadoJoystickPC Convierte(const EstadoJoystickCrudo* crudo) const;
    // Posts the changes between two states as key events.
    static void PostCambios(const EstadoJoystickPC& antes, const EstadoJoystickPC& ahora);

private:
    bool listo_ = false;
    EstadoJoystickPC estadoAnterior_;
    bool hayAnterior_ = false;
    RangosJoystick rangos_;
};

class DispositivoJoystickGamepad : public DispositivoJoystick {
public:
    int Init() override;
    const EstadoMando* GetEstado() const override;
    void Update() override;

    // The controller state of a pad kind from a raw reading.
    static EstadoMando Convierte(int tipo, const EstadoJoystickCrudo& crudo);

private:
    bool listo_ = false;
    EstadoMando estadoAnterior_;
    int32_t x_ = 0;
    int32_t y_ = 0;
    bool hayAnterior_ = false;
};
