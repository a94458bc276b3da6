// Footprint of a volume in one view slot: for now only its kind and screen rectangle, enough to
// tell whether an object shows in a view.
#pragma once

#include "LibreriaGrafica/GEAreaDibujo.h"

#include <cstdint>

class GEParteObjeto {
public:
    enum { TIPO_VACIO = 0, TIPO_PUNTO = 1, TIPO_POLIGONO = 2 };

    bool IsVacia() const { return (flags & 0xF) == TIPO_VACIO || rect.ancho <= 0 || rect.alto <= 0; }

    uint8_t solapa = 0;
    uint32_t flags = 0;
    GERectangulo rect;
};
