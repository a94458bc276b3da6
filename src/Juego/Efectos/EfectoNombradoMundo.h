// The burst as a world effect: the puffs of a named effect, advanced by the world's effect pass
// until they are gone.
#pragma once

#include "EngineGrafico/EfectoMundo.h"
#include "EngineGrafico/GEEfectoNombrado.h"

#include <cstdint>

class EfectoNombradoMundo : public EfectoMundo {
public:
    ~EfectoNombradoMundo() override { EfectoNombradoMundo::Quita(); }
    // 0, or 1 without a scene or the effects library's "Smoke".
    int Init(GEEscena* e, const Vec3& centro, uint32_t giro, uint32_t inclinacion);
    void Quita() override;
    // One tick of the puffs; the last one leaves the scene.
    void Update() override;

    GEEfectoNombrado nombrado;
};
