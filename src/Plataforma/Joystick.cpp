// The first joystick over SDL's joystick interface.
#include "Plataforma/Joystick.h"

#include <SDL.h>

#include <cstddef>

namespace {

// Where each SDL axis and button of a device goes in the state: axis slots 0..7 (X, Y, Z, RX,
// RY, RZ, slider 0, slider 1) and button numbers 0..31, -1 for none. Known pads are listed by
// vendor and product id; any other device takes its axes and buttons in SDL's order.
struct MapaDispositivo {
    uint16_t vendedor;
    uint16_t producto;
    int8_t ejes[8];
    int8_t botones[32];
};

#define KSTV_BOTONES_EN_ORDEN                                                                                          \
    {                                                                                                                  \
        0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,  \
            30, 31                                                                                                     \
    }

constexpr MapaDispositivo kMapas[] = {
    // Digital pad: stick on X and Y, ten buttons.
    {0x0433, 0x1102, {0, 1, 2, 3, 4, 5, 6, 7}, KSTV_BOTONES_EN_ORDEN},
    // Pad with a hat: axes X, Y, then the throttle as slider 0.
    {0x045E, 0x0028, {0, 1, 6, 2, 3, 4, 5, 7}, KSTV_BOTONES_EN_ORDEN},
    // Two-stick pad: left stick X and Y, right stick RX and slider 0.
    {0x047D, 0x4006, {0, 1, 3, 6, 2, 4, 5, 7}, KSTV_BOTONES_EN_ORDEN},
    // Analog pad with a hat: X, Y, then Z and RZ.
    {0x22BA, 0x0002, {0, 1, 2, 5, 3, 4, 6, 7}, KSTV_BOTONES_EN_ORDEN},
};

constexpr MapaDispositivo kMapaGeneral = {0, 0, {0, 1, 2, 3, 4, 5, 6, 7}, KSTV_BOTONES_EN_ORDEN};

#undef KSTV_BOTONES_EN_ORDEN

SDL_Joystick* g_joystick = nullptr;
const MapaDispositivo* g_mapa = &kMapaGeneral;
bool g_subsistema = false;

uint32_t CentigradosHat(Uint8 h) {
    switch (h) {
        case SDL_HAT_UP: return 0;
        case SDL_HAT_RIGHTUP: return 4500;
        case SDL_HAT_RIGHT: return 9000;
        case SDL_HAT_RIGHTDOWN: return 13500;
        case SDL_HAT_DOWN: return 18000;
        case SDL_HAT_LEFTDOWN: return 22500;
        case SDL_HAT_LEFT: return 27000;
        case SDL_HAT_LEFTUP: return 31500;
        default: return kHatCentrado;
    }
}

} // namespace

int PlataformaJoystickAbre(InfoJoystick& info) {
    info = InfoJoystick();
    PlataformaJoystickCierra();
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) {
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return 1;
        g_subsistema = true;
    }
    SDL_JoystickUpdate();
    if (SDL_NumJoysticks() <= 0) return 1;
    g_joystick = SDL_JoystickOpen(0);
    if (!g_joystick) return 1;
    info.vendedor = SDL_JoystickGetVendor(g_joystick);
    info.producto = SDL_JoystickGetProduct(g_joystick);
    g_mapa = &kMapaGeneral;
    for (const MapaDispositivo& m : kMapas)
        if (m.vendedor == info.vendedor && m.producto == info.producto) g_mapa = &m;
    return 0;
}

void PlataformaJoystickCierra() {
    if (g_joystick) SDL_JoystickClose(g_joystick);
    g_joystick = nullptr;
    g_mapa = &kMapaGeneral;
    if (g_subsistema) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    g_subsistema = false;
}

bool PlataformaJoystickAbierto() { return g_joystick != nullptr; }

int PlataformaJoystickLee(EstadoJoystickCrudo& estado) {
    estado = EstadoJoystickCrudo();
    if (!g_joystick) return 1;
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(g_joystick)) return 2;
    int nEjes = SDL_JoystickNumAxes(g_joystick);
    for (int i = 0; i < nEjes && i < 8; ++i) {
        int slot = g_mapa->ejes[i];
        if (slot >= 0 && slot < 8) estado.ejes[slot] = int32_t(SDL_JoystickGetAxis(g_joystick, i)) + 32768;
    }
    int nHats = SDL_JoystickNumHats(g_joystick);
    for (int i = 0; i < nHats && i < 4; ++i) estado.hats[i] = CentigradosHat(SDL_JoystickGetHat(g_joystick, i));
    int nBotones = SDL_JoystickNumButtons(g_joystick);
    for (int i = 0; i < nBotones && i < 32; ++i) {
        int b = g_mapa->botones[i];
        if (b >= 0 && b < 32 && SDL_JoystickGetButton(g_joystick, i)) estado.botones[b] = 0x80;
    }
    return 0;
}
