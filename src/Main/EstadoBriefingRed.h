// State 11: the network twin of the briefing state; the script advances inside the network
// runner's turns so that every machine plays it alike.
#pragma once

#include "Main/EstadoBriefing.h"

#include <cstdint>

class PartidaRed;

// Loading, messages and events as the local briefing; the script's turns, drawing and input are
// its own.
class EstadoBriefingRed : public EstadoBriefing {
public:
    ~EstadoBriefingRed() override;
    void Update() override;
    void Draw(GEAreaDibujo& area) override;
    void OnInput(const EventoInput& evento) override;
    void Activa() override;
    void Desactiva() override;

    // One turn of the script; true when it is over.
    bool UpdateBriefing();
    // Whether the game may tick during this turn.
    bool IsVentanaLista() const;
    // The end-of-briefing message: the end event and the return state.
    void FinBriefing();
    // Every player reported the current voice wait over: the script goes on.
    void MarcaVentana();

    // The runner of the turns: the one given, else the application's while a network game runs.
    PartidaRed* GetPartida();
    PartidaRed* partida = nullptr;

    int32_t vueltaActivacion = 0;

private:
    // The player's voice waits stop reporting to this state's runner.
    void SueltaEsperas();
};
