// State 7: the inventory and exchange window over the game.
#pragma once

#include "Main/EstadoConVentanas.h"

class EstadoInventario : public EstadoConVentanas {
public:
    void Update() override;
    void Draw(GEAreaDibujo& area) override;
    void OnInput(const EventoInput& evento) override;
    void Activa() override;
    // A closed window sends the pad interface back to its character.
    void Desactiva() override;
    int32_t GetCursor() override;

protected:
    // The game screen's window tree.
    GestorVentanas* GetArbol() const override;
};
