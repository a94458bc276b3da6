// Shared by the walking benchmarks: a pedestrian motor set on its owner, standing at rest.
#pragma once

#include "Juego/Bichos/Bicho.h"
#include "Juego/MotorPeaton/MotorPeaton.h"

inline void PreparaPeaton(MotorPeaton& m, Bicho& b) {
    m.SetBicho(&b);
    m.peticionAnim.Init(&b);
    m.actividad = 0;
    m.postura = 2;
    m.SetEstado(0);
}
