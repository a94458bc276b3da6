// The volumes of a ladder and of a hook: the base volume with a half width, a size and the entity
// whose type data they read.
#pragma once

#include "Juego/Volumenes/Esfera.h"

class Bicho;

class Escala : public Esfera {
public:
    ~Escala() override { Escala::Libera(); }
    void Libera() override;
    void Reset() override;
    int32_t GetTipo() const override { return 11; }
    int32_t GetNumPuntosMuestra() const override { return 4; }
    float GetSemiTamano() const override { return tamano * 0.5f; }
    // After the base: the 16-byte block, the entity, the two offsets.
    int Serializa(int grabar, StreamGrabacion* s) override;

    float semiAnchura = 0; // SEMI_ANCHURA
    float tamano = 0;
    uint32_t igualInvertida = 0; // IGUAL_CUANDO_INVERTIDA
    uint32_t extra = 0;
    Bicho* entidad = nullptr;
    float desplazamiento[2] = {};
};

class Gancho : public Escala {
public:
    int32_t GetTipo() const override { return 12; }
};
