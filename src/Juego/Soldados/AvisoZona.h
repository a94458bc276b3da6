// The warning a soldier aiming at an enemy sends to the objects of the map zone the enemy stands
// in (event 224): each object may answer with an entity to hand the warning on.
#pragma once

#include <cstdint>

class Bicho;

struct AvisoZona {
    static constexpr int32_t kEvento = 224;

    Bicho* enemigo = nullptr;
    // Left empty, or set to the enemy himself, the warning goes no further.
    Bicho* respuesta = nullptr;
};
