// Stand-in for the in-game menu state until its screens are built.
#pragma once

#include "Main/EstadoProvisional.h"

class EstadoMenuJuego : public EstadoProvisional {
public:
    EstadoMenuJuego() : EstadoProvisional(true) {}
};
