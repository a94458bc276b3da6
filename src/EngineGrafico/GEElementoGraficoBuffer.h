// The view's mask element over its depth mask: scene objects open a mask region for their screen
// rectangle, draw clipped by its handle and close it. For now it hands out no mask (handle 0).
#pragma once

#include "LibreriaGrafica/GEAreaDibujo.h"

#include <cstdint>

class GEElementoGraficoBuffer {
public:
    virtual ~GEElementoGraficoBuffer() = default;
    virtual int32_t AbreRegion(const GERectangulo&) { return 0; }
    virtual void CierraRegion(int32_t) {}
};
