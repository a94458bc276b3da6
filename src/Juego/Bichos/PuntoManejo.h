// A handling point: a place where an entity is met away from its own position. Each dummy carries
// one, owned by the dummy's entity and standing where the dummy stands, and the world finds it by
// its owner (Mundo::FindPuntoManejo). Safe references point at it through the anchor that opens
// the record.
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
