// State 8: the inventory window in a network game: the game is drawn behind it and the lockstep
// turns go on.
#pragma once

#include "Main/EstadoInventario.h"

class EstadoInventarioRed : public EstadoInventario {
public:
    void Update() override;
    void Draw(GEAreaDibujo& area) override;
    void OnInput(const EventoInput& evento) override;
};
