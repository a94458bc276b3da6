// Widened textures: the span renderers draw the same pixels from the widened copy as from the
// texels and the palette, and the copy follows every change of the palette's row or the texels.
#include "LibreriaGrafica/GETexturaAncha.h"

#include "LibreriaGrafica/GEEstadoSpan.h"
#include "LibreriaGrafica/GEFormatoPixel.h"
#include "LibreriaGrafica/GEPaleta.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// Draws the same textured span twice, once through texels and palette and once from the widened
// 16-bit copy, and requires equal pixels. Prepara supplies that copy from the texels, the palette
// row and its version; the result goes into the span setup, and a renderer picked from a table
// then works from the global EstadoSpan. Both drawing paths share that state, so it is reset and
// filled before each span. Changes to the palette or texels between draws check that a stale copy
// is not reused.
constexpr int kLado = 16, kPixeles = 300;

struct Escena {
    GEPaleta paleta;
    GEFiltroColor filtroPaleta;
    std::vector<uint8_t> texeles = std::vector<uint8_t>(256 * kLado);
    GETexturaAncha cache;

    Escena() {
        EXPECT_EQ(paleta.Crea(256, 1), 0);
        PonColores(3);
        paleta.filtro = &filtroPaleta;
        // Texel (x, y) is colour x + 16 y: a span along a row meets 16 colours, across rows all.
        for (int y = 0; y < kLado; y++)
            for (int x = 0; x < kLado; x++) texeles[size_t(256 * y + x)] = uint8_t(x + kLado * y);
    }
    void PonColores(int semilla) {
        // The product wraps at 8 bits, and each seed used here gives different colours: byte 1 is
        // 6 with seed 3 and 10 with seed 5.
        for (int i = 0; i < 256 * 3; i++) paleta.GetRGB()[i] = uint8_t(i * semilla + semilla);
    }

    // A span of kPixeles in copy mode crossing the texture diagonally, filtered or not; from the
    // widened copy when ancha.
    std::vector<uint16_t> Dibuja(bool ancha, int filtro) {
        // Fetched first because GetFila recomputes a row whose filter stamp has changed; the
        // version read further down then belongs to the current colours.
        const uint16_t* fila = paleta.GetFila(0);
        std::vector<uint16_t> d(kPixeles, 0);
        GEEstadoSpan& e = EstadoSpan;
        e = GEEstadoSpan{};
        e.pTexeles = texeles.data();
        e.pPaleta = fila;
        e.texAncho = kLado;
        e.texAlto = kLado;
        e.du = 0x13000;
        e.dv = 0x5800;
        e.duFila = 0x8000;
        e.dvFila = 0x10000;
        const uint16_t* t16 =
            ancha ? cache.Prepara(texeles.data(), kLado, kLado, false, fila, paleta.GetVersion()) : nullptr;
        PreparaSpanTextura(filtro, t16);
        e.u = 0x4000;
        e.v = 0x2000;
        e.pDestino = d.data();
        e.nPixeles = kPixeles;
        // The renderer takes no arguments and works from EstadoSpan; entry 10 serves any nonzero
        // filter, entry 0 none.
        TablaSpanTextura[size_t(filtro ? 10 : 0)]();
        return d;
    }
};

} // namespace

// For each change, the scene draws with both sources, is changed, and draws with both again. The
// cache lives through the change, so the last draw fails if Prepara hands back the old copy.
TEST(GETexturaAncha, SigueLosCambiosDePaletaYTexeles) {
    struct Cambio {
        const char* nombre;
        std::function<void(Escena&)> aplica;
    };
    const Cambio cambios[] = {
        {"one colour set in the row", [](Escena& s) { s.paleta.SetColor16(0, 7, 0x1234); }},
        {"row recomputed",
         [](Escena& s) {
             s.PonColores(5);
             s.paleta.CalculaFila(FormatoRGB565, 0.5f, 1.0f, 1.0f, 0);
         }},
        {"filter changed",
         [](Escena& s) {
             s.PonColores(7);
             // Raising the stamp is what makes the next GetFila recompute the row from the new
             // colours.
             s.filtroPaleta.sello++;
         }},
        {"palette made anew",
         [](Escena& s) {
             s.paleta.Libera();
             ASSERT_EQ(s.paleta.Crea(256, 1), 0);
             s.PonColores(9);
             s.paleta.filtro = &s.filtroPaleta;
         }},
        {"texels rewritten in place",
         [](Escena& s) {
             for (uint8_t& t : s.texeles) t = uint8_t(t ^ 0x5A);
             // The texel pointer, size, palette row and version are all as before, so Prepara's
             // arguments give no sign of this change and the cache must be told.
             s.cache.Invalida();
         }},
    };
    for (int32_t conjunto = 0; conjunto <= ConjuntoSpansMaximo(); conjunto++) {
        ASSERT_TRUE(UsaConjuntoSpans(conjunto));
        for (int filtro : {0, 2})
            for (const Cambio& c : cambios) {
                SCOPED_TRACE(testing::Message() << c.nombre << ", set " << conjunto << ", filter " << filtro);
                Escena s;
                const std::vector<uint16_t> antes = s.Dibuja(false, filtro);
                EXPECT_EQ(s.Dibuja(true, filtro), antes);
                c.aplica(s);
                const std::vector<uint16_t> despues = s.Dibuja(false, filtro);
                EXPECT_NE(despues, antes) << "the change shows";
                EXPECT_EQ(s.Dibuja(true, filtro), despues);
            }
    }
    // The selection outlives the test, so the highest set is left active for whatever runs next.
    UsaConjuntoSpans(ConjuntoSpansMaximo());
}

