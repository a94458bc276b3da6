// Timed head indicators.
#include "Juego/Mision/IndicadorTemporal.h"

#include "Juego/Bichos/Bicho.h"

namespace {

// Shows one indicator of a fixed table over the bound creature and takes it away when its ticks
// run out or certain state flags are set; Pon needs SetBicho first.
struct FilaIndicador {
    int32_t numero;
    int32_t ticks;
};

constexpr FilaIndicador kIndicadores[IndicadorTemporal::kNumIndicadores] = {
    {21, 10}, {23, 10}, {22, 10}, {21, 10}, {24, 20000}, {25, 10},
};

} // namespace

void IndicadorTemporal::Init() {
    cuenta = 0;
    mostrado = 0;
    bicho = nullptr;
}

int IndicadorTemporal::Pon(int32_t indice) {
    if (indice < 0 || indice >= kNumIndicadores || !bicho || !bicho->GetComportamiento()) return 0;
    const FilaIndicador& f = kIndicadores[indice];
    const int r = bicho->SetIndicador(f.numero);
    cuenta = f.ticks;
    mostrado = 1;
    return r;
}

void IndicadorTemporal::Para() {
    if (!bicho) return;
    bicho->SetIndicador(0);
    mostrado = 0;
}

void IndicadorTemporal::Update() {
    if (bicho && (bicho->flagsEstado & 0x21) && mostrado) {
        bicho->SetIndicador(0);
        mostrado = 0;
    }
    // Keeps counting below zero until the next Pon; the wrap is never reached in a mission.
    if (cuenta == INT32_MIN) return;
    // The test sees the value before the decrement: after Pon sets 10, ten updates bring it to 0
    // and the eleventh removes the indicator.
    if (cuenta-- == 0) {
        if (bicho) bicho->SetIndicador(0);
        mostrado = 0;
    }
}
