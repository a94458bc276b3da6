// A palette texture kept widened through one palette row, so that a span renderer's texel costs
// one load; made again when the texels, the size, the layout, the row or the palette's version
// differ from those it was made from.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

class GETexturaAncha {
public:
    // Zero texels after the last one used.
    static constexpr size_t kSobrantes = 64;

    // The texels tex (w x h, row or band layout) through the colour row pal of a palette at version
    // version (GEPaleta::GetVersion); null when the size is outside 1..256. The copy is in rows of
    // 256 texels whatever the layout (a band texture's rows up to the end of its last band) and
    // holds kSobrantes texels more than its last row's last texel, so that a texel can be read as
    // the low half of a 32-bit word, and a row's 32 texels from any column.
    const uint16_t* Prepara(const uint8_t* tex, int32_t w, int32_t h, bool bandas, const uint16_t* pal,
                            uint32_t version);
    // Forgets the copy: the next Prepara makes it again (texels rewritten in place).
    void Invalida() {
        tex_ = nullptr;
        invalidaciones_.fetch_add(1, std::memory_order_relaxed);
    }
    // Changes whenever any texture's texels may have been rewritten in place: a picture drawn from
    // texels holds while this and their palette's version stay the same.
    static uint32_t GetInvalidaciones() { return invalidaciones_.load(std::memory_order_relaxed); }

    // Bytes of a texture of w x h that the span renderers can read: the last texel's offset plus one.
    static size_t TexelesUsados(int32_t w, int32_t h, bool bandas);

private:
    // Materials are made by the loader thread too.
    static inline std::atomic<uint32_t> invalidaciones_{0};
    std::vector<uint16_t> datos_;
    const uint8_t* tex_ = nullptr;
    const uint16_t* pal_ = nullptr;
    int32_t w_ = 0, h_ = 0;
    bool bandas_ = false;
    uint32_t version_ = 0;
};
