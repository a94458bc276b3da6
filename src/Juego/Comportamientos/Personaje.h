// Stand-in for the character record the player-unit behaviour keeps: only the suit kind, the
// step options, the state word, the scenario and the capability bits that other code reads.
#pragma once

#include <cstdint>

class Personaje {
public:
    // The TIPOTRAJE code of the worn suit; 6 is no suit.
    int32_t tipoTraje = 6;
    uint32_t opcionesPaso = 0;
    int32_t estadoPersonaje = 0x500000;
    int32_t idEscenario = -1;
    // Capability n is bit n % 32 of word n / 32.
    uint32_t capacidades[2] = {};
    // The two life gauges (the life icon reads them).
    float vida1 = 1.0f;
    float vida2 = 1.0f;
};
