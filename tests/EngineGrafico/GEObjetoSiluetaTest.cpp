/*
 * Checks outlines made from run-length images: their pixels, size, hot spot, colour, screen
 * rectangles and the order of calls that lets them show. Llena encodes a source from text rows,
 * CreaContorno builds its outline into a numbered slot, and Pixeles and Dibujo decode that slot's
 * image back into rows to compare. An outline is four columns wider and two rows taller than its
 * source, and its hot spot moves by (2, 1) to match. In the view tests PreparaVista comes first,
 * then the descriptor's Actualiza supplies the image, then Dibuja.
 */
#include "EngineGrafico/GEDescriptorSilueta.h"
#include "EngineGrafico/GEObjetoSilueta.h"
#include "LibreriaGrafica/GEBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A run-length source from rows of '#' (opaque) and '.' (clear), 16-bit or 8-bit.
template <class Imagen> void Llena(Imagen& im, const std::vector<std::string>& filas, int bytesPixel) {
    std::vector<uint8_t> d;
    // Byte offset in d where each row starts; rows encode to different lengths, so it can't be
    // worked out from the row number.
    std::vector<uint32_t> offs;
    for (const std::string& f : filas) {
        offs.push_back(uint32_t(d.size()));
        unsigned codigo = 0;
        // A run of one code, in counts of at most 255 with empty runs of the codes between.
        auto racha = [&](unsigned objetivo, size_t n) {
            // The code advances after each count, modulo 4, so reaching the wanted one costs a
            // zero count for each code passed. 300 opaque pixels become 255, zeros for codes 3, 0
            // and 1, then 45. The body runs once even for n = 0, so a row that starts with '#'
            // opens with an empty clear run.
            do {
                for (; codigo != objetivo; codigo = (codigo + 1) & 3) d.push_back(0);
                const size_t c = std::min<size_t>(n, 255);
                d.push_back(uint8_t(c));
                // Clear runs carry no pixel data. Repeating one byte gives the same pixel in
                // either byte order, 0x5555 at 16 bits.
                if (objetivo) d.insert(d.end(), c * size_t(bytesPixel), uint8_t(0x55));
                n -= c;
                codigo = (codigo + 1) & 3;
            } while (n > 0);
        };
        size_t x = 0;
        while (x < f.size()) {
            size_t c = 0, o = 0;
            while (x < f.size() && f[x] == '.') x++, c++;
            while (x < f.size() && f[x] == '#') x++, o++;
            // "#..##" gives the counts 0, 0, 1, 0, 2, 0, 2, with pixel bytes after the 1 and after
            // the last 2. A row ending in '.' has no opaque run left to write.
            racha(0, c);
            if (o) racha(2, o);
        }
    }
    // The first row sets the width, so the rows must be equally long.
    const int32_t w = int32_t(filas.empty() ? 0 : filas[0].size()), h = int32_t(filas.size());
    ASSERT_EQ(im.Crea(w, h, int32_t(d.size())), 0);
    std::memcpy(im.datos, d.data(), d.size());
    // The block begins with one 4-byte offset per row, counted from the start of the pixel data.
    for (int32_t y = 0; y < h; y++) std::memcpy(im.bloque + 4 * y, &offs[size_t(y)], 4);
    im.puntoX = 10;
    im.puntoY = 20;
}

// The outline as rows of pixel values (-1 clear).
std::vector<std::vector<int>> Pixeles(const GEBitmapRLE16& im) {
    std::vector<std::vector<int>> r;
    for (int32_t y = 0; y < im.alto; y++) {
        std::vector<int> fila;
        const uint8_t* p = im.GetDatosFila(y);
        unsigned codigo = 0;
        // Nothing marks the end of a row: decoding stops once the runs have filled the width, so
        // the counts must add up to it.
        while (int32_t(fila.size()) < im.ancho) {
            const int c = *p++;
            for (int i = 0; i < c; i++) {
                if (codigo == 0) {
                    fila.push_back(-1);
                } else {
                    // Low byte first.
                    fila.push_back(p[0] | p[1] << 8);
                    p += 2;
                }
            }
            codigo = (codigo + 1) & 3;
        }
        r.push_back(fila);
    }
    return r;
}

