// A glowing outline around a scene object's picture: an engine drawable added as one more part of
// the object, rebuilt per view from what the picture-carrying part hands its descriptor.
#pragma once

#include "EngineGrafico/GEBitmapRLE16.h"
#include "EngineGrafico/GEObjetoEngine.h"

#include <cstdint>
#include <memory>

class GEObjetoSilueta : public GEObjetoEngine {
public:
    static constexpr int32_t kTipo = 8;
    enum : int32_t { NIVEL = 0, BANDA = 1 };

    GEObjetoSilueta() = default;
    ~GEObjetoSilueta() override { GEObjetoSilueta::Libera(); }

    int Init(int32_t tipoSilueta);
    void Libera() override;
    void SetColor(uint8_t r, uint8_t g, uint8_t b);
    // Where a rising band ends: 128 before any image, else the tallest image plus 32.
    int32_t GetLimite() const { return limite <= 0 ? 128 : limite + 32; }

    void PreparaVista(int slot, const VistaDibujo& vista, const Vec3* posicion, uint32_t angulo, const ZoomPar* zoom,
                      int32_t sello) override;
    // a carries the view's detail level.
    bool Dibuja(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen, int32_t a,
                int32_t b) override;
    void DibujaMascara(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen,
                       GEElementoGrafico* mascara) override;

    // Builds the view's outline of a run-length source (16-bit or 8-bit); 0.
    int CreaContorno(int vista, const GEBitmap* fuente, bool de16, bool tamanoCompleto);
    GEBitmapRLE16* GetImagen(int vista) const {
        return vista >= 0 && vista < NUM_HUECOS_VISTA ? imagenes[vista].get() : nullptr;
    }
    // The outline colour of kind 0, or the starting one of kind 1 for a source of height alto.
    uint16_t ColorInicial(int32_t alto) const;

    // A colour with each 5:6:5 channel lowered n steps (green two at a time), stopping at 0.
    static uint16_t Oscurece(uint16_t c, int32_t n);

    int32_t tipo = 0;
    bool enUso = false;
    float zoom = 1.0f, zoomInverso = 1.0f;
    int32_t tipoSilueta = NIVEL;
    uint8_t reconstruir = 0;
    uint8_t alias = 0;
    uint8_t tamanoCompleto = 0;
    uint8_t usaMascara = 0;
    int32_t filaBanda = 0;
    int32_t limite = -1;
    int32_t nivel = 0;
    uint16_t color = 0;
    int32_t desplazamiento[NUM_HUECOS_VISTA] = {};
    int32_t modoDibujo = DIBUJO_SUMA;
    Vec3 posicion;

private:
    std::unique_ptr<GEBitmapRLE16> imagenes[NUM_HUECOS_VISTA];
};
