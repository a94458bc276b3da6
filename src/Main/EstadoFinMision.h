// Stand-in for the end-of-mission state until its screens are built.
#pragma once

#include "Main/EstadoProvisional.h"

#include <cstdint>
#include <cstring>
#include <string>

class EstadoFinMision : public EstadoProvisional {
public:
    EstadoFinMision() : EstadoProvisional(false) {}
    void MuestraPantalla(int32_t t, const char* tx) {
        tipo = t;
        texto = tx ? tx : "";
    }
    void MuestraPantallaDatos(int32_t t, const char* tx, const int32_t v[9]) {
        MuestraPantalla(t, tx);
        if (v) std::memcpy(valores, v, sizeof valores);
    }
    int32_t tipo = 0;
    // What the screen was given to show.
    std::string texto;
    int32_t valores[9] = {};
};
