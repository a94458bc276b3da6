// An animated model as an engine drawable: it renders its model and the models attached to it
// into an image per view slot, keeps the images in a small cache keyed by what changes the
// picture, and blits the cached image on later frames.
#pragma once

#include "EngineGrafico/Animacion/GEObjetoMalla.h"
#include "EngineGrafico/GEAnimCache.h"
#include "EngineGrafico/GEDescriptorSilueta.h"
#include "EngineGrafico/GEDibujante3D.h"
#include "EngineGrafico/GEObjetoEngine.h"

#include <cstdint>
#include <memory>
#include <vector>

class GEAnimacion3d;
class GEControlJuntas;
class GEObjeto3D;
class GEObjetoAnimCache;

// A rendering asked for on a cache miss.
struct PeticionRender {
    int slot = 0;
    int32_t detalle = 0;                   // the image is 1 / 2^detalle of full size
    float x = 0.0f, y = 0.0f;              // the root's view point, snapped to the detail grid
    float profundidad = 0.0f;              // the root's view depth
    float fx = 0.0f, fy = 0.0f, fz = 0.0f; // what the snapping and flooring dropped
    GEControlJuntas* control = nullptr;    // null for the entry classes that do not keep it
};

// What renders a tree into a cache entry's image on a miss (the 3D drawer plugs in here). The
// tree's objects are the root, then each child's subtree in order (GetNumHijos, GetHijo).
class RenderAnimCache {
public:
    virtual ~RenderAnimCache() = default;
    // Fills imagen (empty when nothing showed); false when the tree was culled.
    virtual bool Renderiza(GEObjetoAnimCache& raiz, const VistaDibujo& vista, const PeticionRender& p,
                           GEBitmapRLE16& imagen) = 0;
    // The last live object went: the shared work buffers can go.
    virtual void LiberaCompartidos() {}
};

// A slot's last render and every input it was drawn from, byte for byte: a render whose inputs
// are the same puts the kept packing again instead of drawing.
struct MemoRenderAnim {
    bool valido = false;
    std::vector<uint8_t> clave;
    // What posing, transforming and drawing read, taken before posing: equal, the packing is put
    // without posing. Empty when the last render could not take it (a controller that cannot tell
    // all its state).
    std::vector<uint8_t> previa;
    GEPaquete3D paquete;
    // What the drawing left in the shared settings and the drawer.
    int32_t nivelFiltro = 0;
    uint16_t colorSilueta = 0;
};

// The tree's box in view units around the root's projected point.
struct CajaRender {
    float minimo[3] = {}, maximo[3] = {};
    bool vacia = true;
    void Suma(const float mn[3], const float mx[3]);
};

// The work buffers every render shares, one place per object of the rendered tree (root 0).
struct BuffersAnimCache {
    GEBufferNodos nodos[8];
    GEMallaBuffer vertices[8], sombras[8];
    GEProyeccion proyecciones[8];
};

class GEObjetoAnimCache : public GEObjetoEngine, public FuenteSiluetaModelo {
public:
    static constexpr int32_t kTipo = 4;
    static constexpr int kMaxHijos = 8;
    // The shared render buffers have this many places.
    static constexpr int32_t kMaxArbol = 8;
    // Images at most this big stay in the heap; the block pool takes them otherwise.
    static constexpr int32_t kTamanoPool = 3500;

    GEObjetoAnimCache() = default;
    ~GEObjetoAnimCache() override { GEObjetoAnimCache::Libera(); }

    int Init();
    bool AddHijo(GEObjeto3D* datos, GEObjetoAnimCache* hijo);
    bool QuitaHijo(GEObjetoAnimCache* hijo);
    void CreaCache();

    void Libera() override;
    void Reinicia() override;
    bool Actualiza() override;
    bool Inicia(int32_t capacidad, int32_t paso) override;
    bool Inicia2(int32_t capacidad, int32_t paso) override;
    // The motion trail: on with Avanza, off with Retrocede.
    void Avanza() override;
    void Retrocede() override;
    void PreparaVista(int slot, const VistaDibujo& vista, const Vec3* posicion, uint32_t angulo, const ZoomPar* zoom,
                      int32_t sello) override;
    bool GetExtension(GERectangulo& out, int slot) override;
    bool GetRectPantalla(GERectangulo& out, int slot) override;
    // a is the detail (0 full, 1 half, 2 quarter), b the other-scene argument.
    bool Dibuja(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen, int32_t a,
                int32_t b) override;
    void DibujaMascara(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen,
                       GEElementoGrafico* mascara) override;
    void SetFlagsDibujo(int32_t f) override { dibujoCompleto = uint8_t(f & 0xFF); }

