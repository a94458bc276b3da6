// The colour tables of a packed tile file (every luminance, Cb and Cr combination of its codebook
// as a 16-bit pixel) and the decoder of one 8 x 8 block of a tile.
#pragma once

#include <cstdint>
#include <memory>

class GETransformacionColor;

class GEColoresYCbCr {
public:
    static constexpr uint32_t kTamanoCodigos = 320; // 256 luminances, 32 Cb, 32 Cr
    static constexpr uint32_t kEntradas = 262144;

    // Builds the plain table (and the transformed one when a transformation is given) from the
    // codebook. False, with the old built flag, when memory runs out.
    bool Crea(const uint8_t* codigos, const GETransformacionColor* transformacion);
    void Libera();
    // Turns both tables into 5:5:5 once.
    void A555();

    bool IsCreado() const { return creado_; }
    // Changes with every change of the tables, unique among all tables made.
    uint64_t GetSerie() const { return serie_; }
    // Set 0: the plain table; any other: the transformed one (the plain one when there is none).
    const uint16_t* GetTabla(int conjunto) const {
        return conjunto != 0 && transformada_ ? transformada_.get() : plana_.get();
    }
    // The index of luminance high and low, Cb and Cr indexes in a table.
    static uint32_t Indice(uint32_t yh, uint32_t yl, uint32_t cb, uint32_t cr) {
        return ((yh * 32 + cb) * 32 + cr) * 16 + yl;
    }
    // The 5:6:5 colour of a Y, Cb, Cr triple, before any transformation.
    static uint16_t Color565(int32_t y, int32_t cb, int32_t cr);

private:
    std::unique_ptr<uint16_t[]> plana_, transformada_;
    bool creado_ = false;
    bool en555_ = false;
    uint64_t serie_ = 0;
};

constexpr uint32_t kTamanoBloqueTile = 56;

// Writes the 8 x 8 pixels of one 56-byte block through a colour table; pitch in bytes.
void DecodificaBloqueTile(const uint16_t* tabla, uint16_t* destino, int32_t pitch, const uint8_t* bloque);
