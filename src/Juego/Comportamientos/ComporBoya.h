// A buoy: a boat running into it pushes it under, and it floats back up, faster and faster.
#pragma once

#include "Juego/Comportamientos/Compor.h"

class ComporBoya : public Compor {
public:
    static constexpr float kProfundidadReposo = 1.0f;
    static constexpr float kPasoHundida = 5.0f;
    static constexpr float kProfundidadMaxima = 23.5f;
    static constexpr float kAceleracionSubida = 0.3f;

    ~ComporBoya() override;
    void Libera() override;
    int Init(NodoMsb* parametros) override;
    // Type code; shown.
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    // Plays "FLOTAR".
    void PostInit() override;
    // Sinks while pushed, else rises; the model follows the depth.
    void Update() override;
    // 38 by a vehicle pushes it.
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // The frame's block, depth, push, rising speed.
    int Serializa(int grabar, StreamGrabacion* s) override;

    float profundidad = kProfundidadReposo;
    float empuje = 0.0f;
    float velocidadSubida = 0.0f;

private:
    void Limpia();
};
