// The burst: 32 sprite puffs thrown out of a point into a scene for 40 ticks, and the puff
// operations the explosion's smoke trails share.
#pragma once

#include "EngineGrafico/GEProyeccion.h"

#include <cstdint>

class GEEscena;
class GEObjeto3D;
class GEObjetoEfecto;

struct GEPuff {
    GEObjeto3D* objeto = nullptr;
    int32_t vida = 0;
    Vec3 velocidad;
};

class GEEfectoNombrado {
public:
    static constexpr int kNumPuffs = 32;
    static constexpr int32_t kTicks = 40;

    GEEfectoNombrado() = default;
    virtual ~GEEfectoNombrado() { GEEfectoNombrado::Libera(); }
    GEEfectoNombrado(const GEEfectoNombrado&) = delete;
    GEEfectoNombrado& operator=(const GEEfectoNombrado&) = delete;

    // 1 when "Smoke" is missing from the effects library.
    int Init(GEEscena* e, const Vec3& centro, uint32_t giro, uint32_t inclinacion);
    virtual void Libera();
    // The ticks left.
    virtual int32_t Avanza();

    // Makes the puff's scene object with its only part the given sprite (the object owns it from
    // then on); 1 when the object cannot be made (the sprite is then the caller's).
    static int CreaPuff(GEEscena* e, GEPuff& p, const Vec3& posicion, float radio, int32_t vida, GEObjetoEfecto* o);
    static void QuitaPuff(GEEscena* e, GEPuff& p);

    GEEscena* escena = nullptr;
    int32_t restantes = 0;
    Vec3 centro;
    uint32_t giro = 0, inclinacion = 0;
    GEPuff puffs[kNumPuffs];
};
