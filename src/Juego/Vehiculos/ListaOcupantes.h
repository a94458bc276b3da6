// Stand-in for the occupant list of a passage entity (a wire fence) until the vehicle and mount
// behaviours are built: the fence's data record with its occupancy flag and free slots.
#pragma once

#include "Juego/Bichos/PartesBicho.h"

#include <cstdint>

class ListaOcupantes {
public:
    // The last free slot, -1 when none.
    int32_t FindUltimoLibre(Bicho*) const { return numLibres > 0 ? numLibres - 1 : -1; }

    int32_t numLibres = 0;
};

class DatosValla : public DatosEspecificos {
public:
    uint8_t ocupada = 0;
    // A wire fence: it may be crossed whichever way.
    uint8_t pasable = 0;
    ListaOcupantes ocupantes;
};
