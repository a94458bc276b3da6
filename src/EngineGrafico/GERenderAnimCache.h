// The animation cache's render on a miss: the tree's box, pose and transform, the depth-mode
// choice, the raster through the shared 3D drawer, the bounding-volume erase and the packing.
#pragma once

#include "EngineGrafico/GEDibujante3D.h"
#include "EngineGrafico/GEObjetoAnimCache.h"

#include <cstdint>
#include <vector>

class GERenderAnimCache : public RenderAnimCache {
public:
    bool Renderiza(GEObjetoAnimCache& raiz, const VistaDibujo& vista, const PeticionRender& p,
                   GEBitmapRLE16& imagen) override;
    // Frees the shared work images.
    void LiberaCompartidos() override;

    // Whether the drawer works in depth mode for this root.
    static bool UsaProfundidad(const GEObjetoAnimCache& raiz);

    // Renders drawn since start-up (those that put a kept packing again are not counted).
    uint32_t GetNumDibujos() const { return numDibujos; }

    GEDibujante3D dibujante;

private:
    // Work space of the key: kept so that a render allocates nothing.
    std::vector<uint8_t> clave;
    std::vector<int32_t> usados;
    uint32_t numDibujos = 0;

private:
    // Each object of the tree in order: with dibuja false its depths are quantised to the box,
    // with dibuja true it is drawn.
    void Rasteriza(GEObjetoAnimCache& o, int32_t& lugar, const CajaRender& caja, const PeticionRender& p, bool dibuja);
    // Appends what drawing the tree's objects reads (their posed vertices, draw parameters and
    // materials); false when the draw reads what is not kept here (texture offsets).
    bool ClaveArbol(GEObjetoAnimCache& o, int32_t& lugar, const PeticionRender& p, std::vector<uint8_t>& clave);
    void DibujaVolumen(const GEObjetoAnimCache& raiz, const CajaRender& volumen, const CajaRender& caja,
                       const PeticionRender& p, const VistaDibujo& vista);
};

// The render the animation cache uses unless another is set.
GERenderAnimCache& GetRenderAnimCacheMotor();
