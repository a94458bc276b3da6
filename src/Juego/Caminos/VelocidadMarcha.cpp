// The speed of each gait.
#include "Juego/Caminos/VelocidadMarcha.h"

#include "Juego/Bichos/Bicho.h"

float GetVelocidadMarcha(const Bicho* bicho, int32_t marcha) {
    static constexpr float kFijas[8] = {3.5f, 5.0f, 2.0f, 2.9f, 3.8f, 2.0f, 3.0f, 2.0f};
    if (marcha < 0 || marcha >= 8) return 0.1f;
    if (bicho && (bicho->flagsEstado & kVelocidadesPrefijadas)) {
        // A record without a value for the gait (-1) leaves the fixed speed.
        const float v = bicho->GetDistanciaAprox(marcha + 1);
        if (v > 0) return v;
    }
    return kFijas[marcha];
}
