// The lens effect: sizes, index tables, drawing over an area and the run-length lens image.
#include "EngineGrafico/GEEfectoCuadrado.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GESuperficie.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A square 16-bit surface filled with one colour and a drawing area over it, so that a test can
// set and read single pixels around a draw.
struct Lienzo {
    GESuperficieMemoria sup;
    GEAreaDibujo area;
    explicit Lienzo(int32_t lado, uint16_t color) {
        // EXPECT and not ASSERT, because the fatal form returns from the function and cannot be
        // used in a constructor.
        EXPECT_EQ(sup.CreaOffscreen(lado, lado, 16, 0xF800, 0x07E0, 0x001F), 0);
        area.Init(&sup);
        for (int32_t y = 0; y < lado; ++y)
            for (int32_t x = 0; x < lado; ++x) Pon(x, y, color);
    }
    uint16_t* Fila(int32_t y) {
        GEDatosSuperficie* d = nullptr;
        sup.Lock(d);
        // Steps by the surface's own pitch, since a row may take more memory than its pixels.
        auto* f = reinterpret_cast<uint16_t*>(d->pixels + y * d->pitch);
        sup.Unlock(d);
        return f;
    }
    uint16_t Pixel(int32_t x, int32_t y) { return Fila(y)[x]; }
    void Pon(int32_t x, int32_t y, uint16_t c) { Fila(y)[x] = c; }
};

} // namespace

TEST(GEEfectoCuadrado, ElLadoEsImparHasta255ConElPuntoCalienteDelTamanoPedido) {
    struct Caso {
        int32_t pedido, lado, punto;
    };
    // Even sizes go up to the next odd one, 100 to 101, and larger ones stop at 255, so 300 has
    // its hot spot at 127 and not 150. At 255 the table has 65,025 entries, which a 16-bit index
    // can still address; 257 would need 66,049.
    const Caso casos[] = {{99, 99, 49}, {100, 101, 50}, {300, 255, 127}, {255, 255, 127}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pedido);
        GEEfectoCuadrado e;
        ASSERT_EQ(e.Crea(c.pedido), 0);
        EXPECT_EQ(e.GetLado(), c.lado);
        EXPECT_EQ(e.GetIndices().puntoX, c.punto);
        EXPECT_EQ(e.GetIndices().puntoY, c.punto);
        ASSERT_NE(e.GetBitmap(), nullptr);
        EXPECT_EQ(e.GetBitmap()->puntoX, c.lado >> 1);
    }
}

TEST(GEEfectoCuadrado, SinAumentoCadaPixelSeMuestraASiMismoConElPatronSubpixel) {
    GEEfectoCuadrado e;
    ASSERT_EQ(e.Crea(99), 0);
    e.Genera(1.0f, 1.0f);
    const int32_t d = 99, h = 49;
    int32_t dentro = 0;
    for (int32_t f = 0; f < d; ++f)
        for (int32_t c = 0; c < d; ++c) {
            const int32_t dx = c - h, dy = f - h;
            const uint16_t v = e.GetFilaIndices(f)[c];
            // A pixel at exactly the radius is inside. Outside the disc the entry is 0, which
            // stands for nothing to show.
            if (dx * dx + dy * dy > h * h) {
                EXPECT_EQ(v, 0) << f << "," << c;
                continue;
            }
            ++dentro;
            // A positive sub-pixel step moves a negative offset one toward the centre.
            const bool jx = (c & 1) || (f & 1), jy = jx;
            const int32_t sx = dx < 0 && jx ? dx + 1 : dx, sy = dy < 0 && jy ? dy + 1 : dy;
            // An index is row * side + column. For row 49, column 39, dx is -10 and the odd row
            // moves it to -9, so the entry is 49 * 99 + 40 = 4891. At row 48, column 40 both are
            // even, nothing moves, and it is 48 * 99 + 40 = 4792.
            EXPECT_EQ(v, (h + sy) * d + (h + sx)) << f << "," << c;
        }
    // A disc of radius 49 covers about 7,540 pixels, so this shows that the inside branch was
    // really taken.
    EXPECT_GT(dentro, 7000);
    EXPECT_EQ(e.GetFilaIndices(0)[0], 0);
    EXPECT_EQ(e.GetFilaIndices(0)[d - 1], 0);
    EXPECT_EQ(e.GetFilaIndices(d - 1)[0], 0);
    EXPECT_EQ(e.GetFilaIndices(d - 1)[d - 1], 0);
    // Here dy is -49 and moves to -48, which gives 1 * 99 + 49 = 148.
    EXPECT_NE(e.GetFilaIndices(0)[h], 0) << "the rim itself is inside";
}

