// Stand-in for the creature support's entity (ente) until the entities are built: a named object
// that safe references may point at, its name being its token.
#pragma once

#include "Juego/Bichos/Referenciable.h"
#include "utils/NodoMsb.h"

#include <cstdint>

class Ente : public Referenciable {
public:
    explicit Ente(const char* nombre = "") { SetNombreToken(nombre); }

    void NotifyEvento(int32_t, intptr_t) override {}
    const char* GetNombre() const { return GetNombreToken(); }
    // Reads the body of its ENTES entry: only the name ("NOMBRE") meanwhile. 0 on success.
    virtual int Load(const NodoMsb* cuerpo) {
        char nombre[32] = {};
        cuerpo->GetNombreTag("NOMBRE", nombre, "");
        SetNombreToken(nombre);
        return 0;
    }

    // Bit 0x1: registered in the world's entity list.
    uint16_t marcasMundo = 0;
};

// Stand-in for the patrol ente.
class EntePatrulla : public Ente {};
