// State 15: the manual and objectives window over the game.
#pragma once

#include "Main/EstadoAplicacion.h"

class EstadoManual : public EstadoAplicacion {
public:
    void Update() override;
    void Draw(GEAreaDibujo& area) override;
    void OnInput(const EventoInput& evento) override;
    void OnDesactivaVentana() override;
    void OnActivaVentana() override;
    void Activa() override;
    void Desactiva() override;
};
