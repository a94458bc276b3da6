// Stand-in for the character until the entities are built: a named object that safe references
// may point at, with its behaviour.
#pragma once

#include "Juego/Bichos/Referenciable.h"
#include "Juego/Comportamientos/Compor.h"

class Bicho : public Referenciable {
public:
    explicit Bicho(const char* nombreToken = "") { SetNombreToken(nombreToken); }

    void NotifyEvento(int32_t, intptr_t) override {}

    Compor* GetComportamiento() const { return comportamiento_; }
    // The behaviour is not owned by the stand-in.
    void SetComportamiento(Compor* c) { comportamiento_ = c; }

private:
    Compor* comportamiento_ = nullptr;
};