// Rows as text: '.' clear, 'f' full colour, 'g' half colour, '?' anything else.
std::vector<std::string> Dibujo(const GEBitmapRLE16& im, uint16_t f) {
    // Halves the three 5-6-5 channels in one shift; the mask drops the bit that each channel would
    // pass down into its neighbour. White 0xFFFF gives 0x7BEF.
    const uint16_t g = uint16_t((f >> 1) & 0x7BEF);
    std::vector<std::string> r;
    for (const auto& fila : Pixeles(im)) {
        std::string s;
        for (int v : fila) s += v < 0 ? '.' : v == f ? 'f' : v == g ? 'g' : '?';
        r.push_back(s);
    }
    return r;
}

// Sets up a white outline at full brightness: level 31 leaves the colour as it is, and each level
// below darkens it one step. Returns its argument so that a call can be chained.
GEObjetoSilueta& Silueta(GEObjetoSilueta& s, uint8_t alias) {
    EXPECT_EQ(s.Init(GEObjetoSilueta::NIVEL), 0);
    s.SetColor(255, 255, 255);
    s.nivel = 31;
    s.alias = alias;
    return s;
}

} // namespace

TEST(GEObjetoSilueta, ContornoDeUnPixelConYSinAlias) {
    // A 1 x 1 source gives 5 x 3 pixels, with the source pixel at column 2 of the middle row.
    // Without alias that spot stays clear, between outline pixels at columns 1 and 3.
    struct Caso {
        uint8_t alias;
        std::vector<std::string> esperado;
    };
    const Caso casos[] = {
        // The skip's first true position is not drawn; above and below test one column right.
        {0, {".f...", ".f.f.", ".f..."}},
        // Each run gets a half pixel each side; the one after may fall on the shape itself.
        {1, {"gfg..", "gfgfg", "gfg.."}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.alias));
        GEBitmapRLE16 fuente;
        Llena(fuente, {"#"}, 2);
        GEObjetoSilueta s;
        Silueta(s, c.alias).CreaContorno(0, &fuente, true, false);
        GEBitmapRLE16* im = s.GetImagen(0);
        ASSERT_NE(im, nullptr);
        EXPECT_TRUE(im->ValidaFilas());
        EXPECT_EQ(Dibujo(*im, 0xFFFF), c.esperado);
    }
}

TEST(GEObjetoSilueta, OchoDeAnchoDaDoceYDosFilasMas) {
    for (uint8_t alias : {0, 1}) {
        for (int bytesPixel : {1, 2}) {
            // The trace reads as alias then bytes per pixel: 12 is alias 1 with a 16-bit source.
            SCOPED_TRACE(int(alias) * 10 + bytesPixel);
            GEObjetoSilueta s;
            Silueta(s, alias);
            const std::vector<std::string> filas = {"..####..", "########", "#..##..#", "...##..."};
            if (bytesPixel == 2) {
                GEBitmapRLE16 f;
                Llena(f, filas, 2);
                // The third argument goes with the type of the source: true for the 16-bit bitmap,
                // false for the 8-bit one.
                s.CreaContorno(3, &f, true, false);
            } else {
                GEBitmapRLE f;
                Llena(f, filas, 1);
                s.CreaContorno(3, &f, false, false);
            }
            GEBitmapRLE16* im = s.GetImagen(3);
            ASSERT_NE(im, nullptr);
            EXPECT_EQ(im->ancho, 12);
            EXPECT_EQ(im->alto, 6);
            EXPECT_EQ(im->puntoX, 12);
            EXPECT_EQ(im->puntoY, 21);
            EXPECT_TRUE(im->ValidaFilas());
            // The outline never covers an opaque source pixel's left neighbour test spot: the
            // row through the middle of the shape has outline on both outer sides.
            const auto d = Dibujo(*im, 0xFFFF);
            // Output row 2 is source row 1, the full "########", which lies at columns 2 to 9;
            // columns 1 and 10 are the ones just outside it.
            EXPECT_EQ(d[2][1], 'f');
            EXPECT_EQ(d[2][10], 'f');
            // The limit is the outline's height, 6 rows, plus 32.
            EXPECT_EQ(s.GetLimite(), 6 + 32);
        }
    }
}

