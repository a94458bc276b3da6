// The speed of each gait.
#include "Juego/Caminos/VelocidadMarcha.h"

float GetVelocidadMarcha(const Bicho* /*bicho*/, int32_t marcha) {
    static constexpr float kFijas[8] = {3.5f, 5.0f, 2.0f, 2.9f, 3.8f, 2.0f, 3.0f, 2.0f};
    return marcha >= 0 && marcha < 8 ? kFijas[marcha] : 0.1f;
}
