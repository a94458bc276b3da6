// The records the pedestrian motor reads from a cable access entity and from a springboard.
// Stand-in until the cable-access behaviour is built: nothing fills its record yet but the code that
// makes such entities by hand.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/ComporTrampolin.h"

#include <cstdint>

class Cable;

// A cable access: the cable it leads to, the point the climber faces and the occluder values.
class RegistroAccesoCable : public DatosEspecificos {
public:
    Cable* cable = nullptr;
    float punto[2] = {};
    int32_t oclusor[4] = {};
};
