// State 1: a running single-player mission, shown and driven by the game screen.
#pragma once

#include "Main/EstadoConVentanas.h"

// The world's loops and streams: paused when the game state is left, sounding again when it, or an
// overlay that shows the game behind it, is entered. Nothing without a world.
void PausaSonidosMundo();
void ReanudaSonidosMundo();
// Each frame of a mission state: takes or gives back the captured mouse as the game screen asks
// for relative movement, and hands it the frame's movement.
void ActualizaRatonRelativo();

class EstadoJuego : public EstadoConVentanas {
public:
    int Init();
    void Libera() override { inicializado = false; }
    void Update() override;
    void Draw(GEAreaDibujo& area) override;
    void OnInput(const EventoInput& evento) override;
    void Activa() override;
    void Desactiva() override;
    void OnMisionCargada() override;
    void OnPartidaCargada() override;
    int32_t GetCursor() override;

    bool sonidosPausados = false;
    bool restauraVisores = false;

protected:
    // The game screen's window tree.
    GestorVentanas* GetArbol() const override;
    // The key and joystick state the mapper reads for held actions.
    void RefrescaMapeador();
    // Mapper translation, then the game screen's mouse and key passes.
    void PasaEvento(const EventoInput& evento, bool pausadoRed);
};
