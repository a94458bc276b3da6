// Stand-in for the character until the entities are built: a named object that safe references
// may point at.
#pragma once

#include "Juego/Bichos/Referenciable.h"

class Bicho : public Referenciable {
public:
    explicit Bicho(const char* nombreToken = "") { SetNombreToken(nombreToken); }

    void NotifyEvento(int32_t, intptr_t) override {}
};
