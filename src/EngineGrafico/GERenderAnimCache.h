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
    // Renders that posed the tree since start-up (those whose inputs before posing were as last
    // time are not counted).
    uint32_t GetNumPoses() const { return numPoses; }

    GEDibujante3D dibujante;

private:
    // Work space of the key: kept so that a render allocates nothing.
    std::vector<uint8_t> clave, previa;
    std::vector<int32_t> usados;
    uint32_t numDibujos = 0, numPoses = 0;

private:
    // Each object of the tree in order: with dibuja false its depths are quantised to the box,
    // with dibuja true it is drawn.
    void Rasteriza(GEObjetoAnimCache& o, int32_t& lugar, const CajaRender& caja, const PeticionRender& p, bool dibuja);
    // Appends what drawing the tree's objects reads (their posed vertices, draw parameters and
    // materials); false when the draw reads what is not kept here (texture offsets).
    bool ClaveArbol(GEObjetoAnimCache& o, int32_t& lugar, const PeticionRender& p, std::vector<uint8_t>& clave);
    // Appends what posing and transforming the tree's objects read, and their materials; modo is
    // the one the object takes from the root.
    void ClavePrevia(GEObjetoAnimCache& o, int32_t& lugar, int32_t modo, std::vector<uint8_t>& clave);
    // Starts a key with what both keys read first: the shared settings, the request and the view.
    void ClaveComun(const GEObjetoAnimCache& raiz, const VistaDibujo& vista, const PeticionRender& p,
                    std::vector<uint8_t>& clave) const;
    // Puts the kept packing into the image and gives back the settings its drawing left behind.
    void PonMemorizado(const MemoRenderAnim& memo, GEBitmapRLE16& imagen);
    // What transforming the tree leaves besides the buffers: each shown child takes its parent's mode.
    static void PonModos(GEObjetoAnimCache& o);
    // Appends each material the object's polygons use, once, as the drawing looks it up.
    void ClaveMateriales(GEObjetoMalla* malla, const GEDatosEsqueleto* g, const GEParametrosDibujo3D& prm, int32_t modo,
                         std::vector<uint8_t>& clave);
    void DibujaVolumen(const GEObjetoAnimCache& raiz, const CajaRender& volumen, const CajaRender& caja,
                       const PeticionRender& p, const VistaDibujo& vista);
};

// The render the animation cache uses unless another is set.
GERenderAnimCache& GetRenderAnimCacheMotor();
