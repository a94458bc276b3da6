// A motor for the benchmarks that takes every destination and never arrives.
#pragma once

#include "Juego/Motores/Motor.h"

class MotorSinLlegada : public Motor {
public:
    bool SetDestino(PoligonoSuelo*, const float*, uint32_t, int, int) override {
        estado = ESTADO_EN_CURSO;
        return true;
    }
};
