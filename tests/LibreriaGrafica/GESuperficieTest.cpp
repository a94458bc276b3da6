// Surfaces: counted locks, formats, clearing and copies between memory surfaces.
#include "LibreriaGrafica/GESuperficie.h"

#include <gtest/gtest.h>

#include <cstring>

// Exercises in-memory surfaces from creation to copying. Locks are counted per surface and hand
// out a shared descriptor, which stays usable until the count returns to zero. The channel masks
// given at creation decide how colours are packed, how a clear fills each depth and whether a copy
// has to convert. Pixel checks read the memory directly, so they depend on rows padded to four
// bytes.
TEST(GESuperficie, BloqueosContados) {
    GESuperficieMemoria s;
    ASSERT_EQ(s.CreaOffscreen(4, 4, 16, 0xF800, 0x07E0, 0x001F), 0);
    GEDatosSuperficie* a = nullptr;
    GEDatosSuperficie* b = nullptr;
    GEDatosSuperficie* nada = nullptr;
    EXPECT_EQ(s.Unlock(nada), 0); // unlocked: nothing happens
    EXPECT_EQ(s.GetCuentaBloqueos(), 0);
    ASSERT_EQ(s.Lock(a), 0);
    ASSERT_EQ(s.Lock(b), 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(s.Unlock(b), 1); // still locked once
    EXPECT_NE(a->pixels, nullptr);
    // The last unlock also nulls the caller's pointer, so a must not be dereferenced after it.
    EXPECT_EQ(s.Unlock(a), 0);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(s.GetCuentaBloqueos(), 0);

    GESuperficieMemoria vacia;
    EXPECT_EQ(vacia.Lock(a), 10);
}

TEST(GESuperficie, FormatosYColores) {
    EXPECT_EQ(ComponeColor(FormatoRGB565, 255, 255, 255), 0xFFFFu);
    // The effects format drops the lowest green bit: 0xFFFF without 0x0020 is 0xFFDF.
    EXPECT_EQ(ComponeColor(FormatoRGB565Efectos, 255, 255, 255), 0xFFDFu);
    // 8 >> 3, 4 >> 2 and 8 >> 3 each give 1, placed at bits 11, 5 and 0: 0x0800 + 0x0020 + 0x0001.
    EXPECT_EQ(ComponeColor(FormatoRGB565, 8, 4, 8), 0x0821u);

    GESuperficieMemoria s15;
    ASSERT_EQ(s15.CreaOffscreen(3, 2, 15, 0x7C00, 0x03E0, 0x001F), 0);
    EXPECT_EQ(s15.GetBytesPorPixel(), 2);
    EXPECT_EQ(s15.GetFormato().desplDerG, 3);
    EXPECT_EQ(s15.GetFormato().desplIzqG, 5);

    GESuperficieMemoria s565;
    s565.CreaOffscreen(3, 2, 16, 0xF800, 0x07E0, 0x001F);
    EXPECT_FALSE(s565.MismoFormato(s15));
    GESuperficieMemoria otra;
    otra.Crea(8, 8, s565);
    EXPECT_TRUE(otra.MismoFormato(s565));

    GESuperficieMemoria mala;
    EXPECT_EQ(mala.CreaOffscreen(3, 2, 12, 0, 0, 0), 9);
    EXPECT_FALSE(mala.IsInicializada());
}

TEST(GESuperficie, ClearLlenaCadaColumnaEnCadaProfundidad) {
    struct Caso {
        int bits;
        uint32_t r, g, b, esperado;
    };
    // A grey of 8 keeps 1 in a 5-bit channel and 2 in the 6-bit green: 1 << 11 | 2 << 5 | 1 is
    // 0x0841.
    const Caso casos[] = {
        {16, 0xF800, 0x07E0, 0x001F, 0x0841},
        {15, 0x7C00, 0x03E0, 0x001F, 0x0421},
        {24, 0xFF0000, 0x00FF00, 0x0000FF, 0x080808},
        {32, 0xFF0000, 0x00FF00, 0x0000FF, 0x080808},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bits);
        GESuperficieMemoria s;
        ASSERT_EQ(s.CreaOffscreen(5, 3, c.bits, c.r, c.g, c.b), 0); // odd width
        s.Clear(8, 8, 8);
        int bpp = s.GetBytesPorPixel();
        // Rows round up to whole 32-bit words: at 24 bits, 120 bits of pixels take 4 words, 16
        // bytes, one of them filler.
        int pitch = (5 * c.bits + 31) / 32 * 4;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                uint32_t v = 0;
                std::memcpy(&v, s.GetMemoria() + y * pitch + x * bpp, size_t(bpp));
                EXPECT_EQ(v, c.esperado) << x << "," << y;
            }
    }
}

TEST(GESuperficie, BlitRecortadoYConvertido) {
    GESuperficieMemoria origen, destino;
    origen.CreaOffscreen(4, 4, 16, 0xF800, 0x07E0, 0x001F);
    destino.CreaOffscreen(4, 4, 16, 0xF800, 0x07E0, 0x001F);
    // Source pixel (x, y) holds x + 10 * y.
    uint16_t* p = reinterpret_cast<uint16_t*>(const_cast<uint8_t*>(origen.GetMemoria()));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) p[y * 4 + x] = uint16_t(x + 10 * y);
    // Hanging off the left edge by two: only the visible part, from the matching source columns.
    destino.Blit(-2, 1, origen, 0, 0, 4, 2);
    const uint16_t* d = reinterpret_cast<const uint16_t*>(destino.GetMemoria());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Destination (1, 2) takes source (3, 1), which holds 13; pixels outside the copied
            // area keep the zeros of a new surface.
            uint16_t esperado = (y >= 1 && y < 3 && x < 2) ? uint16_t(x + 2 + 10 * (y - 1)) : uint16_t(0);
            EXPECT_EQ(d[y * 4 + x], esperado) << x << "," << y;
        }

    // 5:6:5 white and pure red into a 32-bit surface keep full intensity.
    GESuperficieMemoria s32;
    s32.CreaOffscreen(2, 1, 32, 0xFF0000, 0x00FF00, 0x0000FF);
    p[0] = 0xFFFF;
    p[1] = 0xF800;
    s32.Blit(0, 0, origen, 0, 0, 2, 1);
    const uint32_t* q = reinterpret_cast<const uint32_t*>(s32.GetMemoria());
    // A full 5-bit 31 must widen to 255, where a plain shift would stop at 248.
    EXPECT_EQ(q[0], 0xFFFFFFu);
    EXPECT_EQ(q[1], 0xFF0000u);

    // Stretching doubles each pixel.
    GESuperficieMemoria grande;
    grande.CreaOffscreen(8, 2, 16, 0xF800, 0x07E0, 0x001F);
    EXPECT_EQ(grande.StretchBlt(0, 0, 8, 2, origen, 0, 0, 4, 1), 0);
    const uint16_t* g = reinterpret_cast<const uint16_t*>(grande.GetMemoria());
    for (int x = 0; x < 8; ++x) EXPECT_EQ(g[x], p[x / 2]) << x;
}
