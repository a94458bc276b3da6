// Stand-in for a viewer's graphic button until the interface's widgets are built: its id and
// graphic name.
#pragma once

#include "Ventanas/V_Ventana.h"

#include <cstdint>
#include <string>

class BotonVisor : public V_Ventana {
public:
    BotonVisor(int32_t idBoton, const char* grafico) : id(idBoton), nombre(grafico) {}
    int32_t id;
    std::string nombre;
};
