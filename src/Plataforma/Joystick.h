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
    // A game controller SDL knows the layout of: read in the two-stick pad's numbering.
    bool mando = false;
};

// Opens the first joystick attached; 0 when one was opened.
int PlataformaJoystickAbre(InfoJoystick& info);
void PlataformaJoystickCierra();
bool PlataformaJoystickAbierto();
// Reads the open joystick; 0 when read. Buttons and axes are placed by the device's own table
// (known pads have their buttons in the numbering the game's pad tables use).
int PlataformaJoystickLee(EstadoJoystickCrudo& estado);

// The buttons of a game controller's state (`PlataformaMandoVirtualPon`), one bit each.
enum : uint32_t {
    MANDO_A = 1u << 0,
    MANDO_B = 1u << 1,
    MANDO_X = 1u << 2,
    MANDO_Y = 1u << 3,
    MANDO_START = 1u << 4,
    MANDO_LB = 1u << 5,
    MANDO_RB = 1u << 6,
    MANDO_ARRIBA = 1u << 7,
    MANDO_ABAJO = 1u << 8,
    MANDO_IZQUIERDA = 1u << 9,
    MANDO_DERECHA = 1u << 10,
};

// Attaches a virtual game controller ahead of any real one (the headless runs' pad); 0 when attached.
int PlataformaMandoVirtualConecta();
// Sets the virtual controller's left stick (-32768..32767 each) and buttons; 0 when set.
int PlataformaMandoVirtualPon(int32_t x, int32_t y, uint32_t botones);
