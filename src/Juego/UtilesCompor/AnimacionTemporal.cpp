// A timed head indicator over a creature.
#include "Juego/UtilesCompor/AnimacionTemporal.h"

#include "Juego/Bichos/Bicho.h"

namespace {

// Puts a head indicator on a creature and takes it away after a number of ticks. Pon sets the code
// and the count for a kind, Update counts one tick per call, and Para removes the indicator.
constexpr int32_t kIndicadores[AnimacionTemporal::kNumTipos] = {21, 23, 22, 21, 24, 25};
constexpr int32_t kTicks[AnimacionTemporal::kNumTipos] = {10, 10, 10, 10, 20000, 10};

} // namespace

void AnimacionTemporal::Clear() {
    bicho = nullptr;
    mostrado = 0;
    ticks = 0;
}

void AnimacionTemporal::Pon(int32_t tipo) {
    if (tipo < 0 || tipo >= kNumTipos || !bicho) return;
    bicho->SetIndicador(kIndicadores[tipo]);
    mostrado = 1;
    ticks = kTicks[tipo];
}

void AnimacionTemporal::Para() {
    // Leaves the creature's indicator alone when this object is showing none.
    if (mostrado && bicho) bicho->SetIndicador(0);
    mostrado = 0;
    ticks = 0;
}

void AnimacionTemporal::Update() {
    if (!mostrado || !bicho) return;
    // The decrement comes before the test, so a count of 10 ends on the tenth call. A creature out
    // of action ends it without counting.
    if ((bicho->flagsEstado & Bicho::kFueraDeAccion) || --ticks <= 0) Para();
}
