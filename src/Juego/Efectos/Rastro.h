// A trace an entity leaves at a place, with a lifetime in ticks (-1 for permanent).
#pragma once

#include "Juego/Bichos/RefSegura.h"

#include <cstdint>

class Bicho;
class PoligonoSuelo;

class Rastro {
public:
    Rastro() = default;
    virtual ~Rastro() { RefSegura::Reset(&bicho); }
    Rastro(const Rastro&) = delete;
    Rastro& operator=(const Rastro&) = delete;

    // Takes a unique "RASTRO%05d" name; 0.
    int Init(Bicho* b, const float (&p)[3], PoligonoSuelo* pol, int32_t valor1, int32_t valor2, int32_t vida);
    virtual void Para() { activo = 0; }
    // Counts the lifetime down (not when 0 or permanent); the lifetime after the step.
    virtual int32_t Tick();
    Bicho* GetBicho() const;

    uint8_t activo = 0;
    char nombre[32] = {};
    int32_t vida = 0;
    int32_t valores[2] = {};
    float pos[3] = {};
    PoligonoSuelo* poligono = nullptr;
    RefSegura bicho;
};
