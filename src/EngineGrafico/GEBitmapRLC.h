// "rlc " images: one 16-bit picture whose rows alternate clear and opaque runs, read from a
// stream, with the sprite writers of the run-length images.
#pragma once

#include "LibreriaGrafica/GEBitmap.h"

#include <cstdint>

class Fichero;

class GEBitmapRLC : public GEBitmap {
public:
    static constexpr uint32_t kCabecera = 20;

    GEBitmapRLC() = default;
    ~GEBitmapRLC() override { GEBitmapRLC::Libera(); }
    GEBitmapRLC(GEBitmapRLC&& o) noexcept;

    // One image at the stream's position; 0, or 1 with the image empty. The row table and every
    // row are checked against the coded data.
    int Lee(Fichero* f);
    void Libera() override;
    bool EsTransparente(int32_t x, int32_t y) override;
    // Modes 1 to 5 (alpha unused); null for an empty image and other modes.
    FuncionSpan GetSpan(ModoDibujo modo, int32_t alfa, uint8_t escalado, uint8_t mascara) override;
};
