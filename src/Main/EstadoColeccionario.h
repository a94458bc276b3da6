// State 19: the collection screen over the game.
#pragma once

#include "Main/EstadoConVentanas.h"

// Puts the collection screen's window tree behind the shared window handling, but handles input
// itself and gives a fixed cursor 0 instead of asking the tree's root.
class EstadoColeccionario : public EstadoConVentanas {
public:
    void Update() override;
    void Draw(GEAreaDibujo& area) override;
    void OnInput(const EventoInput& evento) override;
    void Activa() override;
    void Desactiva() override;
    int32_t GetCursor() override { return 0; }

protected:
    GestorVentanas* GetArbol() const override;
};
