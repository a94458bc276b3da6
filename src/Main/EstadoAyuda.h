// State 17: the help picture, DATA\\MENUS\\AYUDA.JPG, over a black screen.
#pragma once

#include "Main/EstadoAplicacion.h"

#include <memory>

// Declares a state that owns a graphic library and draws a single bitmap from it.
class GEBitmap;
class GELibreriaGrafica;

class EstadoAyuda : public EstadoAplicacion {
public:
    EstadoAyuda();
    // Defined where GELibreriaGrafica is complete, which unique_ptr needs to delete it.
    ~EstadoAyuda() override;
    int Init();
    void Libera() override;
    void Update() override {}
    void Draw(GEAreaDibujo& area) override;
    void OnInput(const EventoInput& evento) override;
    void Activa() override;
    void Desactiva() override;
    GEBitmap* GetImagen() const { return imagen; }

protected:
    std::unique_ptr<GELibreriaGrafica> libreria;
    // Not owned: it points into libreria.
    GEBitmap* imagen = nullptr;
};