TEST(GEObjetoSilueta, RachasLargasSeParten) {
    GEBitmapRLE16 fuente;
    // 300 pixels exceed what one count byte can hold, so both the source and the outline need
    // split runs.
    Llena(fuente, {std::string(300, '#')}, 2);
    GEObjetoSilueta s;
    Silueta(s, 1).CreaContorno(0, &fuente, true, false);
    GEBitmapRLE16* im = s.GetImagen(0);
    ASSERT_NE(im, nullptr);
    EXPECT_TRUE(im->ValidaFilas());
    const auto d = Dibujo(*im, 0xFFFF);
    // Above the shape: a half pixel, 300 full ones, a half pixel.
    EXPECT_EQ(d[0], "g" + std::string(300, 'f') + "g..");
}

TEST(GEObjetoSilueta, ColorPorNivelYPorBanda) {
    // One step takes 1 from red and blue and 2 from green, which has twice the range: 31, 63, 31
    // becomes 30, 61, 30. Channels stop at zero, so 40 steps give black instead of wrapping round.
    EXPECT_EQ(GEObjetoSilueta::Oscurece(0xFFFF, 1), uint16_t(30 << 11 | 61 << 5 | 30));
    EXPECT_EQ(GEObjetoSilueta::Oscurece(0x0841, 1), 0);
    EXPECT_EQ(GEObjetoSilueta::Oscurece(0xFFFF, 40), 0);
    // In NIVEL the outline is 31 - nivel steps dark and level 32 is black. In BANDA a row is banda
    // - row steps dark and nivel has no effect: with band 4, rows 2, 1 and 0 get 2, 3 and 4 steps.
    // An unknown type draws black.
    struct Caso {
        int32_t tipo, nivel, banda;
        std::vector<uint16_t> porFila; // the outline colour of each output row
    };
    const uint16_t blanco = 0xFFFF, uno = GEObjetoSilueta::Oscurece(0xFFFF, 1),
                   dos = GEObjetoSilueta::Oscurece(0xFFFF, 2);
    const Caso casos[] = {
        {GEObjetoSilueta::NIVEL, 31, 0, {blanco, blanco, blanco}},
        {GEObjetoSilueta::NIVEL, 30, 0, {uno, uno, uno}},
        {GEObjetoSilueta::NIVEL, 32, 0, {0, 0, 0}},
        // Rows count down from the top (2, 1, 0): above the band nothing, then it fades.
        {GEObjetoSilueta::BANDA, 0, 1, {0, blanco, uno}},
        {GEObjetoSilueta::BANDA, 0, 2, {blanco, uno, dos}},
        // Far above the image: started dark by band - (H + 2) and one more per row.
        {GEObjetoSilueta::BANDA,
         0,
         4,
         {dos, GEObjetoSilueta::Oscurece(0xFFFF, 3), GEObjetoSilueta::Oscurece(0xFFFF, 4)}},
        {7, 0, 0, {0, 0, 0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo * 100 + c.nivel + c.banda * 1000);
        GEBitmapRLE16 fuente;
        Llena(fuente, {"#"}, 2);
        GEObjetoSilueta s;
        ASSERT_EQ(s.Init(c.tipo), 0);
        s.SetColor(255, 255, 255);
        // Level and band must be set before CreaContorno, which writes the finished colour into
        // the pixels.
        s.nivel = c.nivel;
        s.filaBanda = c.banda;
        s.CreaContorno(0, &fuente, true, false);
        ASSERT_NE(s.GetImagen(0), nullptr);
        const auto p = Pixeles(*s.GetImagen(0));
        // Column 1 is full outline in the three rows, with or without alias, so it shows the plain
        // row colour.
        for (size_t y = 0; y < 3; y++) EXPECT_EQ(p[y][1], c.porFila[y]) << y;
    }
}

TEST(GEObjetoSilueta, FuentesSinTamanoNoConstruyenNada) {
    GEObjetoSilueta s;
    Silueta(s, 0);
    GEBitmapRLE16 vacia;
    s.CreaContorno(0, &vacia, true, false);
    s.CreaContorno(1, nullptr, true, false);
    EXPECT_EQ(s.GetImagen(0), nullptr);
    EXPECT_EQ(s.GetImagen(1), nullptr);
    // With no outline built the limit is 128.
    EXPECT_EQ(s.GetLimite(), 128);
}

TEST(GEObjetoSilueta, SoloSeVeSiLaParteQueLlevaLaImagenVaAntes) {
    GEBitmapRLE16 fuente;
    Llena(fuente, {"##", "##"}, 2);
    GEObjetoSilueta s;
    Silueta(s, 0);
    s.posicion = Vec3{};
    GEDescriptorSilueta desc;
    desc.silueta = &s;
    GEProyeccion proy;
    VistaDibujo vista;
    vista.proyeccion = &proy;
    ZoomPar zoom;
    const Vec3 pos{100.0f, 40.0f, 0.0f};
    GEAreaDibujo area;
    // Both passes use the same object and slot, the visible one first. The second therefore also
    // checks that PreparaVista makes the slot forget the earlier outline.
    for (bool parteAntes : {true, false}) {
        SCOPED_TRACE(parteAntes);
        s.PreparaVista(2, vista, &pos, 0, &zoom, 0);
        bool visto = false;
        if (parteAntes) {
            desc.Actualiza(&proy, 2, &fuente, false);
            visto = s.Dibuja(area, 2, vista, nullptr, 0, 0);
        } else {
            visto = s.Dibuja(area, 2, vista, nullptr, 0, 0);
            // An image that arrives after Dibuja is too late for this view: the extension stays
            // unavailable too.
            desc.Actualiza(&proy, 2, &fuente, false);
        }
        EXPECT_EQ(visto, parteAntes);
        GERectangulo r;
        EXPECT_EQ(s.GetExtension(r, 2), parteAntes);
    }
}

TEST(GEObjetoSilueta, RectangulosConDetalleYZoom) {
    GEBitmapRLE16 fuente;
    Llena(fuente, {"##", "##"}, 2); // hot spot (10, 20): the outline's is (12, 21), 6 x 4
    GEObjetoSilueta s;
    Silueta(s, 0);
    GEDescriptorSilueta desc;
    desc.silueta = &s;
    GEProyeccion proy;
    VistaDibujo vista;
    vista.proyeccion = &proy;
    // The last two values are the zoom and its inverse, so screen rectangles come out at half the
    // size.
    ZoomPar zoom{0, 0.5f, 2.0f};
    const Vec3 pos{100.0f, 40.0f, 0.0f};
    Vec2 sp;
    proy.Proyecta(sp, pos);
    // d is the expected doubling: detail 1 doubles the outline unless the image is already full
    // size. The 6 x 4 outline then spans 12 x 8, and 6 x 4 on screen after the zoom.
    struct Caso {
        bool completo;
        int32_t detalle, d;
    };
    for (const Caso& c : {Caso{false, 1, 1}, Caso{true, 1, 0}, Caso{false, 0, 0}}) {
        SCOPED_TRACE(c.detalle + 10 * c.completo);
        s.PreparaVista(0, vista, &pos, 0, &zoom, 0);
        desc.Actualiza(&proy, 0, &fuente, c.completo);
        GEAreaDibujo area;
        ASSERT_TRUE(s.Dibuja(area, 0, vista, nullptr, c.detalle, 0));
        GERectangulo e, p;
        ASSERT_TRUE(s.GetExtension(e, 0));
        ASSERT_TRUE(s.GetRectPantalla(p, 0));
        const float x0 = sp.x - float(12 << c.d), y0 = sp.y - float(21 << c.d);
        EXPECT_EQ(e.x, RedondeaAbajo(x0));
        EXPECT_EQ(e.y, RedondeaAbajo(y0));
        EXPECT_EQ(e.ancho, 6 << c.d);
        EXPECT_EQ(e.alto, 4 << c.d);
        EXPECT_EQ(p.x, RedondeaAbajo(x0 / 2.0f));
        EXPECT_EQ(p.ancho, 3 << c.d);
        EXPECT_EQ(p.alto, 2 << c.d);
    }
}

namespace {

// A model whose outline is fixed by the test, whatever the projection.
class Cuadrado : public FuenteSiluetaModelo {
public:
    void GetContorno(const GEProyeccion&, std::vector<Vec2>& puntos, Vec2& posicion) override {
        puntos = esquinas;
        posicion = Vec2{10.0f, 30.0f};
    }
    std::vector<Vec2> esquinas;
};

} // namespace

TEST(GEDescriptorSilueta, MascaraDelContornoDeUnModelo) {
    // The mask's size counts both end coordinates: x from 5 to 9 gives 5 columns, y from 10 to 13
    // gives 4 rows. A width of 0 marks the case that must return null.
    struct Caso {
        std::vector<Vec2> puntos;
        int32_t ancho, alto;
    };
    const Caso casos[] = {
        {{{5, 10}, {9, 10}, {9, 13}, {5, 13}}, 5, 4},
        {{{0, 0}, {300, 0}, {300, 2}, {0, 2}}, 301, 3}, // runs past 255 split
        {{{0, 0}, {4, 4}}, 0, 0},                       // fewer than three points
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ancho);
        // The caller owns the returned mask.
        std::unique_ptr<GEBitmapRLE> m(GEDescriptorSilueta::CreaMascaraModelo(c.puntos, Vec2{10.0f, 30.0f}));
        if (c.ancho == 0) {
            EXPECT_EQ(m, nullptr);
            continue;
        }
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->ancho, c.ancho);
        EXPECT_EQ(m->alto, c.alto);
        EXPECT_TRUE(m->ValidaFilas());
        // The first corner has the smallest x in these cases, so this is the distance from the
        // mask's left edge to the position: 10 - 5 = 5.
        EXPECT_EQ(m->puntoX, int32_t(10.0f - c.puntos[0].x));
        // The opaque run spans from the smallest x up to, not including, the largest.
        for (int32_t y = 0; y < c.alto; y++) {
            EXPECT_FALSE(m->EsTransparente(0, y));
            EXPECT_FALSE(m->EsTransparente(c.ancho - 2, y));
            EXPECT_TRUE(m->EsTransparente(c.ancho - 1, y));
        }
    }
    // Mode 1 outlines the model's mask at full size, whatever image comes in.
    Cuadrado modelo;
    modelo.esquinas = casos[0].puntos;
    GEObjetoSilueta s;
    Silueta(s, 0);
    GEDescriptorSilueta desc;
    desc.silueta = &s;
    desc.modo = GEDescriptorSilueta::MODO_MODELO;
    desc.modelo = &modelo;
    GEProyeccion proy;
    desc.Actualiza(&proy, 4, nullptr, false);
    ASSERT_NE(s.GetImagen(4), nullptr);
    // The 5-column mask grows by 4, and its hot spot moves from 5 to 7.
    EXPECT_EQ(s.GetImagen(4)->ancho, 9);
    EXPECT_EQ(s.GetImagen(4)->puntoX, 7);
    // Set even though Actualiza was given false.
    EXPECT_EQ(s.tamanoCompleto, 1);
}
