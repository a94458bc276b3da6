// Water ripples: eleven displacement frames of one quadrant of a ring, built from the library
// "ONDAS.GRL", and the rendering of a ripple that refracts the picture under a ring outwards.
#pragma once

#include "EngineGrafico/GEObjetoEngine.h"

#include <cstdint>
#include <memory>

class GEBitmapPlano;
class GEBitmapRLE16;

class GEOndasAgua {
public:
    static constexpr int kNumCuadros = 11;

    GEOndasAgua();
    ~GEOndasAgua();
    GEOndasAgua(const GEOndasAgua&) = delete;
    GEOndasAgua& operator=(const GEOndasAgua&) = delete;

    // 1 when "ONDAS.GRL" or its "ONDA_00D" is missing or too large.
    int Init();
    // Fills the frames from "ONDA_00D" to "ONDA_10D"; a frame that is missing or of another size
    // stays empty (transparent).
    void Carga();
    void Libera();
    bool IsPreparado() const { return preparado != 0; }
    // Captures the area under the ring centred at (x, y), displaces it through frame and writes
    // the ring image (its size and room set by the caller).
    void RenderOnda(GEBitmapRLE16& anillo, GEAreaDibujo& area, int32_t x, int32_t y, int32_t cuadro, float zoom,
                    float escala);

    // Room a ring image of w x h needs in the worst case (alternating clear and coloured pixels).
    static int32_t TamanoAnillo(int32_t w, int32_t h);

    uint8_t preparado = 0;
    int32_t ancho = 0, alto = 0;
    std::unique_ptr<uint16_t[]> cuadros[kNumCuadros];
    std::unique_ptr<uint16_t[]> filas;
    std::unique_ptr<uint16_t[]> cuadrantes[4]; // top left, top right, bottom left, bottom right
    std::unique_ptr<GEBitmapPlano> trabajo;
};

// The game screen's ripple frames; null while it has none.
void SetOndasAgua(GEOndasAgua* o);
GEOndasAgua* GetOndasAgua();

// The engine half of a noise record: a ring rippling over the ground. Named apart from the game's
// noise record so the two never share a symbol.
class GERuido : public GEObjetoEngine {
public:
    static constexpr int32_t kTipo = 1;

    GERuido();
    ~GERuido() override;

    int InitOnda(float radio);
    void Libera() override;
    void PreparaVista(int slot, const VistaDibujo& vista, const Vec3* posicion, uint32_t angulo, const ZoomPar* zoom,
                      int32_t sello) override;
    void DibujaMascara(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen,
                       GEElementoGrafico* mascara) override;

    bool enUso = false;
    int32_t tipo = 0;
    float zoom = 1.0f, zoomInverso = 1.0f;
    Vec3 posicion;
    float escalaAnillo = 1.0f;
    float zoomVisto = 1.0f;
    int32_t anchoAnillo = 0, altoAnillo = 0;
    int32_t cuadro = 0;
    std::unique_ptr<GEBitmapRLE16> anillo;
};
