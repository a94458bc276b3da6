// Stand-in for the creature support's entity (ente) until the entities are built: a named object
// that safe references may point at, its name being its token.
#pragma once

#include "Juego/Bichos/Referenciable.h"

#include <cstdint>

class Ente : public Referenciable {
public:
    explicit Ente(const char* nombre = "") { SetNombreToken(nombre); }

    void NotifyEvento(int32_t, intptr_t) override {}
    const char* GetNombre() const { return GetNombreToken(); }

    // Bit 0x1: registered in the world's entity list.
    uint16_t marcasMundo = 0;
};

// Stand-in for the patrol ente.
class EntePatrulla : public Ente {};
