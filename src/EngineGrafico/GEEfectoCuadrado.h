// The circular lens: a table of source indices per pixel of the lens square, drawn as a 4-pixel
// average of what lies under it, or made into a 16-bit run-length image.
#pragma once

#include "EngineGrafico/GEBitmapRLE16.h"
#include "LibreriaGrafica/GEBitmap.h"

#include <cstdint>

class GEAreaDibujo;

class GEEfectoCuadrado {
public:
    GEEfectoCuadrado() = default;
    virtual ~GEEfectoCuadrado() { Libera(); }
    GEEfectoCuadrado(const GEEfectoCuadrado&) = delete;
    GEEfectoCuadrado& operator=(const GEEfectoCuadrado&) = delete;

    // A lens of the size (at most 255, made odd); 1 when memory ran out, nothing kept then.
    int Crea(int32_t tamano);
    void Libera();
    // The round lens: magnification 1 / (asin(b) * 2/pi / a) at the centre, 1/a at the rim.
    void Genera(float a, float b);
    // The eyepiece: stretched by a to the right of the centre and fading towards its right edge.
    void Genera3(float a, float b, float k);

    void Draw(GEAreaDibujo& area, int32_t x, int32_t y, bool rojo) { DrawEfecto(area, x, y, rojo, false); }
    // Two lenses side by side, the right one mirrored.
    void DrawDoble(GEAreaDibujo& area, int32_t x, int32_t y);
    void DrawEfecto(GEAreaDibujo& area, int32_t x, int32_t y, bool rojo, bool espejo);

    // The lens image, made on first use; null when it cannot be made.
    GEBitmapRLE16* GetBitmap();
    // Fills the lens image from the area around (x, y).
    void CapturaBitmap(GEAreaDibujo& area, int32_t x, int32_t y, bool rojo) { GeneraBitmap(area, x, y, rojo); }

    // Codes d pixels as clear and opaque runs (0 is clear) at buffer + offset; offset advances.
    static void CodificaFila(uint8_t* buffer, const uint16_t* pixeles, int32_t& offset, int32_t d);
    // The coded size a lens image of side d may need: alternating clear and opaque pixels take
    // three bytes each.
    static int32_t TamanoCodificado(int32_t d) { return d * (3 * d + 4); }

    int32_t GetLado() const { return indices_.ancho; }
    const uint16_t* GetFilaIndices(int32_t fila) { return reinterpret_cast<const uint16_t*>(indices_.GetFila(fila)); }
    GEBitmapPlano& GetIndices() { return indices_; }

private:
    void GeneraBitmap(GEAreaDibujo& area, int32_t x, int32_t y, bool rojo);
    // The averaged colour of table pixel (f, c), f and c at least 1.
    uint16_t Media(int32_t f, int32_t c, bool rojo);

    GEBitmapPlano indices_;
    GEBitmapPlano captura_;
    GEBitmapRLE16* imagen_ = nullptr;
};

// The two lenses made at start-up: the 99-pixel cursor lens and the 75-pixel eyepiece.
struct GEEfectosLente {
    int Init();
    GEEfectoCuadrado cursor;
    GEEfectoCuadrado prismatico;
};
