// Stand-in for the character until the entities are built: its token name, its behaviour and the
// anchor of the safe references to it.
#pragma once

#include "Juego/Bichos/RefSegura.h"
#include "Juego/Comportamientos/Compor.h"

#include <cstring>

class Bicho {
public:
    explicit Bicho(const char* nombreToken = "") {
        if (nombreToken) std::memcpy(nombreToken_, nombreToken, strnlen(nombreToken, sizeof nombreToken_ - 1));
        RefSegura::InitAncla(&ancla_);
    }
    ~Bicho() { RefSegura::ClearAll(&ancla_); }
    Bicho(const Bicho&) = delete;
    Bicho& operator=(const Bicho&) = delete;

    const char* GetNombreToken() const { return nombreToken_; }
    RefSegura* GetAncla() { return &ancla_; }
    Compor* GetComportamiento() const { return comportamiento_; }
    // The behaviour is not owned by the stand-in.
    void SetComportamiento(Compor* c) { comportamiento_ = c; }

private:
    char nombreToken_[32] = {};
    RefSegura ancla_;
    Compor* comportamiento_ = nullptr;
};
