// The relative mouse over the movement SDL reports, and the system cursor.
#include "Plataforma/Entrada.h"

#include <SDL.h>

namespace {

// Accumulates relative mouse movement and wheel steps between two reads, and moves or reports the
// system cursor through SDL. PlataformaRatonAcumula adds to three shared totals while the mouse is
// acquired, and PlataformaRatonLee hands them over and zeroes them, so a movement is delivered
// once. The cursor functions ignore the acquired flag and depend instead on SDL's video subsystem
// being up.
bool g_adquirido = false;
int32_t g_dx = 0;
int32_t g_dy = 0;
int32_t g_rueda = 0;

// Saturating sum: a runaway device must not overflow the accumulator.
int32_t Suma(int32_t a, int32_t b) {
    // Two 32-bit values cannot overflow a 64-bit sum: 2147483647 + 5 gives 2147483652, which is
    // then cut to 2147483647.
    int64_t s = int64_t(a) + int64_t(b);
    if (s > INT32_MAX) return INT32_MAX;
    if (s < INT32_MIN) return INT32_MIN;
    return int32_t(s);
}

} // namespace

void PlataformaRatonAdquiere() {
    // Acquiring again while already acquired keeps the movement not yet read; a fresh acquisition
    // starts from zero.
    if (!g_adquirido) g_dx = g_dy = g_rueda = 0;
    g_adquirido = true;
}

void PlataformaRatonSuelta() {
    g_adquirido = false;
    g_dx = g_dy = g_rueda = 0;
}

bool PlataformaRatonAdquirido() { return g_adquirido; }

bool PlataformaRatonLee(int32_t& dx, int32_t& dy, int32_t& rueda) {
    dx = dy = rueda = 0;
    if (!g_adquirido) return false;
    dx = g_dx;
    dy = g_dy;
    rueda = g_rueda;
    g_dx = g_dy = g_rueda = 0;
    return true;
}

void PlataformaRatonAcumula(int32_t dx, int32_t dy, int32_t rueda) {
    if (!g_adquirido) return;
    g_dx = Suma(g_dx, dx);
    g_dy = Suma(g_dy, dy);
    g_rueda = Suma(g_rueda, rueda);
}

void PlataformaRatonRelativo(bool activo) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_SetRelativeMouseMode(activo ? SDL_TRUE : SDL_FALSE);
}

void PlataformaRatonColoca(int32_t x, int32_t y) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    // The position is relative to a window, so with neither mouse nor keyboard focus the cursor
    // stays where it is.
    SDL_Window* ventana = SDL_GetMouseFocus();
    if (!ventana) ventana = SDL_GetKeyboardFocus();
    if (ventana) SDL_WarpMouseInWindow(ventana, x, y);
}

bool PlataformaCursorEscritorio(int32_t& x, int32_t& y) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    int mx = 0, my = 0;
    SDL_GetGlobalMouseState(&mx, &my);
    x = mx;
    y = my;
    return true;
}

bool PlataformaCursorColocaEscritorio(int32_t x, int32_t y) {
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_WarpMouseGlobal(x, y) == 0;
}
