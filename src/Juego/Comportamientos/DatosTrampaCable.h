// The record a cable trap publishes through its entity's type data: whether the wire is laid, the
// explosive attached to it, the unit attaching one and the unit that laid it.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"

#include <cstdint>

class Bicho;
class PoligonoSuelo;

// The record event 267 carries while the cable is stretched: the fixed end and the unit's end.
struct TramoCable {
    float origen[3];
    PoligonoSuelo* poligonoOrigen;
    float extremo[3];
    PoligonoSuelo* poligonoExtremo;
};

class DatosTrampaCable : public DatosEspecificos {
public:
    uint8_t tendido = 0;
    Bicho* explosivo = nullptr;
    Bicho* asociando = nullptr;
    Bicho* tendidoPor = nullptr;
};
