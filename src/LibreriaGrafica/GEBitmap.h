// Images of the graphics library: the base GEBitmap, plain images (8, 16 or 32 bits per pixel)
// and run-length images of 8-bit palette indices.
#pragma once

#include "LibreriaGrafica/PixelesRGB565.h"

#include <cstdint>

class GEBitmap;
class GEElementoGrafico;
class GEPaleta;
struct GEExpansionPaleta;

// A span writer: writes cuenta pixels of image row fila from destino rightwards. Unscaled writers
// take source columns inicio, inicio + 1, ... (paso unused); scaled ones sample column
// (inicio + k * paso) >> 16 for destination pixel k (16.16). paleta is a 256-entry row of
// 5:6:5 pixels (unused by 16-bit images); visibles the mask bytes of masked writers.
using FuncionSpan = void (*)(const GEBitmap& imagen, int32_t fila, uint16_t* destino, int32_t cuenta, int32_t inicio,
                             int32_t paso, const uint16_t* paleta, const uint8_t* visibles);

// The mask of a masked whole draw: row r's visibility bytes are n samples of the element's row
// (fila + r * pasoFila) >> 16 (16.16) from column x, read at level nivel, or through
// LeeFilaEscalada when factor is not 1; a row the element leaves empty is not drawn.
struct MascaraBloque {
    GEElementoGrafico* elemento;
    int64_t fila, pasoFila;
    int32_t x, n, nivel;
    float factor;
};

// The writer of a whole draw: the span writer's rows in one call, each cuenta pixels from inicio
// by paso as FuncionSpan's, for filas rows at most: destination row r (pitch bytes apart from
// destino) shows image row (fila + r * pasoFila) >> 16 (16.16), and the draw ends at the image's
// last row. Masked writers take the mask, unmasked ones null.
using FuncionBloque = void (*)(const GEBitmap& imagen, int64_t fila, int64_t pasoFila, int32_t filas, uint8_t* destino,
                               int64_t pitch, int32_t cuenta, int32_t inicio, int32_t paso, const uint16_t* paleta,
                               const MascaraBloque* mascara);

class GEBitmap {
public:
    enum { TIPO_PLANO8 = 0, TIPO_RLE = 2, TIPO_16 = 0x10, TIPO_32 = 0x20 };

    GEBitmap() = default;
    virtual ~GEBitmap() { GEBitmap::Libera(); }
    GEBitmap(const GEBitmap&) = delete;
    GEBitmap& operator=(const GEBitmap&) = delete;

    virtual void Libera();
    virtual bool EsTransparente(int32_t x, int32_t y);
    virtual const void* GetFilaDirecta(int32_t, int32_t, int32_t, int32_t) { return nullptr; }
    // Writes n pixels of row fila from column x into buffer.
    virtual void LeeFila(uint8_t* buffer, int32_t fila, int32_t x, int32_t n);

    int32_t GetBytesPixel() const { return (tipo & TIPO_32) ? 4 : (tipo & TIPO_16) ? 2 : 1; }
    // The writer for a mode (low four bits 1..6), scaled or not, masked or not; sets the blend
    // weights. Null when the image cannot be drawn that way.
    virtual FuncionSpan GetSpan(ModoDibujo, int32_t, uint8_t, uint8_t) { return nullptr; }
    // The whole-draw writer of GetSpan's writer, or null when the rows are to be drawn one by one
    // through that one; sets the blend weights.
    virtual FuncionBloque GetBloque(ModoDibujo, int32_t, uint8_t, uint8_t) { return nullptr; }
    // False for images whose writers take no palette row: they draw without one.
    virtual bool UsaPaleta() const { return !(tipo & TIPO_16); }
    // Plain: the row's first pixel; run-length: the row's first coded byte.
    const uint8_t* GetDatosFila(int32_t fila) const { return datos + OffsetFila(fila); }
    int32_t GetOffsetFila(int32_t fila) const { return OffsetFila(fila); }
    // Palette images (8-bit plain or run-length): the image decoded through palette row fila (256
    // entries) into ancho × alto pixels, row after row, and for run-length images each pixel's
    // class (0 transparent, 1 translucent, 2 solid); kept for the next draws while the row's
    // colours stay the same. Built on the second draw in a row with the same colours, so that
    // images drawn with changing rows pay nothing. False until then or when not worth it.
    bool ExpansionPaleta(const uint16_t* fila, const uint16_t*& pixeles, const uint8_t*& clases);

    static constexpr int32_t kHolguraExpansion = 16;

    int32_t ancho = 0;
    int32_t alto = 0;
    int32_t tipo = 0;
    int32_t puntoX = 0, puntoY = 0;
    GEPaleta* paleta = nullptr;
    int32_t tamano = 0;
    uint8_t* bloque = nullptr; // the allocation, the row table first
    uint8_t* datos = nullptr;  // plain: first pixel; run-length: first coded byte
    // Set by the drawing area around one draw's rows: the writers then read the decoded image
    // (ExpansionPaleta) instead of the data bytes and the palette. Both end with
    // kHolguraExpansion spare entries, so that a writer may load a few past the last row.
    const uint16_t* expansion = nullptr;
    const uint8_t* expansionClases = nullptr;

protected:
    // Row offsets from datos, one int32 per row.
    int32_t OffsetFila(int32_t fila) const;

private:
    GEExpansionPaleta* cacheExpansion_ = nullptr;
};

class GEBitmapPlano : public GEBitmap {
public:
    ~GEBitmapPlano() override { GEBitmapPlano::Libera(); }
    // A plain image of bits 8, 16 or 32; 0 on success.
    int Crea(int32_t ancho, int32_t alto, int32_t bits);
    void Libera() override;
    uint8_t* GetFila(int32_t fila) { return fila >= 0 && fila < alto ? datos + OffsetFila(fila) : nullptr; }
    FuncionSpan GetSpan(ModoDibujo modo, int32_t alfa, uint8_t escalado, uint8_t mascara) override;
    FuncionBloque GetBloque(ModoDibujo modo, int32_t alfa, uint8_t escalado, uint8_t mascara) override;
};

class GEBitmapRLE : public GEBitmap {
public:
    ~GEBitmapRLE() override { GEBitmapRLE::Libera(); }
    // An empty run-length image: rows × int32 offsets then tamano coded bytes; 0 on success.
    int Crea(int32_t ancho, int32_t filas, int32_t tamano);
    void Libera() override;
    bool EsTransparente(int32_t x, int32_t y) override;
    // DIBUJO_ESPEJO gives the mirrored copy writer (mode 1 only, unscaled, unmasked).
    FuncionSpan GetSpan(ModoDibujo modo, int32_t alfa, uint8_t escalado, uint8_t mascara) override;
    FuncionBloque GetBloque(ModoDibujo modo, int32_t alfa, uint8_t escalado, uint8_t mascara) override;
    void LeeFila(uint8_t* buffer, int32_t fila, int32_t x, int32_t n) override;
    // True when every row offset lies inside the coded bytes.
    bool ValidaFilas() const;
};
