// Colour transformations, palette rows and graphic elements.
#include "LibreriaGrafica/GEElementoGrafico.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "LibreriaGrafica/GETransformacionColor.h"

#include <gtest/gtest.h>

// Checks gradient curves and tints on single colours, the palette rows computed from source
// colours, and the base rules of graphic elements. Aplica rewrites its three channels in place. A
// palette row is either computed on request or brought up to date by GetFila when the filter's
// stamp changes. Expected 16-bit values are 5:6:5, with the low bits of each channel cut off, not
// rounded.
TEST(GETransformacionColor, CurvaInterpolaYRecorta) {
    GEGradiente g;
    g.canales = 7;
    g.numPuntos = 3;
    const uint8_t p[3][2] = {{0, 0}, {128, 64}, {255, 255}};
    for (int i = 0; i < 3; i++) g.puntos[i][0] = p[i][0], g.puntos[i][1] = p[i][1];
    EXPECT_FLOAT_EQ(g.GetValor(64.0f), 32.0f);
    // Between (128, 64) and (255, 255), 200 is 72 of 127 steps along: about 172.28.
    EXPECT_NEAR(g.GetValor(200.0f), 64.0f + 191.0f * 72.0f / 127.0f, 1e-3);
    EXPECT_FLOAT_EQ(g.GetValor(300.0f), 255.0f);
}

