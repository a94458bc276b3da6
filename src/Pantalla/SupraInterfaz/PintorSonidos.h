// The game screen's sound painter: while it exists, the option "PINTARSONIDOS" is on and the player
// is in developer mode, the world draws its noises in their scenarios' scenes and each viewer marks
// the places of the world's playing loops; neither is drawn while the application shows a message.
#pragma once

#include "Juego/Sonidos/GestorRuidos.h"

class GEAreaDibujo;
class GEVista;
class GestorSndFis;

class PintorSonidos {
public:
    PintorSonidos() { GestorRuidos::SetPintor(true); }
    ~PintorSonidos() { GestorRuidos::SetPintor(false); }
    PintorSonidos(const PintorSonidos&) = delete;
    PintorSonidos& operator=(const PintorSonidos&) = delete;

    // Marks the world's positioned loops over a viewer's picture (its area, its view).
    void Dibuja(GEAreaDibujo& area, const GEVista* vista) const;
    // The same with a given sound manager; false when nothing may be drawn.
    static bool DibujaLoops(GEAreaDibujo& area, const GEVista& vista, const GestorSndFis& sonidos);
};
