// Stand-in for the in-game menu state until its screens are built: Enter confirms leaving the
// mission for the main menu, Escape goes back to the game.
#pragma once

#include "Main/EstadoProvisional.h"

class EstadoMenuJuego : public EstadoProvisional {
public:
    EstadoMenuJuego() : EstadoProvisional(true) {}
    void OnInput(const EventoInput& evento) override;
};
