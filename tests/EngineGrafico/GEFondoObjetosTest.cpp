// Scene decals: replacement when full, the countdown, footprint directions and glyphs, the shared
// palette, pictures clipped by the masks and the palette row chosen by the lifetime.
#include "EngineGrafico/GEFondoObjetos.h"

#include "ConstructorDatos/EscritorEscena.h"
#include "ConstructorDatos/EscritorTiles.h"
#include "ConstructorDatos/Ordenes.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEVista.h"
#include "EntornoEscena.h"
#include "EntornoVista.h"
#include "comun/FicherosTemporales.h"
#include "LibreriaGrafica/GEPaleta.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> Pixeles(const GlifoHuella& g) { return g.pixeles; }

// Covers columns from "desde" on, with an edge column just before it.
class MascaraColumnas : public GEMascarasFila {
public:
    explicit MascaraColumnas(int32_t d) : desde(d) {}
    // The row number is ignored, so each row gets the same pattern. With desde = 11, x = 9 and n =
    // 4 the buffer becomes 0, 1, 2, 2.
    bool LlenaFila(int32_t, int32_t x, int32_t n, uint8_t* b) override {
        for (int32_t i = 0; i < n; i++) b[i] = x + i >= desde ? 2 : (x + i == desde - 1 ? 1 : 0);
        return true;
    }
    int32_t desde;
};

} // namespace

TEST(GEFondoObjetos, ElSprite51SustituyeAlDeMenorVidaNoNegativa) {
    GEFondoObjetos f;
    ASSERT_EQ(f.Init(), 0);
    GEBitmapPlano im;
    // Sprite 7 gets -1 and the others lives from 100 to 149, so a plain minimum would pick sprite
    // 7. That lets the test tell it apart from the smallest non-negative life.
    for (int32_t i = 0; i < 50; i++) f.AddSprite(Vec3{float(i), 0, 0}, &im, i == 7 ? -1 : 100 + i);
    // Now 3 is the lowest life that still counts, which makes slot 20 the one the next sprite must
    // reuse.
    f.GetSprite(20)->vida = 3;
    f.AddSprite(Vec3{99, 0, 0}, &im, 500);
    EXPECT_EQ(f.GetNumSprites(), 50);
    EXPECT_EQ(f.GetSprite(20)->pos.x, 99.0f);
    EXPECT_EQ(f.GetSprite(20)->vida, 500);
    // Forty-nine slots hold finite lives below 1000, so the first 49 calls replace them, slot 20
    // with its 500 coming last. The other 51 calls choose among equal lives of 1000 and must still
    // leave slot 7 alone.
    for (int k = 0; k < 100; k++) f.AddSprite(Vec3{}, &im, 1000);
    EXPECT_EQ(f.GetSprite(7)->vida, -1) << "a decal that never expires is chosen last";
    EXPECT_EQ(f.GetSprite(20)->vida, 1000);
}

TEST(GEFondoObjetos, UnaHuellaDe200SeVaTras200Avances) {
    GEFondoObjetos f;
    ASSERT_EQ(f.Init(), 0);
    ASSERT_EQ(f.AddPunto(Vec3{}, 0, 0, GEFondoObjetos::kVidaHuella), 0);
    ASSERT_EQ(f.AddPunto(Vec3{1, 0, 0}, 0, 2, -1), 0);
    ASSERT_EQ(f.AddPunto(Vec3{2, 0, 0}, 0, 4, 300), 0);
    // These steps take the first life from 200 to 1, the last value at which the footprint is
    // still kept.
    for (int i = 0; i < 199; i++) f.Avanza(1);
    EXPECT_EQ(f.GetNumHuellas(), 3);
    f.Avanza(1);
    ASSERT_EQ(f.GetNumHuellas(), 2);
    EXPECT_EQ(f.GetHuella(0)->pos.x, 2.0f) << "the last decal took the freed slot";
    // The footprint that began with 300 has 100 left, so this step would take it to -50. It has to
    // be dropped, because a negative life that stayed in the list would read as one that never
    // expires.
    f.Avanza(150);
    EXPECT_EQ(f.GetNumHuellas(), 1) << "a step past zero drops it too";
    EXPECT_EQ(f.GetHuella(0)->vida, -1);
}

