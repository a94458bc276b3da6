// The character record a player or allied behaviour attaches to its entity: what the character may
// do (capabilities, state and option bits, weapon words), the windows it acts through, its owner
// and its two life gauges. It is neither owned nor saved by the entity; its member defaults are
// what `ResetPersonaje` gives.
#pragma once

#include <cstdint>

class Bicho;

class Personaje {
public:
    // Capability n is bit n % 32 of word n / 32.
    uint32_t capacidades[3] = {};
    // Read by the reset only: -1 until a behaviour sets it.
    float reservado1 = -1.0f;
    // 0x100, 0x200, 0x400, 0x800 and 0x80000000: the character is not free.
    int32_t estadoPersonaje = 0x500000;
    // Which window features the character uses.
    uint32_t opcionesVentana = 0;
    uint32_t reservado2 = 0, reservado3 = 0;
    uint32_t reservado4 = 8;
    uint32_t opcionesPaso = 0;
    int32_t idEscenario = -1;
    Bicho* ventanaActual = nullptr;
    // The windows through which the character may act on another scenario.
    Bicho* ventanaRemota1 = nullptr;
    Bicho* ventanaRemota2 = nullptr;
    Bicho* objetoLlevado2 = nullptr;
    Bicho* dueno = nullptr;
    // The two windows assigned to the character.
    Bicho* parVentanas[2] = {};
    // Non-zero when the character may use that weapon.
    int32_t armaFusilMirilla = 0, armaPistola = 0, armaBazooka = 0, armaFusil = 0, armaMetralleta = 0, armaArpon = 0;
    // The two life gauges the life icon reads.
    float vida1 = 0, vida2 = 0;
    // The TIPOTRAJE code of the worn suit; 6 is no suit.
    int32_t tipoTraje = 6;
};
