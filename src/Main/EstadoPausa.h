// Stand-in for the pause state (frozen screen) until its screens are built.
#pragma once

#include "Main/EstadoProvisional.h"

class EstadoPausa : public EstadoProvisional {
public:
    EstadoPausa() : EstadoProvisional(true) {}
};
