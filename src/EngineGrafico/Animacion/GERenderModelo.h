// A 3D model drawn into a picture of its own, seen from a camera straight in front of it.
#pragma once

#include "EngineGrafico/Animacion/GEObjetoMalla.h"

#include <memory>

class GEAnimacion3d;
class GEBitmap;

class GERenderModelo {
public:
    // The instance posed on its channels, seen through a camera "distancia" away, drawn into the
    // shared 3D drawer and packed; null when nothing of it is drawn (no mesh, no geometry, no
    // work images, nothing in view).
    std::unique_ptr<GEBitmap> Renderiza(GEAnimacion3d& animacion, float distancia);

private:
    // The pose and posed vertices, kept between renders.
    GEBufferNodos nodos;
    GEMallaBuffer vertices;
};
