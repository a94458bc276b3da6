// Stand-in for the help picture state until its screens are built.
#pragma once

#include "Main/EstadoProvisional.h"

class EstadoAyuda : public EstadoProvisional {
public:
    EstadoAyuda() : EstadoProvisional(true) {}
};
