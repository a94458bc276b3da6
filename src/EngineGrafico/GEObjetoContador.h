// A part that draws nothing: it holds a count for the scene object it belongs to.
#pragma once

#include "EngineGrafico/GEObjetoEngine.h"

#include <cstdint>

class GEObjetoContador : public GEObjetoEngine {
public:
    static constexpr int32_t kTipo = 3;

    ~GEObjetoContador() override { GEObjetoContador::Libera(); }

    // In use, counting from v; 0.
    int Init(int32_t v);
    void Libera() override;
    // Empty extent and screen rectangles: nothing to draw.
    void PreparaVista(int slot, const VistaDibujo& vista, const Vec3* posicion, uint32_t angulo, const ZoomPar* zoom,
                      int32_t sello) override;
    void DibujaMascara(GEAreaDibujo&, int, const VistaDibujo&, const Vec2*, GEElementoGrafico*) override {}

    bool enUso = false;
    int32_t tipo = 0;
};
