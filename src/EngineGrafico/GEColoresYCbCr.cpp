// Colour tables of the packed tile files and the block decoder.
#include "EngineGrafico/GEColoresYCbCr.h"

#include "LibreriaGrafica/GETransformacionColor.h"

#include <atomic>
#include <new>

namespace {

// Gives a number not handed out before in this run, shared by all tables and starting at 1. Crea,
// Libera and A555 each take one, so an equal number means unchanged table contents.
uint64_t NuevaSerieColores() {
    static std::atomic<uint64_t> siguiente{0};
    return siguiente.fetch_add(1, std::memory_order_relaxed) + 1;
}

int32_t Canal(int32_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

uint16_t Empaqueta(int32_t r, int32_t g, int32_t b) {
    return uint16_t(((Canal(r) >> 3) << 11) | ((Canal(g) >> 2) << 5) | (Canal(b) >> 3));
}

// Fixed-point conversion in 1/256 units; the constants include the offset of the unsigned chroma.
// With y, cb and cr all 128 it gives 127, 128, 127. Canal then limits results outside 0 to 255.
void Rgb(int32_t y, int32_t cb, int32_t cr, int32_t& r, int32_t& g, int32_t& b) {
    r = Canal((256 * y + 358 * cr - 45875) >> 8);
    g = Canal((256 * y - 183 * cr - 87 * cb + 34667) >> 8);
    b = Canal((256 * y + 454 * cb - 58129) >> 8);
}

// Builds the word byte by byte, lowest first, so neither alignment nor the machine's byte order
// matters.
uint32_t Palabra(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

uint16_t GEColoresYCbCr::Color565(int32_t y, int32_t cb, int32_t cr) {
    int32_t r, g, b;
    Rgb(y, cb, cr, r, g, b);
    return Empaqueta(r, g, b);
}

bool GEColoresYCbCr::Crea(const uint8_t* codigos, const GETransformacionColor* transformacion) {
    bool antes = creado_;
    Libera();
    if (!codigos) return antes;
    plana_.reset(new (std::nothrow) uint16_t[kEntradas]);
    if (transformacion) transformada_.reset(new (std::nothrow) uint16_t[kEntradas]);
    if (!plana_ || (transformacion && !transformada_)) {
        Libera();
        return antes;
    }
    // The codes take 320 bytes: 256 luma values, addressed by a high and a low nibble, then 32 for
    // cb and 32 for cr.
    const uint8_t* lum = codigos;
    const uint8_t* cbs = codigos + 256;
    const uint8_t* crs = codigos + 288;
    for (uint32_t yh = 0; yh < 16; yh++)
        for (uint32_t cb = 0; cb < 32; cb++)
            for (uint32_t cr = 0; cr < 32; cr++)
                for (uint32_t yl = 0; yl < 16; yl++) {
                    int32_t r, g, b;
                    Rgb(lum[yh * 16 + yl], cbs[cb], crs[cr], r, g, b);
                    uint32_t i = Indice(yh, yl, cb, cr);
                    // Stored before Aplica, which changes r, g and b in place.
                    plana_[i] = Empaqueta(r, g, b);
                    if (transformada_) {
                        transformacion->Aplica(r, g, b, 1.0f);
                        transformada_[i] = Empaqueta(r, g, b);
                    }
                }
    creado_ = true;
    serie_ = NuevaSerieColores();
    return true;
}

void GEColoresYCbCr::Libera() {
    serie_ = NuevaSerieColores();
    plana_.reset();
    transformada_.reset();
    creado_ = false;
    en555_ = false;
}

void GEColoresYCbCr::A555() {
    // A second pass would shift red and green again, so en555_ lets the conversion run once per
    // Crea. It drops green's lowest bit: 0xFFFF becomes 0x7FFF.
    if (!creado_ || en555_) return;
    for (uint16_t* t : {plana_.get(), transformada_.get()})
        if (t)
            for (uint32_t i = 0; i < kEntradas; i++) t[i] = uint16_t(((t[i] >> 1) & 0x7FE0) | (t[i] & 0x1F));
    en555_ = true;
    serie_ = NuevaSerieColores();
}

// Decodes 8 x 8 pixels from 56 bytes: 4 with high luma nibbles, one per 4 x 4 quarter, 20 with a
// 10-bit chroma code per 2 x 2 cell, and 32 with a low luma nibble per pixel. pitch is in bytes.
void DecodificaBloqueTile(const uint16_t* tabla, uint16_t* destino, int32_t pitch, const uint8_t* bloque) {
    uint32_t altas = Palabra(bloque);
    uint32_t croma[6];
    for (int k = 0; k < 5; k++) croma[k] = Palabra(bloque + 4 + 4 * k);
    // Padding for the last cell, which starts in word 4 and also reads word 5.
    croma[5] = 0;
    const uint16_t* bases[16];
    for (uint32_t s = 0; s < 16; s++) {
        uint32_t cuarto = ((s >> 3) << 1) | ((s & 3) >> 1);
        uint32_t h = (altas >> (12 - 4 * cuarto)) & 0xF;
        uint32_t p = 10 * s, w = p >> 5, off = p & 31;
        // Two words are joined because a code can straddle them: cell 3 starts at bit 30 and takes
        // 2 bits from word 0 and 8 from word 1.
        uint64_t v = uint64_t(croma[w]) << 32 | croma[w + 1];
        uint32_t k = uint32_t(v >> (54 - off)) & 0x3FF;
        // Points at 16 neighbouring entries that differ only in the low luma nibble, leaving one
        // lookup per pixel below.
        bases[s] = tabla + h * 16384 + k * 16;
    }
    auto* fila = reinterpret_cast<uint8_t*>(destino);
    for (uint32_t y = 0; y < 8; y++, fila += pitch) {
        uint32_t bajas = Palabra(bloque + 24 + 4 * y);
        auto* px = reinterpret_cast<uint16_t*>(fila);
        const uint16_t* const* b = bases + (y >> 1) * 4;
        for (uint32_t x = 0; x < 8; x++) px[x] = b[x >> 1][(bajas >> (28 - 4 * x)) & 0xF];
    }
}
