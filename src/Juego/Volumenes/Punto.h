// A collision volume whose ground shape is the owner's position: touching it means lying within 4
// units horizontally.
#pragma once

#include "Juego/Volumenes/VolColision.h"

class Punto : public VolColision {
public:
    static constexpr float kRadioContacto2 = 16.0f;

    Punto() { tipo = kPunto; }
    int Load(const NodoMsb* nodo) override;
    int Serializa(int grabar, StreamGrabacion* s) override;
};
