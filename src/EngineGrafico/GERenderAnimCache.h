// The animation cache's render on a miss: the tree's box, pose and transform, the depth-mode
// choice, the raster through the shared 3D drawer, the bounding-volume erase and the packing.
#pragma once

#include "EngineGrafico/GEDibujante3D.h"
#include "EngineGrafico/GEObjetoAnimCache.h"

class GERenderAnimCache : public RenderAnimCache {
public:
    bool Renderiza(GEObjetoAnimCache& raiz, const VistaDibujo& vista, const PeticionRender& p,
                   GEBitmapRLE16& imagen) override;
    // Frees the shared work images.
    void LiberaCompartidos() override;

    // Whether the drawer works in depth mode for this root.
    static bool UsaProfundidad(const GEObjetoAnimCache& raiz);

    GEDibujante3D dibujante;

private:
    void Rasteriza(GEObjetoAnimCache& o, int32_t& lugar, const CajaRender& caja, const PeticionRender& p);
    void DibujaVolumen(const GEObjetoAnimCache& raiz, const CajaRender& volumen, const CajaRender& caja,
                       const PeticionRender& p, const VistaDibujo& vista);
};

// The render the animation cache uses unless another is set.
GERenderAnimCache& GetRenderAnimCacheMotor();
