// State 10: a briefing script played over the game view or between letterbox bars.
#pragma once

#include "Pantalla/SupraInterfaz/Visor.h"
#include "Main/EstadoAplicacion.h"

#include <cstdint>
#include <memory>
#include <string>

class ReproductorBriefing;

class EstadoBriefing : public EstadoAplicacion {
public:
    EstadoBriefing();
    ~EstadoBriefing() override;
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
    // The script (or opening message) to play, the state that follows and the loaders' byte.
    void SetMensaje(const char* t, int32_t v, bool f);
    ReproductorBriefing* GetReproductor() const { return reproductor.get(); }

    std::string texto;
    int32_t vuelta = ESTADO_MENU_PRINCIPAL; // return state
    bool flag = false;
    bool pausado = false;
    // The main viewer's camera when the state was entered; put back when it is left.
    CamaraVisor camaraGuardada;

protected:
    // Entering: the game screen's voices, music, overlays and camera moves stop, and the main
    // viewer's camera is kept; the world's sounds play on when asked.
    void ActivaBriefing(bool reanudaSonidos);
    // The script's end event goes to the world's mission, when both exist.
    void LanzaEventoFin();
    std::unique_ptr<ReproductorBriefing> reproductor;

private:
    void Termina(bool conEvento);
};

// The two letterbox bars over a drawing area: its width and a quarter of its height, at the top
// and at the bottom.
struct GERectangulo;
void GetBarrasBriefing(int32_t ancho, int32_t alto, GERectangulo& arriba, GERectangulo& abajo);
