// Exploding projectiles: the base that keeps the shooter, the impact place and the clock; the
// three kinds' own target, impact and explosion are stand-ins whose start refuses, so a shot that
// asks for one launches none.
#pragma once

#include "Juego/Bichos/RefSegura.h"

#include <cstdint>

class Bicho;
class PoligonoSuelo;
class StreamGrabacion;

class BalaExplosiva {
public:
    BalaExplosiva() = default;
    virtual ~BalaExplosiva() { RefSegura::Reset(&tirador); }
    BalaExplosiva(const BalaExplosiva&) = delete;
    BalaExplosiva& operator=(const BalaExplosiva&) = delete;

    // 0, or 1 without shooter, position or polygon, or in dummy mode without the shooter's dummy.
    virtual int Init(Bicho* tirador, const float* pos, PoligonoSuelo* poligono, int32_t sinUso, uint8_t modoDummy,
                     int32_t, int32_t, int32_t, int32_t);
    // The former active byte.
    virtual uint8_t Para();
    virtual void Dispara(int32_t flag);
    virtual void Update();
    // What each kind supplies.
    virtual bool IsObjetivoValido(Bicho* b) = 0;
    virtual void ImpactaBicho(Bicho* b) = 0;
    // Radius and height of the hit test, and the kind (0, 1 or 2) the saved game names.
    virtual float GetParametroA() const = 0;
    virtual float GetParametroB() const = 0;
    virtual int32_t GetValor() const = 0;
    // The active byte; when active the shooter, the position, the polygon and 24 raw bytes. 0, or 1
    // when a reference or the stream failed (inactive then).
    virtual int Serializa(int grabar, StreamGrabacion* s);

    Bicho* GetTirador() const;
    void Reset();

    uint8_t activo = 0;
    RefSegura tirador;
    float pos[3] = {};
    PoligonoSuelo* poligono = nullptr;
    uint8_t explotando = 0;
    uint8_t ocioso = 1;
    int32_t ticks = 0;
    uint8_t flagDisparo = 0;
    uint8_t flagTipo = 0;
    int32_t indiceSector = -1;
    uint8_t modoDummy = 0;
    uint8_t conValor = 0;
    int32_t valor = 0;
};

// Stand-ins of the three kinds: their start refuses; radius, height and kind are theirs.
template <int32_t Tipo> class BalaExplosivaProvisional : public BalaExplosiva {
public:
    int Init(Bicho*, const float*, PoligonoSuelo*, int32_t, uint8_t, int32_t, int32_t, int32_t, int32_t) override {
        return 1;
    }
    bool IsObjetivoValido(Bicho*) override { return false; }
    void ImpactaBicho(Bicho*) override {}
    float GetParametroA() const override { return 10.0f; }
    float GetParametroB() const override { return 15.0f; }
    int32_t GetValor() const override { return Tipo; }
};

class BalaExplosivaTipo0 : public BalaExplosivaProvisional<0> {};
class BalaExplosivaTipo1 : public BalaExplosivaProvisional<1> {};
class BalaExplosivaTipo2 : public BalaExplosivaProvisional<2> {};

// A projectile of saved kind 0, 1 or 2; null for another kind or without memory.
BalaExplosiva* CreaBalaExplosivaTipo(int32_t tipo);
