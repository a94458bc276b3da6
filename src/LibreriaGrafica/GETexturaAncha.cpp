// Palette textures widened through a colour row.
#include "LibreriaGrafica/GETexturaAncha.h"

size_t GETexturaAncha::TexelesUsados(int32_t w, int32_t h, bool bandas) {
    if (w < 1 || w > 256 || h < 1 || h > 256) return 0;
    // The renderers mask the coordinates with the size less one.
    const size_t mx = size_t(w - 1), my = size_t(h - 1);
    if (!bandas) return (my << 8) + mx + 1;
    return ((my >> 3) << 11) + (mx << 3) + 7 + 1;
}

const uint16_t* GETexturaAncha::Prepara(const uint8_t* tex, int32_t w, int32_t h, bool bandas, const uint16_t* pal,
                                        uint32_t version) {
    const size_t n = TexelesUsados(w, h, bandas);
    if (!tex || !pal || n == 0) return nullptr;
    if (tex == tex_ && pal == pal_ && w == w_ && h == h_ && bandas == bandas_ && version == version_)
        return datos_.data();
    // Texels to spare: the vector loops read each texel as the low half of a 32-bit word, and a
    // row's 32 texels from any column.
    if (!bandas) {
        datos_.assign(n + kSobrantes, 0);
        for (size_t i = 0; i < n; i++) datos_[i] = pal[tex[i]];
    } else {
        // Band-layout texels go to rows of 256, every row of the last band included.
        const size_t filas = size_t((h + 7) & ~7);
        datos_.assign((filas - 1) * 256 + size_t(w) + kSobrantes, 0);
        for (size_t y = 0; y < filas; y++)
            for (size_t x = 0; x < size_t(w); x++) datos_[y * 256 + x] = pal[tex[(y & 7) + 8 * x + 2048 * (y >> 3)]];
    }
    tex_ = tex;
    pal_ = pal;
    w_ = w;
    h_ = h;
    bandas_ = bandas;
    version_ = version;
    return datos_.data();
}