TEST(GEFondoObjetos, DireccionDeLaHuella) {
    struct Caso {
        uint32_t angulo, giro;
        int32_t d;
    };
    // A full turn is the whole 32-bit range, so each of the sixteen directions spans 0x10000000,
    // counted from 0x80000000. The expected values take giro off first: 0x90000000 - 0x10000000 is
    // 0x80000000, direction 0. The last case lies one unit below that and must round to 0, where
    // truncating would give 15.
    const Caso casos[] = {{0x80000000u, 0, 0},
                          {0xC0000000u, 0, 4},
                          {0x40000000u, 0, 12},
                          {0x90000000u, 0x10000000u, 0},
                          {0x80000000u + 0x40000000u, 0x40000000u, 0},
                          {0x00000000u, 0, 8},
                          {0x7FFFFFFFu, 0, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << std::hex << c.angulo << " " << c.giro);
        EXPECT_EQ(DireccionHuella(c.angulo, c.giro), c.d);
    }
}

TEST(GEFondoObjetos, GlifosDerivadosYRecortados) {
    const GlifoHuella* g = GetGlifosHuella();
    // Glyph 0: the bar of rows 3-4, columns 2-5, hot spot (3, 4) before trimming.
    EXPECT_EQ(g[0].ancho, 4);
    EXPECT_EQ(g[0].alto, 2);
    // The trimmed box starts at column 2, row 3, so the hot spot (3, 4) becomes (1, 1).
    EXPECT_EQ(g[0].puntoX, 1);
    EXPECT_EQ(g[0].puntoY, 1);
    EXPECT_EQ(Pixeles(g[0]), (std::vector<uint8_t>{1, 2, 2, 1, 1, 2, 2, 1}));
    // Glyph 8 is glyph 0 turned by half a turn: hot spot (4, 3) before trimming.
    EXPECT_EQ(Pixeles(g[8]), Pixeles(g[0]));
    // The turned bar still fills columns 2-5 and rows 3-4, so only the hot spot moves: (4, 3) less
    // (2, 3) is (2, 0).
    EXPECT_EQ(g[8].puntoX, 2);
    EXPECT_EQ(g[8].puntoY, 0);
    // Glyph 4 stands the bar up: (7 - c, r) of glyph 0.
    EXPECT_EQ(g[4].ancho, 2);
    EXPECT_EQ(g[4].alto, 4);
    EXPECT_EQ(g[4].puntoX, 0) << "hot spot (7 - 4, 3) = (3, 3), trimmed by column 3";
    EXPECT_EQ(g[4].puntoY, 1);
    for (int k = 0; k < 16; k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(g[k].pixeles.size(), size_t(g[k].ancho * g[k].alto));
        EXPECT_NE(g[k].pixeles.front() | g[k].pixeles.back(), -1);
    }
}

TEST(GEFondoObjetos, PaletaCompartidaYFilaPorVida) {
    {
        // The inner block sets the lifetimes: a is released by hand, b only by its destructor at
        // the closing brace, and the check after the block relies on that.
        GEFondoObjetos a, b;
        ASSERT_EQ(a.Init(), 0);
        ASSERT_EQ(b.Init(), 0);
        GEPaleta* p = GetPaletaHuellas();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->numColores, 17);
        EXPECT_EQ(p->numFilas, 16);
        // Entry 2 of the last row: 146 * 16 / 16 = 146 grey; entry 9 on stays black.
        EXPECT_EQ(p->GetFilaDirecta(15)[2], uint16_t(((146 >> 3) << 11) | ((146 >> 2) << 5) | (146 >> 3)));
        EXPECT_EQ(p->GetFilaDirecta(15)[9], 0);
        // Colours are packed as 5-6-5 bits, where grey 146 gives 18, 36 and 18, or 38034. For
        // greys the packed number grows with brightness, so a plain comparison shows that row 0 is
        // darker.
        EXPECT_LT(p->GetFilaDirecta(0)[2], p->GetFilaDirecta(15)[2]);
        a.Libera();
        EXPECT_EQ(GetPaletaHuellas(), p) << "b still uses it";
    }
    EXPECT_EQ(GetPaletaHuellas(), nullptr) << "the last user frees it";

    GEHuellaFondo h;
    struct Caso {
        int32_t vida, filas, fila;
    };
    // The expected rows fit life divided by a whole step of 200 / filas, limited to the last row.
    // With 16 rows the step is 12: 100 / 12 is row 8, and 199 / 12 is 16, cut to 15. With 300 rows
    // the step would be 0 and has to be at least 1, so life 5 gives row 5. A life of -1 takes the
    // brightest row.
    const Caso casos[] = {{200, 16, 15}, {199, 16, 15}, {100, 16, 8}, {11, 16, 0},
                          {-1, 16, 15},  {150, 1, 0},   {5, 300, 5},  {500, 4, 3}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.vida);
        h.vida = c.vida;
        EXPECT_EQ(h.FilaPaleta(c.filas), c.fila);
    }
}

