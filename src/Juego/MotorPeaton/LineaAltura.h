// Stand-in for the height line drawn under a hanging pedestrian until it is built: it only keeps
// where it stands and how high the pedestrian hangs.
#pragma once

#include <cstdint>

class LineaAltura {
public:
    LineaAltura(const float p[3], int32_t escenarioInicial, float alturaInicial) {
        Mueve(p, alturaInicial);
        escenario = escenarioInicial;
    }
    void Mueve(const float p[3], float nuevaAltura) {
        for (int i = 0; i < 3; i++) pos[i] = p[i];
        altura = nuevaAltura;
    }
    void AvanzaFrame() { frames++; }

    float pos[3] = {};
    int32_t escenario = 0;
    float altura = 0;
    int32_t frames = 0;
};
