// The records a box and a safe publish through their entity's type data: whether the box is shut
// and the mission event that makes it selectable, and whether the safe is open.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"

#include <cstdint>

class DatosCaja : public DatosEspecificos {
public:
    uint8_t cerrada = 0;
    // A four-character event id; 0 for none.
    uint32_t eventoSeleccionable = 0;
};

class DatosCajaFuerte : public DatosEspecificos {
public:
    uint8_t abierta = 0;
};
