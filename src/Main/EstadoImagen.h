// State 18: a special picture an entity shows, over a black screen.
#pragma once

#include "Main/EstadoAyuda.h"

#include <string>

class EstadoImagen : public EstadoAyuda {
public:
    void Libera() override;
    void OnInput(const EventoInput& evento) override;
    void Activa() override;

    // The picture file; null clears it.
    void SetNombre(const char* fichero);
    const std::string& GetNombre() const { return nombre; }

private:
    std::string nombre;
};
