// The twelve registered animators: the vehicle, gun-emplacement and animal ones from their own
// headers, and stand-ins for the others until the animation code builds them, which keep their own
// saved block as its bytes, zero until their fields exist.
#pragma once

#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/AnimadorAnimal.h"
#include "Juego/Animacion/AnimadorArmaEstatica.h"
#include "Juego/Animacion/AnimadorVehiculo.h"

#include <cstdint>

// An animator whose saved form is the base's followed by an own block of N bytes.
template <int32_t N> class AnimadorConBloque : public Animador {
public:
    static constexpr int32_t kTamanoBloque = N;

    int Serializa(int grabar, StreamGrabacion* s) override;

protected:
    uint8_t bloque_[N] = {};
};

class AnimadorSimple : public AnimadorConBloque<12> {};
class AnimadorHumano : public AnimadorConBloque<72> {};

extern template class AnimadorConBloque<12>;
extern template class AnimadorConBloque<72>;
