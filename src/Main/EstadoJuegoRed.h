// State 2: a running network mission; the network runner advances the game in lockstep turns.
#pragma once

#include "Main/EstadoJuego.h"

class PartidaRed;

class EstadoJuegoRed : public EstadoJuego {
public:
    int Init();
    void Update() override;
    void Activa() override;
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

// The first state that shows a freshly loaded network mission (its briefing or the game) starts
// the turn engine; a quick load under way leaves it as it stands.
void IniciaPartidaPendiente(PartidaRed* p);
