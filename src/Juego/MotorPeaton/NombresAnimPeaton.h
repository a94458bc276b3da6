// The ids of the animation names the pedestrian motor plays, resolved once by name; -1 for a name
// the animation-state table lacks.
#pragma once

#include <cstdint>

enum NombreAnimPeaton : int32_t {
#define NOMBRE_PEATON(n) ANP_##n,
#include "Juego/MotorPeaton/NombresAnimPeaton.def"
#undef NOMBRE_PEATON
    ANP_NUM
};

int32_t GetIdAnimPeaton(NombreAnimPeaton n);