TEST(GEEfectoCuadrado, LasLentesDeArranqueTienenSusTamanosYEsquinasVacias) {
    GEEfectosLente lentes;
    ASSERT_EQ(lentes.Init(), 0);
    EXPECT_EQ(lentes.cursor.GetLado(), 99);
    EXPECT_EQ(lentes.prismatico.GetLado(), 75);
    for (GEEfectoCuadrado* e : {&lentes.cursor, &lentes.prismatico}) {
        const int32_t d = e->GetLado(), h = d >> 1;
        EXPECT_EQ(e->GetFilaIndices(0)[0], 0);
        EXPECT_EQ(e->GetFilaIndices(d - 1)[d - 1], 0);
        // Every entry addresses the square; the centre shows a pixel near the centre.
        for (int32_t f = 0; f < d; ++f)
            for (int32_t c = 0; c < d; ++c) ASSERT_LT(e->GetFilaIndices(f)[c], d * d);
        const uint16_t centro = e->GetFilaIndices(h)[h];
        // Dividing by the side gives the source row and the remainder its column; one pixel of
        // slack leaves room for the sub-pixel step.
        EXPECT_NEAR(centro / d, h, 1);
        EXPECT_NEAR(centro % d, h, 1);
    }
    // The eyepiece reaches further to the right of its centre than to the left.
    GEEfectoCuadrado& p = lentes.prismatico;
    const int32_t d = p.GetLado(), h = d >> 1;
    int32_t izquierda = 0, derecha = 0;
    for (int32_t f = 0; f < d; ++f)
        for (int32_t c = 1; c <= h; ++c) {
            // Columns h - c and h + c are equally far from the centre, so the sums compare
            // mirrored halves and leave the middle column out.
            izquierda += p.GetFilaIndices(f)[h - c] != 0;
            derecha += p.GetFilaIndices(f)[h + c] != 0;
        }
    // The margin of d asks for more than one extra pixel per row on average, so a small unevenness
    // at the rim is not enough.
    EXPECT_GT(derecha, izquierda + d);
}

TEST(GEEfectoCuadrado, EnRojoSobreNegroMuestraRojoOscuroYDejaLasEsquinas) {
    Lienzo l(64, 0x0000);
    GEEfectoCuadrado e;
    ASSERT_EQ(e.Crea(21), 0);
    e.Genera(1.2f, 0.8f);
    e.Draw(l.area, 32, 32, true);
    // Black plus the red 0x7000, halved, is 0x3800.
    EXPECT_EQ(l.Pixel(32, 32), 0x3800);
    EXPECT_EQ(l.Pixel(30, 33), 0x3800);
    // The square spans 22 to 42 both ways. Its corner is 10 off in each direction, and 100 + 100
    // is more than the squared radius of 100.
    EXPECT_EQ(l.Pixel(22, 22), 0x0000) << "a corner of the square keeps the area";
    EXPECT_EQ(l.Pixel(42, 42), 0x0000);
}

TEST(GEEfectoCuadrado, MediaOSinDibujarFueraDelArea) {
    // The lowest bit of each 565 channel is clear in this colour, so halving it and adding it to
    // itself loses nothing.
    const uint16_t k = 0x4208;
    Lienzo l(40, k);
    GEEfectoCuadrado e;
    ASSERT_EQ(e.Crea(21), 0);
    e.Genera(1.0f, 1.0f);
    // Over one colour the average is that colour away from the rim.
    e.Draw(l.area, 20, 20, false);
    EXPECT_EQ(l.Pixel(20, 20), k);

    // Half outside at the top-left corner: only the visible part changes, its first row and
    // column never.
    e.Draw(l.area, 0, 0, true);
    // The mask clears the lowest bit of each channel so that the shift cannot push it into the
    // channel below. Here 0x4208 + 0x7000 = 0xB208, halved to 0x5904.
    const uint16_t rojo = uint16_t(((k & 0xf7de) + 0x7000) >> 1);
    for (int32_t i = 0; i <= 10; ++i) {
        EXPECT_EQ(l.Pixel(i, 0), k) << i;
        EXPECT_EQ(l.Pixel(0, i), k) << i;
    }
    EXPECT_EQ(l.Pixel(2, 2), rojo);
    EXPECT_EQ(l.Pixel(11, 2), k) << "outside the square";
    EXPECT_EQ(l.Pixel(2, 11), k);
}

