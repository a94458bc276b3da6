// The overlay keys of developer mode.
#include "Desarrollo/TeclasTrazas.h"

#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Sonido/EventoInput.h"

namespace {

constexpr int32_t kF1 = 112, kF2 = 113, kF3 = 114, kF4 = 115, kF5 = 116, kF6 = 117, kF7 = 118, kF8 = 119, kF9 = 120,
                  kF10 = 121, kF11 = 122, kMenos = 189;

template <class F> void EnVisores(SupraInterfaz* pantalla, F f) {
    GestorVisores* g = pantalla ? pantalla->GetGestorVisores() : nullptr;
    if (!g) return;
    Visor* principal = g->GetVisorPrincipal();
    if (principal) f(*principal);
    Visor* segundo = g->GetVisor(1);
    if (segundo && segundo != principal && segundo->padre) f(*segundo);
}

} // namespace

// Shift+F8 and Ctrl+- are taken by the switches (the shortcut file and the developer panel). The
// pages no caption names, S5 to S15, take Shift+Alt+F1 to F11; the facades (V29) and the facade
// under the mouse seen from the side (V30), without a box, take Ctrl+Shift+A and Ctrl+Shift+L.
const TeclaTraza TablaTeclasTrazas[kNumTeclasTrazas] = {
    {1, kF7, 0, false},  {3, kF7, 1, false},  {2, kF7, 2, false},  {4, kF7, 3, false},   {6, kF7, 4, false},
    {4, 'Z', 6, false},  {2, 'Z', 7, false},  {1, kF9, 8, false},  {1, 'V', 18, false},  {1, kF5, 19, false},
    {1, kF6, 20, false}, {1, 'M', 21, false}, {1, '0', 22, false}, {1, kF10, 23, false}, {2, 'G', 25, false},
    {4, 'F', 28, false}, {1, 'H', 31, false}, {1, 'E', 32, false}, {2, 'Q', 33, false},  {2, 'R', 34, false},
    {4, 'M', 35, false}, {4, 'C', 37, false}, {1, 'I', 38, false}, {1, 'D', 39, false},  {4, 'C', 40, false},
    {1, 'P', 41, false}, {2, 'X', 42, false}, {0, kF9, 1, true},   {1, kMenos, 3, true}, {2, 'J', 4, true},
    {5, kF1, 5, true},   {5, kF2, 6, true},   {5, kF3, 7, true},   {5, kF4, 8, true},    {5, kF5, 9, true},
    {5, kF6, 10, true},  {5, kF7, 11, true},  {5, kF8, 12, true},  {5, kF9, 13, true},   {5, kF10, 14, true},
    {5, kF11, 15, true}, {3, 'A', 29, false}, {3, 'L', 30, false},
};

bool OnTeclaTrazas(const EventoInput& e, SupraInterfaz* pantalla) {
    if (!pantalla || e.tipo != EVT_TECLA_ABAJO || (e.b & 0xFF) != 0) return false;
    const int32_t mods = int32_t(e.modificadores);
    if (mods == (MOD_CONTROL | MOD_ALT) && e.a >= '1' && e.a <= '9') {
        const uint32_t bit = uint32_t(e.a - '1');
        EnVisores(pantalla, [bit](Visor& v) { v.ToggleOpcionOverlay(bit); });
        pantalla->ToggleOpcionOverlay(bit);
        return true;
    }
    bool alguna = false;
    for (const TeclaTraza& t : TablaTeclasTrazas) {
        if (t.overlay < 0 || t.tecla != int32_t(e.a) || t.modificador != mods) continue;
        if (t.pantalla)
            pantalla->ToggleOverlay(t.overlay);
        else
            EnVisores(pantalla, [&t](Visor& v) { v.ToggleOverlay(t.overlay); });
        alguna = true;
    }
    return alguna;
}
