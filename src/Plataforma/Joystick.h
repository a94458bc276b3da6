// The first joystick attached: its identity and its state in the shape the input code reads
// (eight axes in 0..65535, four hats in hundredths of a degree, 32 button bytes).
#pragma once

#include <cstdint>

// A hat that is centred.
constexpr uint32_t kHatCentrado = 0xFFFFFFFFu;

struct EstadoJoystickCrudo {
    // X, Y, Z, RX, RY, RZ, slider 0, slider 1 in 0..65535; a device without an axis reads centred.
    int32_t ejes[8] = {32768, 32768, 32768, 32768, 32768, 32768, 32768, 32768};
    uint32_t hats[4] = {kHatCentrado, kHatCentrado, kHatCentrado, kHatCentrado}; // 0 up, 9000 right, ...
    uint8_t botones[32] = {};                                                    // 0x80 pressed
};

struct InfoJoystick {
    uint16_t vendedor = 0;
    uint16_t producto = 0;
};

// Opens the first joystick attached; 0 when one was opened.
int PlataformaJoystickAbre(InfoJoystick& info);
void PlataformaJoystickCierra();
bool PlataformaJoystickAbierto();
// Reads the open joystick; 0 when read. Buttons and axes are placed by the device's own table
// (known pads have their buttons in the numbering the game's pad tables use).
int PlataformaJoystickLee(EstadoJoystickCrudo& estado);
