// Common body of the application states whose screens are not built yet: they exist, take part
// in the switching and show a black screen.
#pragma once

#include "Main/EstadoConVentanas.h"

class EstadoProvisional : public EstadoConVentanas {
public:
    // Escape leaves an overlay state back to the mission.
    explicit EstadoProvisional(bool vuelveConEscape = false) : vuelveConEscape_(vuelveConEscape) {}
    void Update() override {}
    void Draw(GEAreaDibujo& area) override;
    void OnInput(const EventoInput& evento) override;

private:
    bool vuelveConEscape_;
};
