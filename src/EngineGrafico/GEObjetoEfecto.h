// A billboard sprite at a 3D point: one image or a frame chosen by viewing angle, scaled, tinted by
// a palette row and optionally drawn through the view's occlusion mask.
#pragma once

#include "EngineGrafico/GEObjetoEngine.h"

#include <cstdint>
#include <memory>

class GEBitmap;
class GEBitmapRLE;
class GEListaBitmaps;

// Frames by viewing angle: frame i covers 360 / n degrees from i * 360 / n.
struct GEConjuntoImagenes {
    uint32_t n = 0;
    GEBitmap** imagenes = nullptr;
};

// A nearest-neighbour copy of an 8-bit run-length image at scale s (same palette); null when it
// cannot be made or would be empty.
std::unique_ptr<GEBitmapRLE> ReescalaRLE(const GEBitmap& im, float s);

class GEObjetoEfecto : public GEObjetoEngine {
public:
    enum { MASCARA_SI_CENTRO_OCULTO = 0x100, SIN_MASCARA = 0x200 };
    static constexpr int32_t kTipo = 6;

    ~GEObjetoEfecto() override { GEObjetoEfecto::Libera(); }

    int Init();
    void Libera() override;
    void PreparaVista(int slot, const VistaDibujo& vista, const Vec3* posicion, uint32_t angulo, const ZoomPar* zoom,
                      int32_t sello) override;
    bool Dibuja(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen, int32_t a,
                int32_t otraEscena) override;
    void DibujaMascara(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen,
                       GEElementoGrafico* mascara) override;

    // The image a slot shows: its frame, or the single image; null when none.
    GEBitmap* GetImagen(int slot) const;

    bool enUso = false;
    int32_t tipo = 0;
    float zoom = 1.0f, zoomInverso = 1.0f;
    uint32_t angulo = 0;
    Vec3 posicion;
    uint32_t anguloConjunto = 0;
    float dx = 0.0f, dy = 0.0f, dz = 0.0f;
    float escala = 1.0f;
    int32_t modoDibujo = DIBUJO_NORMAL;
    int32_t nivel = 0;
    int32_t filaBase = 0;
    GEBitmap* imagen = nullptr;
    const GEConjuntoImagenes* conjunto = nullptr;
    int32_t cuadro[NUM_HUECOS_VISTA] = {};
    // A frame record: its images drawn together over one anchor, the first at the bottom. While it
    // holds more than one image it is drawn instead of the single image.
    const GEListaBitmaps* registro = nullptr;
    // Images by view slot, not owned: slot i shows entry i (none past the list or for a null
    // entry). Set, it takes the place of the single image and the angle frames.
    GEBitmap* const* imagenesHueco = nullptr;
    int32_t numImagenesHueco = 0;

private:
    // The frame record's images when it is drawn in their place; null otherwise.
    const GEListaBitmaps* Capas() const;
    // One image with its anchor at (sx, sy) on the area.
    void DibujaImagen(GEAreaDibujo& area, GEBitmap* im, float sx, float sy, float z, GEElementoGrafico* mascara);

    // Each slot's projected anchor.
    Vec2 ancla[NUM_HUECOS_VISTA] = {};
};

// A flat polygon of n 3D points filled with one colour.
class GEObjetoPoligono : public GEObjetoEngine {
public:
    static constexpr int32_t kTipo = 5;

    int Init(const Vec3* puntos, uint32_t n, uint16_t color, int32_t modo);
    void Libera() override;
    void PreparaVista(int slot, const VistaDibujo& vista, const Vec3* posicion, uint32_t angulo, const ZoomPar* zoom,
                      int32_t sello) override;
    bool Dibuja(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen, int32_t a,
                int32_t otraEscena) override;
    void DibujaMascara(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen,
                       GEElementoGrafico* mascara) override;

    bool enUso = false;
    int32_t tipo = 0;
    float zoom = 1.0f, zoomInverso = 1.0f;
    Vec3 posicion;
    std::unique_ptr<Vec3[]> puntos;
    std::unique_ptr<Vec3[]> proyectados; // NUM_HUECOS_VISTA x n
    uint32_t numPuntos = 0;
    uint16_t color = 0;
    int32_t modoDibujo = DIBUJO_NORMAL;
};
