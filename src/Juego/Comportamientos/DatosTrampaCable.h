// The record a cable trap publishes through its entity's type data: the explosive attached to it,
// the unit attaching one and the unit that laid it.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"

class Bicho;

class DatosTrampaCable : public DatosEspecificos {
public:
    Bicho* explosivo = nullptr;
    Bicho* asociando = nullptr;
    Bicho* tendidoPor = nullptr;
};
