// The motor of a thrown body (a fallen lamp's lantern): it falls, bounces off floors and walls and
// comes to rest.
#pragma once

#include "Juego/Motores/Motor.h"

class MotorRebote : public Motor {
public:
    // The most reflections one tick may take before the throw counts as failed.
    static constexpr int32_t kMaxRebotes = 16;

    void Tick() override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    // Attaches to the owner and starts the throw; 0, or 1 without an owner.
    int Lanza(Bicho* b);
    void SetVelocidad(const float* v);

    float velocidad[3] = {};
};
