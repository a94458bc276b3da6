// The burst as a world effect.
#include "Juego/Efectos/EfectoNombradoMundo.h"

// Runs a burst as a world effect: Init drops any earlier burst before starting one, Update copies
// its remaining ticks, and Quita detaches it when none are left.
int EfectoNombradoMundo::Init(GEEscena* e, const Vec3& centro, uint32_t giro, uint32_t inclinacion) {
    Quita();
    if (nombrado.Init(e, centro, giro, inclinacion)) return 1;
    escena = e;
    ticks = nombrado.restantes;
    return 0;
}

void EfectoNombradoMundo::Quita() {
    nombrado.Libera();
    nombrado.escena = nullptr;
    escena = nullptr;
    ticks = 0;
}

void EfectoNombradoMundo::Update() {
    if (!escena) return;
    ticks = nombrado.Avanza();
    if (ticks <= 0) Quita();
}
