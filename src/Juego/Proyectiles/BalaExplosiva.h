// Exploding projectiles: the base that keeps the shooter, the impact place and the clock, and the
// three kinds, one per side of the shooter, that burst at the impact point and hit the first
// suitable entity there once.
#pragma once

#include "Juego/Bichos/RefSegura.h"

#include <cstdint>
#include <memory>

class Bicho;
class GEEfectoSuelo;
class PoligonoSuelo;
class StreamGrabacion;

class BalaExplosiva {
public:
    BalaExplosiva() = default;
    virtual ~BalaExplosiva() { RefSegura::Reset(&tirador); }
    BalaExplosiva(const BalaExplosiva&) = delete;
    BalaExplosiva& operator=(const BalaExplosiva&) = delete;

    // 0, or 1 without shooter, position or polygon, or in dummy mode without the shooter's dummy.
    // The last two values: whether the hit carries a parameter, and the parameter.
    virtual int Init(Bicho* tirador, const float* pos, PoligonoSuelo* poligono, int32_t sinUso, uint8_t modoDummy,
                     int32_t, int32_t, int32_t conParametro, int32_t parametro);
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
    // The burst drawn at the impact point, saved apart from the block: a byte, 1 when it shows.
    virtual int SerializaRafaga(int grabar, StreamGrabacion* s);

    Bicho* GetTirador() const;
    void Reset();

    // Started by Init.
    uint8_t activo = 0;
    RefSegura tirador;
    float pos[3] = {};
    PoligonoSuelo* poligono = nullptr;
    // Running (between the kind's start and its end), and done: the world deletes it then.
    uint8_t explotando = 0;
    uint8_t ocioso = 1;
    int32_t ticks = 0;
    // Tested for a hit (set by Dispara with 0), and the hit already delivered.
    uint8_t flagDisparo = 0;
    uint8_t flagTipo = 0;
    int32_t indiceSector = -1;
    // The hit names the shooter's dummy instead of the shooter.
    uint8_t modoDummy = 0;
    // The hit's order carries "valor" as its parameter.
    uint8_t conValor = 0;
    int32_t valor = 0;
};

// What the three kinds share: launched at the impact point, drawn as a short burst there, it
// hits at most one entity and ends once the burst has played and at least 7 ticks have passed.
class BalaExplosivaComun : public BalaExplosiva {
public:
    static constexpr int32_t kTicksVida = 7;
    static constexpr float kRadioImpacto = 10.0f;
    static constexpr float kAlturaImpacto = 15.0f;

    BalaExplosivaComun();
    ~BalaExplosivaComun() override;
    // The order template the hit delivers, the dummy flag, whether the point drops onto the
    // polygon's floor, whether the burst is drawn, then the parameter flag and value. 1 without
    // shooter, point or polygon, or when a drawn burst cannot be made (no scene or image).
    int Init(Bicho* tirador, const float* pos, PoligonoSuelo* poligono, int32_t plantilla, uint8_t modoDummy,
             int32_t enSuelo, int32_t dibujada, int32_t conParametro, int32_t parametro) override;
    // Deletes the burst, then stops.
    uint8_t Para() override;
    // Running, not done, the countdown at 7.
    void Dispara(int32_t flag) override;
    // Counts down and plays the burst; done once both have ended.
    void Update() override;
    // The first hit only: event 5 with the kept order template and the shooter as source. Never
    // an entity marked unhittable, nor a hiding place or foxhole without an occupant of another
    // side than the shooter's.
    void ImpactaBicho(Bicho* b) override;
    float GetParametroA() const override { return kRadioImpacto; }
    float GetParametroB() const override { return kAlturaImpacto; }
    // The base's block, then the order template and the countdown.
    int Serializa(int grabar, StreamGrabacion* s) override;
    // The burst: its presence byte and, when 1, its first image (0..2) and the time it has left
    // (a float, 0 to 7); a loaded burst is made again on the image that time shows.
    int SerializaRafaga(int grabar, StreamGrabacion* s) override;

    bool IsDibujada() const { return efecto != nullptr; }

    std::unique_ptr<GEEfectoSuelo> efecto;
    int32_t imagenRafaga = 0;
    int32_t plantilla = 0;
    int32_t cuenta = 0;

protected:
    // The burst at the projectile's place with the given first image (0..2); 1 when it cannot be made.
    int CreaRafaga(int32_t imagen);
    // The shooter's side the hiding-place test compares with.
    int32_t GetBandoTirador() const;
};

// Side 0 shoots at sides 1 and 2, but not at a disguised ally.
class BalaExplosivaTipo0 : public BalaExplosivaComun {
public:
    bool IsObjetivoValido(Bicho* b) override;
    int32_t GetValor() const override { return 0; }
};

class BalaExplosivaTipo1 : public BalaExplosivaComun {
public:
    bool IsObjetivoValido(Bicho* b) override;
    int32_t GetValor() const override { return 1; }
};

class BalaExplosivaTipo2 : public BalaExplosivaComun {
public:
    bool IsObjetivoValido(Bicho* b) override;
    int32_t GetValor() const override { return 2; }
};

// A projectile of saved kind 0, 1 or 2; null for another kind or without memory.
BalaExplosiva* CreaBalaExplosivaTipo(int32_t tipo);

// The world's projectiles' bursts in the list's order, after their count (on load the restored
// list's); 0, or 1 when the stream failed or a value is out of range.
int SerializaRafagasMundo(int grabar, StreamGrabacion* s);
