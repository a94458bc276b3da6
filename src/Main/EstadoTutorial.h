// State 12: a tutorial script that alternates scripted sequences and phases where the player plays.
#pragma once

#include "Main/EstadoAplicacion.h"

#include <memory>
#include <string>

// Declares the tutorial state, which owns a script and a briefing player that Init creates and
// Libera drops. CargaScript fills both, and the getters lend them out without giving up ownership.
class BriefingMision;
class ReproductorBriefing;

class EstadoTutorial : public EstadoAplicacion {
public:
    EstadoTutorial();
    ~EstadoTutorial() override;
    int Init();
    void Libera() override;
    void Update() override;
    void Draw(GEAreaDibujo& area) override;
    void OnInput(const EventoInput& evento) override;
    void Activa() override;
    void Desactiva() override;
    void NotificaEvento(const char* texto) override;
    void RecibeValor(int32_t valor) override;
    int32_t GetCursor() override;

    int CargaScript(const char* nombre);
    BriefingMision* GetScript() const { return script.get(); }
    ReproductorBriefing* GetReproductor() const { return reproductor.get(); }

    // Copied from the script's control flag by Update. While it is false, OnInput passes nothing
    // to the game.
    bool juegoActivo = false; // game phase
    std::string nombreScript;

private:
    std::unique_ptr<BriefingMision> script;
    std::unique_ptr<ReproductorBriefing> reproductor;
};
