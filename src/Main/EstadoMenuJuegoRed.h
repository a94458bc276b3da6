// Stand-in for the network in-game menu state until its screens are built: a black screen behind
// which the network game goes on.
#pragma once

#include "Main/EstadoProvisional.h"

class EstadoMenuJuegoRed : public EstadoProvisional {
public:
    EstadoMenuJuegoRed() : EstadoProvisional(true) {}
    void Update() override;
    void Draw(GEAreaDibujo& area) override;
};
