// State 13: the game stands still behind a frozen picture of itself.
#pragma once

#include "Main/EstadoAplicacion.h"

#include <memory>

class GEBitmapPlano;

class EstadoPausa : public EstadoAplicacion {
public:
    EstadoPausa();
    ~EstadoPausa() override;
    int Init();
    void Libera() override;
    void Update() override {}
    void Draw(GEAreaDibujo& area) override;
    void OnInput(const EventoInput& evento) override;
    void Activa() override;
    void Desactiva() override;
    const GEBitmapPlano* GetImagen() const { return imagen.get(); }

    int32_t vuelta = ESTADO_JUEGO; // return state

private:
    void LimpiaMapeador();

    std::unique_ptr<GEBitmapPlano> imagen;
};
