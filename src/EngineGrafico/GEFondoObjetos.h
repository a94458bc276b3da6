// The scene decals: scorch sprites and footprints left on the ground for a while, with a small
// picture per view clipped by the scenery in front and faded by the remaining lifetime.
#pragma once

#include "EngineGrafico/GEProyeccion.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"

#include <cstdint>
#include <memory>
#include <vector>

class GEFondoObjetos;
class GEPaleta;

// Rows of the scenery in front of a picture: fills n bytes from column x of row fila (0 open,
// 1 edge, 2 covered) and answers whether anything covers that row.
class GEMascarasFila {
public:
    virtual ~GEMascarasFila() = default;
    virtual bool LlenaFila(int32_t fila, int32_t x, int32_t n, uint8_t* buffer) = 0;
};

// One of the 16 footprint glyphs (22.5 degrees apart), trimmed to its pixels.
struct GlifoHuella {
    int32_t ancho = 0, alto = 0, puntoX = 0, puntoY = 0;
    std::vector<uint8_t> pixeles; // 1 light, 2 dark
};
// The table, built on first use.
const GlifoHuella* GetGlifosHuella();
// The glyph of a footprint angle seen by a view of that turn: 0 to 15.
int32_t DireccionHuella(uint32_t angulo, uint32_t giroVista);

class GEObjetoFondo {
public:
    static constexpr int kHuecos = 8;
    struct Parte {
        bool existe = false;
        GERectangulo rect;
        std::unique_ptr<GEBitmapPlano> imagen;
    };

    virtual ~GEObjetoFondo() = default;
    int Init(GEFondoObjetos* duenoObjeto, const Vec3& p, uint32_t v, int32_t vida);
    void LiberaPartes();
    void LiberaParte(int hueco);
    // Screen rectangle for a view slot.
    virtual void Coloca(int hueco, const GEProyeccion& p, uint32_t giroVista) = 0;
    // The slot's picture, clipped by the masks when given. False without memory.
    virtual bool Construye(int hueco, GEMascarasFila* mascaras) = 0;
    // Draws the slot's picture with the row the lifetime asks for.
    void Dibuja(int hueco, GEAreaDibujo& area, const Vec2& origen, float zoom);
    // The palette row a picture of filas rows shows at this lifetime.
    int32_t FilaPaleta(int32_t filas) const;

    int32_t vida = 0; // ticks; negative never expires
    Parte partes[kHuecos];
    Vec3 pos;
    uint32_t valor = 0;
    GEFondoObjetos* dueno = nullptr;

protected:
    bool Recorta(int hueco, GEMascarasFila* mascaras);
};

class GESpriteFondo : public GEObjetoFondo {
public:
    int InitConDatos(GEFondoObjetos* d, const Vec3& p, GEBitmap* im, int32_t v);
    void Coloca(int hueco, const GEProyeccion& p, uint32_t giroVista) override;
    bool Construye(int hueco, GEMascarasFila* mascaras) override;

    GEBitmap* imagen = nullptr;
};

class GEHuellaFondo : public GEObjetoFondo {
public:
    int InitConValor(GEFondoObjetos* d, const Vec3& p, uint32_t angulo, int32_t clase, int32_t v);
    void Coloca(int hueco, const GEProyeccion& p, uint32_t giroVista) override;
    bool Construye(int hueco, GEMascarasFila* mascaras) override;
    void DibujaGlifo(int32_t d, uint8_t* destino, int32_t pitch) const;

    int32_t clase = 0; // 0, 2, 4 or 6
    int32_t direccion[kHuecos] = {};
};

class GEFondoObjetos {
public:
    static constexpr int32_t kMaxSprites = 50;
    static constexpr int32_t kMaxHuellas = 300;
    static constexpr int32_t kVidaHuella = 200;
    static constexpr int32_t kVidaSprite = 500;

    GEFondoObjetos() = default;
    ~GEFondoObjetos() { Libera(); }
    GEFondoObjetos(const GEFondoObjetos&) = delete;
    GEFondoObjetos& operator=(const GEFondoObjetos&) = delete;

    // Empties the decals and takes a use of the shared footprint palette; 0, or 1 without memory.
    int Init();
    void Libera();
    void AddSprite(const Vec3& p, GEBitmap* imagen, int32_t vida);
    int AddPunto(const Vec3& p, uint32_t angulo, int32_t clase, int32_t vida);
    // Counts lifetimes down; a decal whose lifetime reaches 0 or below goes.
    void Avanza(int32_t ticks);
    void QuitaVista(const GERectangulo& r, int hueco);
    void ResetVistas();

    int32_t GetNumSprites() const { return numSprites; }
    int32_t GetNumHuellas() const { return numHuellas; }
    GESpriteFondo* GetSprite(int32_t i) { return i >= 0 && i < numSprites ? sprites[size_t(i)].get() : nullptr; }
    GEHuellaFondo* GetHuella(int32_t i) { return i >= 0 && i < numHuellas ? huellas[size_t(i)].get() : nullptr; }

    bool iniciado = false;

private:
    template <class T> T* Hueco(std::vector<std::unique_ptr<T>>& v, int32_t& cuenta, int32_t limite);
    template <class T> void AvanzaLista(std::vector<std::unique_ptr<T>>& v, int32_t& cuenta, int32_t ticks);

    std::vector<std::unique_ptr<GEHuellaFondo>> huellas;
    int32_t numHuellas = 0;
    std::vector<std::unique_ptr<GESpriteFondo>> sprites;
    int32_t numSprites = 0;
    bool usaPaleta = false;
};

// The palette footprints share: 17 colours, 16 rows from faint to strong. Null while no decal
// holder is initialised.
GEPaleta* GetPaletaHuellas();