TEST(GETexturaAncha, TamanosFueraDeRangoNoDanCopia) {
    GETexturaAncha cache;
    std::vector<uint8_t> tex(256 * 256, 1);
    std::vector<uint16_t> pal(256, 2);
    struct Caso {
        int w, h;
        bool valido;
    };
    const Caso casos[] = {{0, 8, false},   {8, 0, false},    {257, 8, false},
                          {8, 257, false}, {256, 256, true}, {1, 1, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        for (bool bandas : {false, true})
            EXPECT_EQ(cache.Prepara(tex.data(), c.w, c.h, bandas, pal.data(), 1) != nullptr, c.valido);
    }
    // The renderers' last readable texel: row layout rows 256 apart, bands 2048 bytes a band of 8.
    EXPECT_EQ(GETexturaAncha::TexelesUsados(256, 256, false), size_t(256 * 256));
    EXPECT_EQ(GETexturaAncha::TexelesUsados(256, 256, true), size_t(256 * 256));
    EXPECT_EQ(GETexturaAncha::TexelesUsados(32, 8, true), size_t(256));
    // Eleven whole strides of 256 plus the 16 texels of the last row: 2832 bytes, not 12 full
    // strides.
    EXPECT_EQ(GETexturaAncha::TexelesUsados(16, 12, false), size_t(256 * 11 + 16));
}

TEST(GETexturaAncha, BandasDeAltoNoMultiploDeOchoIgualQueLaPaleta) {
    // A band texture of 12 rows: the renderers reach every row of its last band, 8 to 15, which the
    // widened copy holds too.
    const int w = 32, h = 12;
    std::vector<uint8_t> tex(2048 * 2);
    // Adding i >> 7 keeps the pattern from repeating every 256 bytes: byte 0 is 0 and byte 256 is
    // 2.
    for (size_t i = 0; i < tex.size(); i++) tex[i] = uint8_t(i * 131 + (i >> 7));
    std::vector<uint16_t> pal(256);
    // An odd multiplier makes all 256 colours distinct, so a wrong index shows in the pixels.
    for (size_t i = 0; i < pal.size(); i++) pal[i] = uint16_t(i * 0x9E37u + 11u);
    GETexturaAncha cache;
    for (int filtro : {0, 1})
        for (int32_t dv : {0x2900, -0x3100, 0x10000}) {
            SCOPED_TRACE(testing::Message() << "filtro " << filtro << " dv " << dv);
            std::vector<uint16_t> d[2];
            for (int ancha = 0; ancha < 2; ancha++) {
                d[ancha].assign(kPixeles, 0);
                GEEstadoSpan& e = EstadoSpan;
                e = GEEstadoSpan{};
                e.pTexeles = tex.data();
                e.pPaleta = pal.data();
                e.texAncho = w;
                e.texAlto = h;
                e.du = 0x11000;
                e.dv = dv;
                e.duFila = 0x8000;
                e.dvFila = 0x10000;
                PreparaSpanTexturaBandas(filtro,
                                         ancha ? cache.Prepara(tex.data(), w, h, true, pal.data(), 1) : nullptr);
                e.u = 0x4000;
                e.v = 0x2000;
                e.pDestino = d[ancha].data();
                e.nPixeles = kPixeles;
                TablaSpanTexturaBandas[size_t(filtro ? 10 : 0)]();
            }
            EXPECT_EQ(d[1], d[0]);
        }
}
