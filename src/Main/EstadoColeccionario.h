// Stand-in for the collection viewer state until its screens are built.
#pragma once

#include "Main/EstadoProvisional.h"

class EstadoColeccionario : public EstadoProvisional {
public:
    EstadoColeccionario() : EstadoProvisional(true) {}
};
