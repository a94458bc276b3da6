// 16-bit run-length sprites made at run time (model renders, the lens effect, game objects): rows
// of groups (clear, edge, opaque, edge) behind a row table, in a heap block or a 3,500-byte block
// of the pool.
#pragma once

#include "LibreriaGrafica/GEBitmap.h"

#include <cstdint>

class GEBitmapRLE16 : public GEBitmap {
public:
    enum { TIPO_RLE16 = 0x12 };

    GEBitmapRLE16() = default;
    ~GEBitmapRLE16() override { GEBitmapRLE16::Libera(); }

    // A block of bytes + 4 * alto from the heap: the row table, then the coded data. 1 when
    // memory ran out or the size is not representable.
    int Crea(int32_t ancho, int32_t alto, int32_t bytes);
    // As Crea, from one block of the pool; 1 when it does not fit a block or none is free.
    int CreaPool(int32_t ancho, int32_t alto, int32_t bytes);
    // Keeps the block when bytes + 4 * alto is smaller than it; else releases the image. 1 when
    // the image was empty or had to be released.
    int Recrea(int32_t ancho, int32_t alto, int32_t bytes);
    void Libera() override;
    bool EsTransparente(int32_t x, int32_t y) override;
    // Modes 1 to 6; null for an empty image and for modes above 6. Sets the blend weights.
    FuncionSpan GetSpan(ModoDibujo modo, int32_t alfa, uint8_t escalado, uint8_t mascara) override;

    // Writes row offset fila (from the coded data).
    void SetOffsetFila(int32_t fila, uint32_t offset);
    // True when every row lies inside the coded data and covers the width exactly.
    bool ValidaFilas() const;

    // The block's size; negative when it came from the pool.
    int32_t tamanoBloque = 0;

    // Images made since start-up.
    static uint32_t numCreadas;

private:
    void Pon(int32_t ancho, int32_t alto, uint8_t* bloque, int32_t tamanoBloque);
};