TEST(GEFondoObjetos, ImagenDeLaHuellaRecortadaPorLasMascaras) {
    GEFondoObjetos f;
    ASSERT_EQ(f.Init(), 0);
    // Angle 0x80000000 is direction 0, so the glyph is the four by two bar with its hot spot at
    // (1, 1).
    ASSERT_EQ(f.AddPunto(Vec3{10, 20, 0}, 0x80000000u, 4, 200), 0);
    GEHuellaFondo* h = f.GetHuella(0);
    GEProyeccion p;
    p.InitPunto(0, ANGULO_90, Vec2{});
    // Placing comes before building, since the rectangle set here also positions the mask below.
    // Its x is the footprint's 10 less the hot spot column 1.
    h->Coloca(2, p, 0);
    ASSERT_TRUE(h->partes[2].existe);
    EXPECT_EQ(h->partes[2].rect.x, 10 - 1);
    EXPECT_EQ(h->partes[2].rect.ancho, 4);
    // The rectangle starts at 9, so desde is 11: column 9 is free, 10 is the edge, 11 and 12 are
    // covered.
    MascaraColumnas m(h->partes[2].rect.x + 2);
    ASSERT_TRUE(h->Construye(2, &m));
    GEBitmapPlano* im = h->partes[2].imagen.get();
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(im->paleta, GetPaletaHuellas());
    // The glyph row 1, 2, 2, 1 plus kind 4 gives 5, 6, 6, 5, which the mask values 0, 1, 2, 2 turn
    // into 5, 1, 0, 0.
    const uint8_t* fila = im->GetFila(0);
    EXPECT_EQ((std::vector<uint8_t>(fila, fila + 4)), (std::vector<uint8_t>{5, 1, 0, 0}))
        << "kind 4 + value; the edge column becomes 1, the covered ones transparent";

    // This rectangle ends at x = 5 while the picture starts at 9.
    f.QuitaVista(GERectangulo{0, 0, 5, 5}, 2);
    EXPECT_TRUE(h->partes[2].existe) << "the rectangles do not meet";
    f.QuitaVista(GERectangulo{-100, -100, 200, 200}, 2);
    EXPECT_FALSE(h->partes[2].existe);
}

TEST(GEFondoObjetos, LaVistaDibujaLasHuellasDondeCaen) {
    FicherosTemporales tmp;
    ServiciosEscenaPrueba servicios;
    std::vector<uint8_t> b =
        EscribeEscena(EscenaDemo(2, kLienzoPropioDemo.ancho, kLienzoPropioDemo.alto, kLienzoPropioDemo.bajada));
    ASSERT_TRUE(EscribeFicheroDatos(tmp.Dir() / "P.ESC", b.data(), b.size()));
    GEEscena e;
    ASSERT_EQ(e.Carga("P.ESC", 1, "", "", "", nullptr, 1), 0);
    GEVista* v = e.CreaVista();
    ASSERT_NE(v, nullptr);
    v->SetPuntoVista(e.GetPuntoVista(0));
    v->ancho = 640;
    v->alto = 480;
    // The world size must agree with the pixel size at the view's scale, so both are set before
    // Update.
    v->anchoMundo = 640.0f * v->escalaInversa;
    v->altoMundo = 480.0f * v->escalaInversa;
    v->Update(0);
    vista_prueba::Lienzo antes, despues;
    // The scene is drawn without the footprint first, so that a later difference can only be
    // blamed on the decal.
    v->Render(antes.area, 1, nullptr);
    const Vec3 pos{-60.0f, 10.0f, 0.0f};
    ASSERT_EQ(e.objetosFondo.AddPunto(pos, 0, 0, GEFondoObjetos::kVidaHuella), 0);
    v->Render(despues.area, 2, nullptr);
    GEHuellaFondo* h = e.objetosFondo.GetHuella(0);
    const int slot = v->hueco >= 0 ? v->hueco : 0;
    ASSERT_TRUE(h->partes[slot].existe);
    const GERectangulo& r = h->partes[slot].rect;
    int distintos = 0, fuera = 0;
    for (int32_t y = 0; y < 480; y++)
        for (int32_t x = 0; x < 640; x++) {
            if (antes.Pixel(x, y) == despues.Pixel(x, y)) continue;
            // Maps the screen pixel back to the plane of the picture's rectangle: divide by the
            // scale, then add the view's origin. The test below allows one unit on each side for
            // rounding.
            float sx = (float(x) / v->escala) + v->origen.x, sy = (float(y) / v->escala) + v->origen.y;
            bool dentro = sx >= float(r.x) - 1 && sx <= float(r.x + r.ancho) + 1 && sy >= float(r.y) - 1 &&
                          sy <= float(r.y + r.alto) + 1;
            (dentro ? distintos : fuera)++;
        }
    EXPECT_GT(distintos, 0) << "the footprint shows";
    EXPECT_EQ(fuera, 0) << "and only where it lies";
}
