// Stand-in for the character record the player-unit behaviour keeps: only the suit kind and the
// step options that other code reads.
#pragma once

#include <cstdint>

class Personaje {
public:
    // The TIPOTRAJE code of the worn suit; 6 is no suit.
    int32_t tipoTraje = 6;
    uint32_t opcionesPaso = 0;
    // The two life gauges (the life icon reads them).
    float vida1 = 1.0f;
    float vida2 = 1.0f;
};
