// State 11: the network twin of the briefing state; the script advances inside the network
// runner's turns so that every machine plays it alike.
#pragma once

#include "Main/EstadoAplicacion.h"

#include <cstdint>
#include <memory>
#include <string>

class ReproductorBriefing;

class EstadoBriefingRed : public EstadoAplicacion {
public:
    EstadoBriefingRed();
    ~EstadoBriefingRed() override;
    int Init();
    void Libera() override;
    void Update() override;
    void Draw(GEAreaDibujo& area) override;
    void OnInput(const EventoInput& evento) override;
    void Activa() override;
    void Desactiva() override;
    void NotificaEvento(const char* texto) override;
    void RecibeValor(int32_t valor) override;

    int CargaScript(const char* nombre);
    void SetMensaje(const char* t, int32_t v, bool f);
    // One turn of the script; true when it is over.
    bool UpdateBriefing();
    // Whether the game may tick during this turn.
    bool IsVentanaLista() const;
    // The end-of-briefing message: the end event and the return state.
    void FinBriefing();
    // Every player voted to skip.
    void MarcaVentana();
    ReproductorBriefing* GetReproductor() const { return reproductor.get(); }

    std::string texto;
    int32_t vuelta = ESTADO_MENU_PRINCIPAL;
    bool flag = false;
    int32_t vueltaActivacion = 0;
    bool votoSalto = false; // this machine's skip vote, sent with the next turn

private:
    std::unique_ptr<ReproductorBriefing> reproductor;
};
