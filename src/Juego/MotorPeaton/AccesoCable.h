// The records the pedestrian motor reads from a cable access entity and from a springboard.
// Stand-in until the cable-access and springboard behaviours are built: nothing fills these
// records yet but the code that makes such entities by hand.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"

#include <cstdint>

class Cable;

// A cable access: the cable it leads to, the point the climber faces and the occluder values.
class RegistroAccesoCable : public DatosEspecificos {
public:
    Cable* cable = nullptr;
    float punto[2] = {};
    int32_t oclusor[4] = {};
};

// A springboard: the heading of the dive and its two ends.
class RegistroTrampolin : public DatosEspecificos {
public:
    uint32_t angulo = 0;
    float posA[3] = {}, posB[3] = {};
};
