// Stand-in for the inventory state until its screens are built.
#pragma once

#include "Main/EstadoProvisional.h"

class EstadoInventario : public EstadoProvisional {
public:
    EstadoInventario() : EstadoProvisional(true) {}
};
