// Stand-ins for the twelve registered animators until the animation code builds them. The four
// that save a block of their own keep it as its bytes, zero until their fields exist; the others
// save through their parent.
#pragma once

#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/AnimadorHumano.h"
#include "Juego/Animacion/AnimadorSimple.h"

#include <cstdint>

// An animator whose saved form is the base's followed by an own block of N bytes.
template <int32_t N> class AnimadorConBloque : public Animador {
public:
    static constexpr int32_t kTamanoBloque = N;

    int Serializa(int grabar, StreamGrabacion* s) override;

protected:
    uint8_t bloque_[N] = {};
};

class AnimadorVehiculo : public AnimadorConBloque<17> {};
class AnimadorVehiculoWillis : public AnimadorVehiculo {};
class AnimadorVehiculoCamion : public AnimadorVehiculo {};
class AnimadorVehiculoTanque : public AnimadorVehiculo {};
class AnimadorVehiculoAscensor : public AnimadorVehiculo {};
class AnimadorArmaEstatica : public AnimadorConBloque<17> {};
class AnimadorArmaEstaticaCanion : public AnimadorArmaEstatica {};
class AnimadorAnimal : public Animador {};
class AnimadorAnimalElefante : public AnimadorAnimal {};
class AnimadorAnimalCaballo : public AnimadorAnimal {};

extern template class AnimadorConBloque<17>;
