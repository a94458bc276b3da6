// A face's 3D head drawn from the front into a picture of its own.
#pragma once

#include "EngineGrafico/Animacion/GEObjetoMalla.h"

#include <memory>

class GEAnimacion3d;
class GEBitmap;

class RenderCabeza {
public:
    // The instance posed on its channels, seen from the front; null when nothing of it is drawn
    // (no mesh, no geometry, nothing in view).
    std::unique_ptr<GEBitmap> Renderiza(GEAnimacion3d& animacion);

private:
    GEBufferNodos nodos;
    GEMallaBuffer vertices;
};
