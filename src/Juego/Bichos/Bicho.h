// Stand-in for the character until the entities are built: a named object that safe references
// may point at, with its behaviour.
#pragma once

#include "Juego/Bichos/Referenciable.h"
#include "Juego/Comportamientos/Compor.h"

#include <cstdint>

class PoligonoSuelo;
class VolColision;

class Bicho : public Referenciable {
public:
    explicit Bicho(const char* nombreToken = "") { SetNombreToken(nombreToken); }

    void NotifyEvento(int32_t, intptr_t) override {}

    Compor* GetComportamiento() const { return comportamiento_; }
    // The behaviour is not owned by the stand-in.
    void SetComportamiento(Compor* c) { comportamiento_ = c; }

    // What a floor polygon's occupant reads of the character.
    float posicion[3] = {0, 0, 0};
    uint32_t angulo = 0;
    int32_t indiceEscenario = -1;
    PoligonoSuelo* poligono = nullptr;
    VolColision* volColision = nullptr;

private:
    Compor* comportamiento_ = nullptr;
};
