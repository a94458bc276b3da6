// A collision volume over a ground circle (registered as "Cilindro").
#pragma once

#include "Juego/Volumenes/VolColision.h"

class ColisionCilindro : public VolColision {
public:
    ColisionCilindro() { tipo = kCilindro; }
    // "ALTURA" then "RADIO", both required.
    int Load(const NodoMsb* nodo) override;
    float GetRadio() override { return radio; }
    float GetRadio2() override { return radio * radio; }
    int Serializa(int grabar, StreamGrabacion* s) override;
    int Set(float alturaNueva, float radioNuevo);

    float radio = 0;
};
