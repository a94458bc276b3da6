// The first joystick over SDL's joystick interface; a game controller SDL has a layout for is read
// through its game controller interface.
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
SDL_GameController* g_mando = nullptr;
const MapaDispositivo* g_mapa = &kMapaGeneral;
bool g_subsistema = false;
SDL_Joystick* g_virtual = nullptr;

// The device to open: the virtual controller when one is attached, else the first.
int DispositivoAbrir() {
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i)
        if (SDL_JoystickIsVirtual(i)) return i;
    return n > 0 ? 0 : -1;
}

constexpr int32_t kCentroEje = 32768;

// A game controller's state in the two-stick pad's numbering: the left stick on X and Y, the
// cross on RX (up, down) and slider 0 (left, right), faces X B Y A as buttons 0 to 3, the
// shoulders as 4 and 5, start as 8.
void LeeMando(EstadoJoystickCrudo& e) {
    auto eje = [](SDL_GameControllerAxis a) { return int32_t(SDL_GameControllerGetAxis(g_mando, a)) + kCentroEje; };
    auto boton = [](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(g_mando, b) != 0; };
    auto cruz = [&](SDL_GameControllerButton menos, SDL_GameControllerButton mas) {
        return boton(menos) ? 0 : boton(mas) ? 65535 : kCentroEje;
    };
    e.ejes[0] = eje(SDL_CONTROLLER_AXIS_LEFTX);
    e.ejes[1] = eje(SDL_CONTROLLER_AXIS_LEFTY);
    e.ejes[3] = cruz(SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    e.ejes[6] = cruz(SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    constexpr struct {
        SDL_GameControllerButton sdl;
        int numero;
    } kBotones[] = {{SDL_CONTROLLER_BUTTON_X, 0},
                    {SDL_CONTROLLER_BUTTON_B, 1},
                    {SDL_CONTROLLER_BUTTON_Y, 2},
                    {SDL_CONTROLLER_BUTTON_A, 3},
                    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4},
                    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 5},
                    {SDL_CONTROLLER_BUTTON_START, 8}};
    for (const auto& b : kBotones)
        if (boton(b.sdl)) e.botones[b.numero] = 0x80;
}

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
    const int indice = DispositivoAbrir();
    if (indice < 0) return 1;
    g_joystick = SDL_JoystickOpen(indice);
    if (!g_joystick) return 1;
    info.vendedor = SDL_JoystickGetVendor(g_joystick);
    info.producto = SDL_JoystickGetProduct(g_joystick);
    g_mapa = &kMapaGeneral;
    bool conocido = false;
    for (const MapaDispositivo& m : kMapas)
        if (m.vendedor == info.vendedor && m.producto == info.producto) g_mapa = &m, conocido = true;
    if (!conocido && SDL_IsGameController(indice)) {
        // The controller interface stays up to the program's end, as a virtual pad's does.
        if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        g_mando = SDL_GameControllerOpen(indice);
        info.mando = g_mando != nullptr;
    }
    return 0;
}

void PlataformaJoystickCierra() {
    if (g_mando) SDL_GameControllerClose(g_mando);
    g_mando = nullptr;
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
    if (g_mando) {
        LeeMando(estado);
        return 0;
    }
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

int PlataformaMandoVirtualConecta() {
    if (g_virtual) return 0;
    // Read whether or not a window has the focus: a headless run's window never does.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return 1;
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "Kestrovan pad";
    const int indice = SDL_JoystickAttachVirtualEx(&d);
    if (indice < 0) return 1;
    g_virtual = SDL_JoystickOpen(indice);
    return g_virtual ? 0 : 1;
}

int PlataformaMandoVirtualPon(int32_t x, int32_t y, uint32_t botones) {
    if (!g_virtual) return 1;
    auto eje = [](int32_t v) { return Sint16(v < -32768 ? -32768 : v > 32767 ? 32767 : v); };
    SDL_JoystickSetVirtualAxis(g_virtual, SDL_CONTROLLER_AXIS_LEFTX, eje(x));
    SDL_JoystickSetVirtualAxis(g_virtual, SDL_CONTROLLER_AXIS_LEFTY, eje(y));
    constexpr struct {
        uint32_t bit;
        SDL_GameControllerButton sdl;
    } kBotones[] = {{MANDO_A, SDL_CONTROLLER_BUTTON_A},
                    {MANDO_B, SDL_CONTROLLER_BUTTON_B},
                    {MANDO_X, SDL_CONTROLLER_BUTTON_X},
                    {MANDO_Y, SDL_CONTROLLER_BUTTON_Y},
                    {MANDO_START, SDL_CONTROLLER_BUTTON_START},
                    {MANDO_LB, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
                    {MANDO_RB, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
                    {MANDO_ARRIBA, SDL_CONTROLLER_BUTTON_DPAD_UP},
                    {MANDO_ABAJO, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
                    {MANDO_IZQUIERDA, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
                    {MANDO_DERECHA, SDL_CONTROLLER_BUTTON_DPAD_RIGHT}};
    for (const auto& b : kBotones) SDL_JoystickSetVirtualButton(g_virtual, b.sdl, (botones & b.bit) ? 1 : 0);
    return 0;
}
