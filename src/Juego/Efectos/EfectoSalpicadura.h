// Point effects at an entity's place: the base, and the splash image on the water surface.
#pragma once

#include "Juego/Bichos/RefSegura.h"

#include <cstdint>
#include <memory>

class Bicho;
class GEEfectoSuelo;
class GELibreriaGrafica;
class PoligonoSuelo;

class EfectoPuntual {
public:
    EfectoPuntual() = default;
    virtual ~EfectoPuntual() { RefSegura::Reset(&bicho); }
    EfectoPuntual(const EfectoPuntual&) = delete;
    EfectoPuntual& operator=(const EfectoPuntual&) = delete;

    // 0, or 1 when an argument is missing.
    int Init(Bicho* b, const float* p, PoligonoSuelo* pol);
    // The former active byte.
    virtual uint8_t Para();
    virtual void Arranca() = 0;
    virtual void Update() = 0;
    Bicho* GetBicho() const;
    bool IsAcabado() const { return acabado != 0; }

    uint8_t activo = 0;
    RefSegura bicho;
    float pos[3] = {};
    PoligonoSuelo* poligono = nullptr;
    uint8_t corriendo = 0;
    uint8_t acabado = 1;
};

class EfectoSalpicadura : public EfectoPuntual {
public:
    EfectoSalpicadura();
    ~EfectoSalpicadura() override;
    // 0, or 1 when the base cannot start, the entity's scenario has no scene or the image index
    // is outside the library.
    int Lanza(Bicho* b, const float* p, PoligonoSuelo* pol, GELibreriaGrafica* lib, float radio, int32_t imagen,
              int32_t cuenta, int32_t modo, float velocidad);
    uint8_t Para() override;
    void Arranca() override;
    void Update() override;

    std::unique_ptr<GEEfectoSuelo> suelo;
};

// A jump splash ("JumpSplash01" of the effects library, radius 30) at the point for the entity,
// started and handed to the world; false when it cannot be made.
bool LanzaSalpicaduraSalto(Bicho* b, const float* p, PoligonoSuelo* pol);
