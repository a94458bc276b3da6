// Behaviours that tests make through the registry, handed back to it when they go.
#pragma once

#include "Juego/Registros/RegistrosClases.h"

struct DestruyeComporRegistrado {
    void operator()(Compor* c) const { RegistroCompor::Destruye(c); }
};
