// State 6: the developer test screen, a grey screen with one window tree.
#pragma once

#include "Main/EstadoConVentanas.h"

class EstadoPantallaPrueba : public EstadoConVentanas {
public:
    EstadoPantallaPrueba() : EstadoConVentanas(CONTEXTO_PRUEBAS) {}
    ~EstadoPantallaPrueba() override { EstadoPantallaPrueba::Libera(); }
    int Init();
    void Libera() override;
    void Update() override;
    void Draw(GEAreaDibujo& area) override;
};
