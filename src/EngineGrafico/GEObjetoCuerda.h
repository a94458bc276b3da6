// A rope or cable between two 3D points, rendered once per view angle (2-degree steps) into a
// cached 16-bit run-length image of an 8-colour pattern.
#pragma once

#include "EngineGrafico/GEObjetoEngine.h"

#include <cstdint>
#include <memory>
#include <vector>

class GEBitmapRLE16;
class GEPaleta;
class GETransformacionColor;

class GEObjetoCuerda : public GEObjetoEngine {
public:
    static constexpr int32_t kTipo = 10;
    enum { COLOR_PLANO = 0, COLOR_CUERDA = 1 };

    GEObjetoCuerda();
    ~GEObjetoCuerda() override;

    // Colour set 0 takes (r, g, b) for every rope of set 0; 1 is the brown rope. Always 1.
    int Init(const Vec3& a, const Vec3& b, int32_t conjunto, uint8_t r, uint8_t g, uint8_t bl,
             const GETransformacionColor* t, uint8_t translucida);
    void Libera() override;
    void PreparaVista(int slot, const VistaDibujo& vista, const Vec3* posicion, uint32_t angulo, const ZoomPar* zoom,
                      int32_t sello) override;
    // False when the slot's image was made anew.
    bool Dibuja(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen, int32_t a,
                int32_t otraEscena) override;
    void DibujaMascara(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen,
                       GEElementoGrafico* mascara) override;

    // The line of colour indexes 0..7 (cycling) into an 8-bit work image of w x h (255 empty).
    static void DibujaLinea(std::vector<uint8_t>& img, int32_t w, int32_t h, int32_t x0, int32_t y0, int32_t x1,
                            int32_t y1);
    // The work image as a 16-bit run-length image through the rope's palette.
    std::unique_ptr<GEBitmapRLE16> CreaImagen(std::vector<uint8_t>& img, int32_t w, int32_t h) const;

    struct Hueco {
        std::unique_ptr<GEBitmapRLE16> imagen;
        int32_t giro = -1, inclinacion = -1;
        Vec2 extremos[2];
    };

    bool enUso = false;
    int32_t tipo = 0;
    float zoom = 1.0f, zoomInverso = 1.0f;
    Vec3 extremos[2];
    std::unique_ptr<GEPaleta> paleta;
    uint8_t translucida = 0;
    int32_t conjunto = 0;
    Hueco huecos[NUM_HUECOS_VISTA];
};
