// Stand-in for the special-object picture state until its screens are built.
#pragma once

#include "Main/EstadoProvisional.h"

#include <string>

class EstadoImagen : public EstadoProvisional {
public:
    EstadoImagen() : EstadoProvisional(true) {}
    void SetImagen(const char* fichero) { imagen = fichero ? fichero : ""; }
    std::string imagen;
};