    // The draw parameters and mesh object of the bound model (null when unbound).
    void SetModelo(GEAnimacion3d* a) { modelo = a; }
    GEAnimacion3d* GetModelo() const { return modelo; }
    GEAnimCacheBase* GetCache() const { return cache.get(); }
    GEEntradaAnimCache* GetEntradaHueco(int slot) const {
        return slot >= 0 && slot < NUM_HUECOS_VISTA ? porHueco[slot] : nullptr;
    }
    int GetNumHijos() const { return int(numHijos); }
    GEObjetoAnimCache* GetHijo(int i) const { return i >= 0 && i < int(numHijos) ? hijos[i].objeto : nullptr; }
    GEObjeto3D* GetDatosHijo(int i) const { return i >= 0 && i < int(numHijos) ? hijos[i].datos : nullptr; }
    GEObjetoAnimCache* GetPadre() const { return padre; }
    int32_t GetTotalArbol() const { return totalArbol; }

    // Null brings back the engine's own render (GERenderAnimCache).
    static void SetRender(RenderAnimCache* r);
    static int32_t GetNumVivos();

    int32_t tipo = 0;
    bool enUso = false;
    float zoom = 1.0f, zoomInverso = 1.0f;
    uint32_t angulo = 0;
    Vec3 posicion;
    GEControlJuntas* control = nullptr;
    int32_t modoCache = 2, capacidad = 8, paso = 0;
    uint8_t dibujoCompleto = 0, deAnimador = 0, reRender = 0;
    float escalaDibujo = 1.0f;
    // The game's drawing mode for the model (its water depth drawing).
    int32_t modoModelo = 0;
    // Set by CreaCache.
    int32_t creacion = 0;

    bool TieneRastro() const { return rastro != nullptr; }
    // The slot's render memo, made on first use; null for a bad slot or without memory.
    MemoRenderAnim* GetMemo(int slot);

    // For the renderer. The box from the bounding sphere or quad of the root's draw parameters;
    // true when one was there. A quad facing away sets cortado.
    bool CalculaCaja(const VistaDibujo& vista, const PeticionRender& p, CajaRender& caja, bool& cortado) const;
    // Poses and transforms the tree into the shared buffers, each object at its place (the root
    // at 0, then each child's subtree; a hidden child only takes its place), and grows the box by
    // every object's bounds (the root's replace it unless the box came from CalculaCaja).
    void TransformaArbol(const VistaDibujo& vista, const PeticionRender& p, CajaRender& caja, bool conCaja);
    // Null while no object is live.
    static BuffersAnimCache* GetBuffers();

    // The screen outline of the posed tree at full size for the view last drawn: the convex hull
    // of every drawn vertex, and the projected position. No points without a model or buffers.
    void GetContorno(const GEProyeccion& proy, std::vector<Vec2>& puntos, Vec2& posicionPantalla) override;
    // The turn and tilt of the view the outline is taken for (set by Dibuja).
    uint32_t giroContorno = 0, inclinacionContorno = ANGULO_90;

private:
    // Per slot: what the area showed under the last image, and where, with the view origin then.
    struct Rastro {
        GEBitmapPlano imagen[NUM_HUECOS_VISTA];
        GERectangulo rect[NUM_HUECOS_VISTA];
        Vec2 origen[NUM_HUECOS_VISTA];
        bool conOrigen[NUM_HUECOS_VISTA] = {};
    };
    struct Hijo {
        GEObjetoAnimCache* objeto = nullptr;
        GEObjeto3D* datos = nullptr;
    };
    // Drops the binding unless it already is this mode with capacity 8 and step 0.
    void CambiaModo(int32_t m, int32_t c, int32_t p);
    void LimpiaHuecos();
    void SumaTotal(int32_t d);
    void Transforma(GEObjetoAnimCache& raiz, int32_t& lugar, const VistaDibujo& vista, const PeticionRender& p,
                    CajaRender& caja, bool conCaja);

    void Blit(GEAreaDibujo& area, GEEntradaAnimCache& e, float x, float y, float factor, GEElementoGrafico* mascara);

    std::unique_ptr<GEAnimCacheBase> cache;
    std::unique_ptr<Rastro> rastro;
    std::unique_ptr<MemoRenderAnim> memo[NUM_HUECOS_VISTA];
    GEEntradaAnimCache* porHueco[NUM_HUECOS_VISTA] = {};
    GEObjetoAnimCache* padre = nullptr;
    uint32_t numHijos = 0;
    int32_t totalArbol = 1;
    Hijo hijos[kMaxHijos];
    GEAnimacion3d* modelo = nullptr;
};
