// The records a box and a safe publish through their entity's type data: whether the box is shut
// and whether the safe is open.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"

#include <cstdint>

class DatosCaja : public DatosEspecificos {
public:
    uint8_t cerrada = 0;
};

class DatosCajaFuerte : public DatosEspecificos {
public:
    uint8_t abierta = 0;
};
