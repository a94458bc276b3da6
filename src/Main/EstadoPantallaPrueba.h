// State 6: the developer test screen, a grey screen with one window tree.
#pragma once

#include "Main/EstadoAplicacion.h"

class GestorVentanas;

class EstadoPantallaPrueba : public EstadoAplicacion {
public:
    ~EstadoPantallaPrueba() override { EstadoPantallaPrueba::Libera(); }
    int Init();
    void Libera() override;
    void Update() override;
    void Draw(GEAreaDibujo& area) override;
    void OnInput(const EventoInput& evento) override;
    void OnDesactivaVentana() override;
    void OnActivaVentana() override;
    int32_t GetCursor() override;

    GestorVentanas* gestor = nullptr;
};
