// A handling point of an entity's approach description: where a character stands to use it. Safe
// references point at it through the anchor that opens the record.
#pragma once

#include "Juego/Bichos/RefSegura.h"
#include "Juego/Geometria/PosMundo.h"

class Bicho;

struct PuntoManejo {
    RefSegura ancla;
    Bicho* dueno = nullptr;
    PosMundo pos;

    PuntoManejo() { RefSegura::InitAncla(&ancla); }
    PuntoManejo(const PuntoManejo&) = delete;
    PuntoManejo& operator=(const PuntoManejo&) = delete;
};
