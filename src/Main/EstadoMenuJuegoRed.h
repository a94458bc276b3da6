// Stand-in for the network in-game menu state until its screens are built.
#pragma once

#include "Main/EstadoProvisional.h"

class EstadoMenuJuegoRed : public EstadoProvisional {
public:
    EstadoMenuJuegoRed() : EstadoProvisional(true) {}
};
