// State 2: a running network mission; the network runner advances the game in lockstep turns.
#pragma once

#include "Main/EstadoJuego.h"

class PartidaRed;

class EstadoJuegoRed : public EstadoJuego {
public:
    int Init();
    void Update() override;
    void Draw(GEAreaDibujo& area) override;
    void OnInput(const EventoInput& evento) override;
    void Desactiva() override;
    void OnMisionCargada() override;
    void OnMisionReiniciada() override;
    void OnPartidaCargada() override;

    // The network game whose turns drive this state: the one given, else the application's while
    // a network game runs.
    PartidaRed* GetPartida();
    PartidaRed* partida = nullptr;
};
