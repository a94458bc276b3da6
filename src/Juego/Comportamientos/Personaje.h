// Stand-in for the character record the player-unit behaviour keeps: only the suit kind, the
// step options, the state word, the scenario and the capability bits that other code reads.
#pragma once

#include <cstdint>

class Bicho;

class Personaje {
public:
    // The TIPOTRAJE code of the worn suit; 6 is no suit.
    int32_t tipoTraje = 6;
    uint32_t opcionesPaso = 0;
    int32_t estadoPersonaje = 0x500000;
    int32_t idEscenario = -1;
    // Capability n is bit n % 32 of word n / 32.
    uint32_t capacidades[3] = {};
    Bicho* dueno = nullptr;
    Bicho* ventanaActual = nullptr;
    Bicho* objetoLlevado2 = nullptr;
    // The windows through which the character may act on another scenario.
    Bicho* ventanaRemota1 = nullptr;
    Bicho* ventanaRemota2 = nullptr;
    // Non-zero when the character may use that weapon.
    int32_t armaFusilMirilla = 0, armaPistola = 0, armaBazooka = 0, armaFusil = 0, armaMetralleta = 0, armaArpon = 0;
    // The two life gauges (the life icon reads them).
    float vida1 = 1.0f;
    float vida2 = 1.0f;
    // Which window features the character uses.
    uint32_t opcionesVentana = 0;
    // The two windows assigned to the character.
    Bicho* parVentanas[2] = {};
};
