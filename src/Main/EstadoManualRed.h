// Stand-in for the network manual window state until its screens are built.
#pragma once

#include "Main/EstadoProvisional.h"

class EstadoManualRed : public EstadoProvisional {
public:
    EstadoManualRed() : EstadoProvisional(true) {}
};
