// Stand-in for the network inventory state until its screens are built.
#pragma once

#include "Main/EstadoProvisional.h"

class EstadoInventarioRed : public EstadoProvisional {
public:
    EstadoInventarioRed() : EstadoProvisional(true) {}
};
