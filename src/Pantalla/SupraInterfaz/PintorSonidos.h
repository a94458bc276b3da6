// The game screen's sound painter: while it exists and the option "PINTARSONIDOS" is on, the world
// draws its noises in their scenarios' scenes.
#pragma once

#include "Juego/Sonidos/GestorRuidos.h"

class PintorSonidos {
public:
    PintorSonidos() { GestorRuidos::SetPintor(true); }
    ~PintorSonidos() { GestorRuidos::SetPintor(false); }
    PintorSonidos(const PintorSonidos&) = delete;
    PintorSonidos& operator=(const PintorSonidos&) = delete;
};
