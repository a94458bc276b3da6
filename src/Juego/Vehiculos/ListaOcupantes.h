// The occupant list of a passage entity (a wire fence) and the fence's data record with its
// occupancy flag.
#pragma once

#include "Juego/Bichos/PartesBicho.h"

#include <cstdint>
#include <vector>

class Bicho;

class ListaOcupantes {
public:
    // The last character in the list, walking from the end, whose activity (its motor's order
    // state word) is 0; null when there is none or the list is empty.
    Bicho* FindUltimoLibre() const;
    // Stand-in for the fence's free slots until the fence crossing is built: the last free slot,
    // -1 when none.
    int32_t FindUltimoLibre(Bicho*) const { return numLibres > 0 ? numLibres - 1 : -1; }

    std::vector<Bicho*> bichos;
    int32_t numLibres = 0;
};

class DatosValla : public DatosEspecificos {
public:
    uint8_t ocupada = 0;
    // A wire fence: it may be crossed whichever way.
    uint8_t pasable = 0;
    ListaOcupantes ocupantes;
};
