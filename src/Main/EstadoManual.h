// Stand-in for the manual window state until its screens are built.
#pragma once

#include "Main/EstadoProvisional.h"

class EstadoManual : public EstadoProvisional {
public:
    EstadoManual() : EstadoProvisional(true) {}
};