TEST(GETransformacionColor, TiposDeTransformacion) {
    struct Caso {
        const char* nombre;
        int tipo;
        uint8_t tinte[3];
        int32_t entrada[3], salida[3];
    };
    // Expected values follow from the mean of the channels: 255, 0, 0 gives 85, and 200 * 85 / 255
    // is cut to 66. Tinting to white nears the pure tint at middle grey, so a mean of 127 gives
    // 254.
    const Caso casos[] = {
        {"gris sin curvas", 1, {0, 0, 0}, {30, 60, 90}, {60, 60, 60}},
        {"tinte a blanco: negro", 2, {255, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"tinte a blanco: medio", 2, {255, 0, 0}, {127, 128, 127}, {254, 0, 0}},
        {"tinte a blanco: blanco", 2, {255, 0, 0}, {255, 255, 255}, {255, 255, 255}},
        {"tinte", 3, {200, 100, 0}, {255, 0, 0}, {66, 33, 0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        GETransformacionColor t;
        if (c.tipo == 1)
            t.Crea(0, 1);
        else
            t.InitColor(c.tinte[0], c.tinte[1], c.tinte[2], c.tipo);
        int32_t r = c.entrada[0], g = c.entrada[1], b = c.entrada[2];
        t.Aplica(r, g, b, 1.0f);
        EXPECT_EQ(r, c.salida[0]);
        EXPECT_EQ(g, c.salida[1]);
        EXPECT_EQ(b, c.salida[2]);
    }
}

TEST(GETransformacionColor, LiberadaNoCambiaNada) {
    GETransformacionColor t;
    t.InitColor(10, 20, 30, 3);
    t.Libera();
    int32_t r = 100, g = 150, b = 200;
    t.Aplica(r, g, b, 0.5f);
    EXPECT_EQ(r, 100);
    EXPECT_EQ(g, 150);
    EXPECT_EQ(b, 200);
}

TEST(GEPaleta, CalculaFilaConFormato) {
    GEPaleta p;
    ASSERT_EQ(p.Crea(3, 2), 0);
    const uint8_t rgb[9] = {255, 255, 255, 8, 4, 8, 255, 255, 255};
    std::copy(rgb, rgb + 9, p.rgb);
    p.CalculaFila(FormatoRGB565, 1.0f, 1.0f, 1.0f, 0);
    EXPECT_EQ(p.GetFilaDirecta(0)[0], 0xFFFF);
    EXPECT_EQ(p.GetFilaDirecta(0)[1], 0x0821);
    // Half: 127 in each channel, from the second colour on only.
    p.CalculaFila(FormatoRGB565, 0.5f, 0.5f, 0.5f, 1, 2, -1);
    // 255 * 0.5 is cut to 127, which leaves 15, 31 and 15: 0x7BEF.
    EXPECT_EQ(p.GetFilaDirecta(1)[2], uint16_t(((127 >> 3) << 11) | ((127 >> 2) << 5) | (127 >> 3)));
    EXPECT_EQ(p.GetFilaDirecta(1)[0], 0);
    // Through a transformation (tint of kind 3, white in: the tint itself).
    GETransformacionColor t;
    t.InitColor(255, 0, 0, 3);
    p.CalculaFilaTransformada(FormatoRGB565, 1.0f, t, 1);
    EXPECT_EQ(p.GetFilaDirecta(1)[0], 0xF800);
    EXPECT_EQ(p.Crea(0, 1), 1);
    EXPECT_EQ(p.numColores, 0);
}

TEST(GEPaleta, FiltroPorDefectoDeTreintaYDosFilas) {
    GEPaleta p;
    ASSERT_EQ(p.Crea(1, 32), 0);
    p.rgb[0] = 200, p.rgb[1] = 100, p.rgb[2] = 50;
    auto valor = [](int r, int g, int b) { return uint16_t(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3)); };
    EXPECT_EQ(p.GetFila(0)[0], 0);
    EXPECT_EQ(p.GetFila(16)[0], valor(200, 100, 50));
    EXPECT_EQ(p.GetFila(8)[0], valor(100, 50, 25));
    // The upper rows fade towards white: in row 31 red is 200 / 16 + 240 = 252, a sixteenth of the
    // colour plus 240.
    EXPECT_EQ(p.GetFila(31)[0], valor(200 / 16 + 240, 100 / 16 + 240, 50 / 16 + 240));
    // A change of the filter's stamp recomputes a row on its next use; a row set by hand is kept until then.
    p.SetColor16(16, 0, 1234);
    EXPECT_EQ(p.GetFila(16)[0], 1234);
    p.filtro->sello++;
    EXPECT_EQ(p.GetFila(16)[0], valor(200, 100, 50));
    // Puts back the stamp of the filter the palette came with, which this test did not create.
    p.filtro->sello--;
}

namespace {
// Gives the base class enough overrides to be instantiated; Libera counts its calls, then runs the
// base version so that inicializado is still cleared.
class ElementoPrueba : public GEElementoGrafico {
public:
    int liberaciones = 0;
    void Libera() override {
        liberaciones++;
        GEElementoGrafico::Libera();
    }
    int Situa(const GEOrigenElemento&) override { return 0; }
    int LeeFila(int32_t, int32_t, int32_t, uint8_t*, int32_t) override { return 1; }
    int LeeFilaEscalada(int32_t, int32_t, int32_t, uint8_t*, float) override { return 1; }
    GEElementoGrafico* CreaRecorte(const GERectElemento&, int32_t) override { return nullptr; }
    void LiberaRecorte(GEElementoGrafico*) override {}
};
} // namespace

TEST(GEElementoGrafico, InitYReglaDeCapacidad) {
    ElementoPrueba e;
    EXPECT_FALSE(e.inicializado);
    // Set to a nonzero value so the check below proves that Init resets it.
    e.nivelResolucion = 3;
    EXPECT_EQ(e.Init(), 0);
    EXPECT_EQ(e.liberaciones, 1);
    EXPECT_TRUE(e.inicializado);
    EXPECT_EQ(e.nivelResolucion, 0);
    EXPECT_TRUE(e.EsDibujable());
    EXPECT_EQ(e.GetEscala(), 1.0f);
    EXPECT_EQ(e.GetTipo(), 0);
    EXPECT_EQ(e.GetValorFila(7), 0);
    EXPECT_TRUE(e.CabeEnBuffer(4095, 0));
    EXPECT_FALSE(e.CabeEnBuffer(4096, 0));
    EXPECT_TRUE(e.CabeEnBuffer(2047, 1));
    // The first argument must stay below 4096 >> level, so 2047 is the last that fits at level 1.
    EXPECT_FALSE(e.CabeEnBuffer(2048, 1));
    e.Libera();
    EXPECT_FALSE(e.inicializado);
}
