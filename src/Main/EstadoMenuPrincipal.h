// Stand-in for the main menu state until its screens are built.
#pragma once

#include "Main/EstadoProvisional.h"

class EstadoMenuPrincipal : public EstadoProvisional {
public:
    EstadoMenuPrincipal() : EstadoProvisional(false) {}
};