TEST(GEEfectoCuadrado, ElDobleReflejaLaFormaDeLaLenteDerechaNoLoQueMuestra) {
    // Left half dark, right half light: the mirrored lens mirrors its table, the picture under
    // it stays the right way round.
    Lienzo l(64, 0x0000);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) l.Pon(x, y, x < 40 ? 0x0000 : 0xffff);
    GEEfectoCuadrado e;
    ASSERT_EQ(e.Crea(21), 0);
    e.Genera(1.0f, 1.0f);
    e.DrawDoble(l.area, 30, 20); // the right lens is centred on column 40
    // Four columns left of the right lens's centre is still dark and four to the right is light; a
    // mirrored picture would swap the two.
    EXPECT_EQ(l.Pixel(36, 20), 0x0000);
    EXPECT_EQ(l.Pixel(44, 20), 0xffff);
    EXPECT_EQ(l.Pixel(26, 20), 0x0000) << "the left lens is not mirrored";
}

TEST(GEEfectoCuadrado, LaImagenDeLaLenteDejaHuecosDondeLaMediaEsNegra) {
    const uint16_t k = 0x07e0;
    Lienzo l(64, k);
    // The square spans columns 22 to 42, so the stripe falls on lens columns 8 to 12. Column 10
    // lies two pixels inside it, more than the one-pixel sub-pixel step, so both halves of its
    // average are black.
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 30; x <= 34; ++x) l.Pon(x, y, 0x0000);
    GEEfectoCuadrado e;
    ASSERT_EQ(e.Crea(21), 0);
    e.Genera(1.0f, 1.0f);
    e.CapturaBitmap(l.area, 32, 32, false);
    GEBitmapRLE16* im = e.GetBitmap();
    ASSERT_NE(im, nullptr);
    EXPECT_TRUE(im->ValidaFilas());
    EXPECT_TRUE(im->EsTransparente(10, 10)) << "the black stripe";
    EXPECT_FALSE(im->EsTransparente(5, 10));
    EXPECT_FALSE(im->EsTransparente(15, 10));
    EXPECT_TRUE(im->EsTransparente(0, 0)) << "outside the disc";
    // Holds even for column 10, although that rim pixel belongs to the disc.
    for (int32_t c = 0; c < 21; ++c) EXPECT_TRUE(im->EsTransparente(c, 0)) << "row 0 stays clear";
}

TEST(GEEfectoCuadrado, ElBufferCodificadoAguantaLaPeorFila) {
    const int32_t d = 255;
    // Alternating pixels are the costly case, since no two neighbours can share a run. Both phases
    // are tried: one starts and ends with a coloured pixel, the other with an empty one. The full
    // and empty rows give the longest runs.
    std::vector<uint16_t> alterna(d), alterna0(d), llena(d, 0x1234), vacia(d, 0);
    for (int32_t i = 0; i < d; ++i) {
        alterna[size_t(i)] = i % 2 ? 0 : 0xabcd;
        alterna0[size_t(i)] = i % 2 ? 0xabcd : 0;
    }
    for (const std::vector<uint16_t>* fila : {&alterna, &alterna0, &llena, &vacia}) {
        GEBitmapRLE16 im;
        // TamanoCodificado covers the whole square, so dividing by the side gives the room for one
        // row.
        ASSERT_EQ(im.Crea(d, 1, GEEfectoCuadrado::TamanoCodificado(d) / d), 0);
        int32_t offset = 0;
        im.SetOffsetFila(0, 0);
        // The offset goes in as 0 and comes back as the number of bytes written.
        GEEfectoCuadrado::CodificaFila(im.datos, fila->data(), offset, d);
        EXPECT_LE(offset, im.tamano);
        EXPECT_TRUE(im.ValidaFilas());
        for (int32_t i = 0; i < d; ++i) ASSERT_EQ(im.EsTransparente(i, 0), (*fila)[size_t(i)] == 0) << i;
    }
    // The run counts need room on top of the two bytes of colour.
    EXPECT_GT(GEEfectoCuadrado::TamanoCodificado(d), d * d * 2) << "more than two bytes a pixel";
}
