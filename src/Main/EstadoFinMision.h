// Stand-in for the end-of-mission state until its screens are built.
#pragma once

#include "Main/EstadoProvisional.h"

#include <cstdint>

class EstadoFinMision : public EstadoProvisional {
public:
    EstadoFinMision() : EstadoProvisional(false) {}
    void MuestraPantalla(int32_t t, const char*) { tipo = t; }
    void MuestraPantallaDatos(int32_t t, const char*, const int32_t[9]) { tipo = t; }
    int32_t tipo = 0;
};
