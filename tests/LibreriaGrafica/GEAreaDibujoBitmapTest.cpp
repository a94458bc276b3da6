// Image drawing on the drawing area: placement, clipping, scaling, masks, waves and captures.
#include "FixturasSpans.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEElementoGrafico.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "LibreriaGrafica/GESuperficie.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Lienzo {
    Lienzo(int ancho, int alto, uint16_t fondo = 0) {
        EXPECT_EQ(sup.CreaOffscreen(ancho, alto, 16, 0xF800, 0x07E0, 0x001F), 0);
        for (int y = 0; y < alto; y++)
            for (int x = 0; x < ancho; x++) Pon(x, y, fondo);
        area.Init(&sup);
    }
    int Pitch() const { return (sup.GetAncho() * 16 + 31) / 32 * 4; }
    uint16_t Px(int x, int y) const {
        uint16_t v;
        std::memcpy(&v, sup.GetMemoria() + y * Pitch() + x * 2, 2);
        return v;
    }
    void Pon(int x, int y, uint16_t v) {
        std::memcpy(const_cast<uint8_t*>(sup.GetMemoria()) + y * Pitch() + x * 2, &v, 2);
    }
    GESuperficieMemoria sup;
    GEAreaDibujo area;
};

// A 16-bit image whose pixel (x, y) is 0x100 * (y + 1) + x + 1, never 0.
void Imagen16(GEBitmapPlano& im, int w, int h) {
    im.Crea(w, h, 16);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint16_t v = uint16_t(0x100 * (y + 1) + x + 1);
            std::memcpy(im.GetFila(y) + 2 * x, &v, 2);
        }
}
uint16_t Valor(int x, int y) { return uint16_t(0x100 * (y + 1) + x + 1); }

// An element whose every row is the given byte; counts its row reads.
class ElementoFijo : public GEElementoGrafico {
public:
    explicit ElementoFijo(uint8_t v) : valor(v) {}
    int Situa(const GEOrigenElemento&) override { return 0; }
    int LeeFila(int32_t, int32_t, int32_t n, uint8_t* b, int32_t) override {
        std::memset(b, valor, size_t(n));
        filas++;
        return 0;
    }
    int LeeFilaEscalada(int32_t f, int32_t x, int32_t n, uint8_t* b, float) override { return LeeFila(f, x, n, b, 0); }
    GEElementoGrafico* CreaRecorte(const GERectElemento&, int32_t) override { return nullptr; }
    void LiberaRecorte(GEElementoGrafico*) override {}
    uint8_t valor;
    int filas = 0;
};

} // namespace

TEST(GEAreaDibujoBitmap, PuntoCalienteYRecorte) {
    GEBitmapPlano im;
    Imagen16(im, 5, 4);
    struct Caso {
        int px, py, hx, hy;
    };
    const Caso casos[] = {{10, 10, 4, 2}, {-3, 1, 0, 0}, {17, 18, 0, 0}, {2, -2, 0, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
        Lienzo l(20, 20);
        im.puntoX = c.hx;
        im.puntoY = c.hy;
        EXPECT_EQ(l.area.DrawBitmap(c.px, c.py, &im), 0);
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 20; x++) {
                int ix = x - (c.px - c.hx), iy = y - (c.py - c.hy);
                uint16_t e = (ix >= 0 && ix < 5 && iy >= 0 && iy < 4) ? Valor(ix, iy) : 0;
                ASSERT_EQ(l.Px(x, y), e) << x << "," << y;
            }
    }
}

TEST(GEAreaDibujoBitmap, ZoomYRectanguloCubierto) {
    GEBitmapPlano im;
    Imagen16(im, 10, 10);
    im.puntoX = im.puntoY = 5;
    GERectangulo r;
    Lienzo l(8, 8);
    l.area.DrawBitmap16(100.0f, 50.0f, 2.0f, &im, r);
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.ancho, r.alto}), (std::vector<int>{90, 40, 20, 20}));
    l.area.DrawBitmap16(2.7f, -0.2f, 1.0f, &im, r);
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.ancho, r.alto}), (std::vector<int>{-3, -6, 10, 10}));
    l.area.DrawBitmap16(0, 0, 1.0f, nullptr, r);
    EXPECT_EQ(r.ancho, 0);
    // Scale 1.0 at (2.7, -0.2) draws at (2, -1).
    im.puntoX = im.puntoY = 0;
    l.area.DrawBitmapZoom(2.7f, -0.2f, 1.0f, &im);
    EXPECT_EQ(l.Px(2, 0), Valor(0, 1));
    EXPECT_EQ(l.Px(1, 0), 0);
}

TEST(GEAreaDibujoBitmap, EscaladoDuplicaPixeles) {
    GEBitmapPlano im;
    Imagen16(im, 3, 2);
    Lienzo l(10, 6);
    l.area.DrawBitmapEscalado(1.0f, 1.0f, 2.0f, &im);
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 10; x++) {
            int ix = (x - 1) / 2, iy = (y - 1) / 2;
            uint16_t e = (x >= 1 && x < 7 && y >= 1 && y < 5) ? Valor(ix, iy) : 0;
            ASSERT_EQ(l.Px(x, y), e) << x << "," << y;
        }
    // Half size: every other pixel, sampled from the pixel centres (columns 1 and 3).
    Lienzo m(4, 4);
    GEBitmapPlano g;
    Imagen16(g, 4, 4);
    m.area.DrawBitmapZoom(0.0f, 0.0f, 0.5f, &g);
    EXPECT_EQ(m.Px(0, 0), Valor(1, 1));
    EXPECT_EQ(m.Px(1, 1), Valor(3, 3));
    EXPECT_EQ(m.Px(2, 2), 0);
}

TEST(GEAreaDibujoBitmap, EscalaNoPositivaNoDibuja) {
    GEBitmapPlano im;
    Imagen16(im, 3, 3);
    for (float e : {0.0f, -1.0f, -0.0f}) {
        Lienzo l(6, 6);
        l.area.DrawBitmapZoom(0, 0, e, &im);
        l.area.DrawBitmapEscalado(0, 0, e, &im);
        l.area.DrawBitmapZoomEx(0, 0, e, 0.0f, 0xFFFF, &im);
        for (int y = 0; y < 6; y++)
            for (int x = 0; x < 6; x++) ASSERT_EQ(l.Px(x, y), 0);
    }
}

TEST(GEAreaDibujoBitmap, MascaraDemasiadoAnchaNoDibuja) {
    GEBitmapPlano im;
    for (int ancho : {5000, 4000}) {
        SCOPED_TRACE(ancho);
        Imagen16(im, ancho, 1);
        Lienzo l(ancho, 1);
        ElementoFijo e(0);
        e.nivelResolucion = 2;
        l.area.DrawBitmap(0, 0, &im, 0, nullptr, DIBUJO_NORMAL, 32, &e, 2);
        EXPECT_EQ(l.Px(0, 0), ancho < 4096 ? Valor(0, 0) : 0);
    }
}

TEST(GEAreaDibujoBitmap, MascaraMediaYOculta) {
    GEBitmapPlano im;
    Imagen16(im, 4, 2);
    for (uint8_t v : {0, 1, 2}) {
        Lienzo l(4, 2, 0x0841);
        ElementoFijo e(v);
        l.area.DrawBitmap(0, 0, &im, 0, nullptr, DIBUJO_NORMAL, 32, &e, 0);
        EXPECT_EQ(e.filas, 2);
        uint16_t esperado = v == 0 ? Valor(1, 1) : v == 1 ? MedioRGB565(0x0841, Valor(1, 1)) : 0x0841;
        EXPECT_EQ(l.Px(1, 1), esperado);
    }
}

TEST(GEAreaDibujoBitmap, PaletaConFiltroSeRecalculaUnaVez) {
    struct Filtro : GEFiltroColor {
        int llamadas = 0;
        void Aplica(int32_t, int32_t, const uint8_t e[3], uint8_t s[3]) override {
            llamadas++;
            std::memcpy(s, e, 3);
        }
    } filtro;
    GEPaleta pal;
    pal.Crea(4, 1);
    pal.filtro = &filtro;
    pal.GetRGB()[3] = 255; // colour 1 red
    GEBitmapPlano im;
    im.Crea(2, 1, 8);
    im.GetFila(0)[0] = 1;
    im.GetFila(0)[1] = 200; // past the 4 colours: drawn as 0
    Lienzo l(2, 1, 0x1234);
    l.area.DrawBitmap(0, 0, &im, 0, &pal);
    EXPECT_EQ(filtro.llamadas, 4);
    l.area.DrawBitmap(0, 0, &im, 0, &pal);
    EXPECT_EQ(filtro.llamadas, 4);
    filtro.sello++;
    l.area.DrawBitmap(0, 0, &im, 0, &pal);
    EXPECT_EQ(filtro.llamadas, 8);
    EXPECT_EQ(l.Px(0, 0), 0xF800);
    EXPECT_EQ(l.Px(1, 0), 0);
    // An 8-bit image without any palette draws nothing.
    Lienzo m(2, 1, 0x1234);
    m.area.DrawBitmap(0, 0, &im);
    EXPECT_EQ(m.Px(0, 0), 0x1234);
}

TEST(GEAreaDibujoBitmap, OndaDesplazaYRellena) {
    GEBitmapPlano im;
    Imagen16(im, 10, 1);
    Lienzo l(20, 1);
    l.area.DrawBitmapZoomEx(0.0f, 0.0f, 1.0f, 0.0f, 0xFFFF, &im);
    // t = 0: offset 6; the 6 pixels on the left take the fill colour, the image follows.
    for (int x = 0; x < 6; x++) EXPECT_EQ(l.Px(x, 0), 0xFFFF);
    for (int x = 6; x < 10; x++) EXPECT_EQ(l.Px(x, 0), Valor(x - 6, 0));
    EXPECT_EQ(l.Px(10, 0), 0);
    // Cut on the left by more than the offset: shifted only, the last columns hidden.
    Lienzo m(20, 1);
    m.area.DrawBitmapOnda(-8, 0, 0.0f, 0xFFFF, &im);
    EXPECT_EQ(m.Px(0, 0), Valor(2, 0));
    EXPECT_EQ(m.Px(1, 0), Valor(3, 0));
    // The scaled form fills the same way.
    Lienzo n(30, 1);
    n.area.DrawBitmapZoomEx(0.0f, 0.0f, 2.0f, 0.0f, 0xFFFF, &im);
    EXPECT_EQ(n.Px(0, 0), 0xFFFF);
    EXPECT_EQ(n.Px(6, 0), Valor(0, 0));
}

TEST(GEAreaDibujoBitmap, EspejoRLE) {
    GEBitmapRLE im;
    CreaRLE(im, 4, {{0x00, 0x00, 0x04, 1, 2, 3, 4}});
    GEPaleta pal;
    pal.Crea(256, 1);
    for (int i = 0; i < 256; i++) pal.SetColor16(0, i, uint16_t(i));
    pal.filtro = nullptr;
    im.paleta = &pal;
    Lienzo l(6, 1, 0x7777);
    l.area.DrawBitmap(-1, 0, &im, 0, nullptr, DIBUJO_NORMAL | DIBUJO_ESPEJO);
    // Mirrored, then its first column cut: columns 2, 1, 0 of the image.
    EXPECT_EQ(l.Px(0, 0), 3);
    EXPECT_EQ(l.Px(1, 0), 2);
    EXPECT_EQ(l.Px(2, 0), 1);
    EXPECT_EQ(l.Px(3, 0), 0x7777);
}

TEST(GEAreaDibujoBitmap, Capturas) {
    Lienzo l(6, 4);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 6; x++) l.Pon(x, y, Valor(x, y));
    GEBitmapPlano im;
    im.Crea(2, 2, 8);
    im.puntoX = 3;
    l.area.CapturaBitmap(&im);
    ASSERT_EQ(im.ancho, 6);
    ASSERT_EQ(im.alto, 4);
    EXPECT_TRUE(im.tipo & GEBitmap::TIPO_16);
    EXPECT_EQ(im.puntoX, 0);
    uint16_t v;
    std::memcpy(&v, im.GetFila(3) + 2 * 5, 2);
    EXPECT_EQ(v, Valor(5, 3));
    // A rectangle hanging over the left and top edges: the cut part stays as it was.
    GEBitmapPlano r;
    r.Crea(3, 3, 16);
    GERectangulo rect{-1, -1, 99, 99};
    l.area.CapturaRect(&r, rect);
    EXPECT_EQ(rect.ancho, 3);
    std::memcpy(&v, r.GetFila(0), 2);
    EXPECT_EQ(v, 0);
    std::memcpy(&v, r.GetFila(1) + 2, 2);
    EXPECT_EQ(v, Valor(0, 0));
    std::memcpy(&v, r.GetFila(2) + 4, 2);
    EXPECT_EQ(v, Valor(1, 1));
}

namespace {

// A mask of every visibility in short runs that differ from row to row.
class ElementoMixto : public GEElementoGrafico {
public:
    int Situa(const GEOrigenElemento&) override { return 0; }
    int LeeFila(int32_t fila, int32_t x, int32_t n, uint8_t* b, int32_t) override {
        for (int32_t i = 0; i < n; i++) b[i] = uint8_t(((x + i) / 3 + fila) % 3);
        return 0;
    }
    int LeeFilaEscalada(int32_t f, int32_t x, int32_t n, uint8_t* b, float) override { return LeeFila(f, x, n, b, 0); }
    GEElementoGrafico* CreaRecorte(const GERectElemento&, int32_t) override { return nullptr; }
    void LiberaRecorte(GEElementoGrafico*) override {}
};

// Draws im on a fresh canvas with a random background; returns the canvas pixels.
std::vector<uint16_t> Dibuja(GEBitmap& im, GEPaleta& pal, ModoDibujo modo, GEElementoGrafico* e, float escala) {
    constexpr int kW = 70, kH = 50;
    Lienzo l(kW, kH);
    Lcg a(5);
    for (int y = 0; y < kH; y++)
        for (int x = 0; x < kW; x++) l.Pon(x, y, uint16_t(a()));
    if (escala == 1.0f)
        l.area.DrawBitmap(3, 2, &im, 0, &pal, modo, 11, e);
    else
        l.area.DrawBitmapEscalado(3.0f, 2.0f, escala, &im, 0, &pal, modo, 11, e);
    std::vector<uint16_t> r;
    for (int y = 0; y < kH; y++)
        for (int x = 0; x < kW; x++) r.push_back(l.Px(x, y));
    return r;
}

} // namespace

// Palette images drawn again with the same colours come from a decoded copy; it must give what
// the first draw through the palette gave, and a palette change must be seen at once.
TEST(GEAreaDibujoBitmap, ImagenDecodificadaIgualQueLaPaleta) {
    constexpr int kW = 40, kH = 30;
    Lcg a(21);
    std::vector<FilaRLE> filas;
    for (int y = 0; y < kH; y++) filas.push_back(FilaRLEAleatoria(a, kW));
    filas[3] = {0x02, 0x01, 5};    // ends early
    filas[5] = {0x00, 0x00, 0x30}; // a solid run past the width
    for (int i = 0; i < 0x30; i++) filas[5].push_back(uint8_t(a()));
    filas[kH - 1] = {0x00, 0x14, 1, 2}; // indices past the block's end
    GEPaleta pal;
    pal.Crea(256, 1);
    pal.filtro = nullptr;
    for (int i = 0; i < 256; i++) pal.SetColor16(0, i, uint16_t(a()));
    ElementoMixto mascara;
    struct Caso {
        ModoDibujo modo;
        bool mascara;
        float escala;
    };
    std::vector<Caso> casos;
    for (ModoDibujo m = 1; m <= 6; m++)
        for (bool k : {false, true})
            for (float e : {1.0f, 0.75f, 1.6f}) casos.push_back({m, k, e});
    casos.push_back({DIBUJO_NORMAL | DIBUJO_ESPEJO, false, 1.0f});
    for (int clase = 0; clase < 2; clase++)
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << (clase ? "8-bit" : "run-length") << " mode " << c.modo << " mask "
                                            << c.mascara << " scale " << c.escala);
            auto crea = [&](std::unique_ptr<GEBitmap>& im) {
                if (clase == 0) {
                    auto r = std::make_unique<GEBitmapRLE>();
                    CreaRLE(*r, kW, filas);
                    im = std::move(r);
                } else {
                    auto p = std::make_unique<GEBitmapPlano>();
                    p->Crea(kW, kH, 8);
                    for (int y = 0; y < kH; y++)
                        for (int x = 0; x < kW; x++) p->GetFila(y)[x] = uint8_t(x * 7 + y * 13);
                    im = std::move(p);
                }
            };
            GEElementoGrafico* e = c.mascara ? &mascara : nullptr;
            std::unique_ptr<GEBitmap> nueva, usada;
            crea(nueva);
            crea(usada);
            // Two draws with the same colours build the decoded copy.
            Dibuja(*usada, pal, c.modo, e, c.escala);
            Dibuja(*usada, pal, c.modo, e, c.escala);
            ASSERT_EQ(Dibuja(*usada, pal, c.modo, e, c.escala), Dibuja(*nueva, pal, c.modo, e, c.escala));
            // One colour changes: the next draw shows it.
            const uint16_t antes = pal.GetFilaDirecta(0)[1];
            pal.SetColor16(0, 1, uint16_t(antes ^ 0xA5A5));
            std::unique_ptr<GEBitmap> otra;
            crea(otra);
            ASSERT_EQ(Dibuja(*usada, pal, c.modo, e, c.escala), Dibuja(*otra, pal, c.modo, e, c.escala));
            pal.SetColor16(0, 1, antes);
        }
}

namespace {

// ElementoMixto's rows, but every fifth row from the fourth holds no marked sample.
class ElementoConFilasVacias : public ElementoMixto {
public:
    int LeeFila(int32_t fila, int32_t x, int32_t n, uint8_t* b, int32_t nivel) override {
        return fila % 5 == 3 ? 1 : ElementoMixto::LeeFila(fila, x, n, b, nivel);
    }
    int LeeFilaEscalada(int32_t f, int32_t x, int32_t n, uint8_t* b, float) override { return LeeFila(f, x, n, b, 0); }
};

} // namespace

// A masked draw of a wide image: a row the element leaves empty is left as it was, the rows
// around it drawn with their own masks, unscaled and doubled.
TEST(GEAreaDibujoBitmap, MascaraConFilasVacias) {
    constexpr int kW = 1000, kH = 40;
    constexpr uint16_t kFondo = 0x0841;
    GEBitmapPlano im;
    Imagen16(im, kW, kH);
    ElementoConFilasVacias e;
    for (int escala : {1, 2}) {
        SCOPED_TRACE(escala);
        Lienzo l(kW * escala, kH * escala, kFondo);
        if (escala == 1)
            l.area.DrawBitmap(0, 0, &im, 0, nullptr, DIBUJO_NORMAL, 32, &e);
        else
            l.area.DrawBitmapEscalado(0.0f, 0.0f, 2.0f, &im, 0, nullptr, DIBUJO_NORMAL, 32, &e);
        int fallos = 0;
        for (int y = 0; y < kH * escala; y++)
            for (int x = 0; x < kW * escala; x++) {
                const int fy = y / escala, fx = x / escala, v = (fx / 3 + fy) % 3;
                const uint16_t s = uint16_t(0x100 * (fy + 1) + fx + 1);
                const uint16_t esperado = fy % 5 == 3 || v == 2 ? kFondo : v == 1 ? MedioRGB565(kFondo, s) : s;
                if (l.Px(x, y) != esperado && ++fallos < 5) ADD_FAILURE() << "at " << x << ", " << y;
            }
        EXPECT_EQ(fallos, 0);
    }
}

namespace {

// A mask kept as a table of bytes, row fila at bytes + fila * paso (paso negative: the rows kept
// bottom up); every fifth row from the fourth holds no marked sample. enSitio: its rows are
// offered in place, up to the next empty one; row reads that found a row are counted.
class ElementoTabla : public GEElementoGrafico {
public:
    static constexpr int32_t kFilas = 64, kColumnas = 96;
    ElementoTabla(bool sitio, bool invertida) : enSitio(sitio) {
        paso = invertida ? -kColumnas : kColumnas;
        origen = datos.data() + (invertida ? size_t(kFilas - 1) * kColumnas : 0);
        Lcg a(9);
        for (int32_t f = 0; f < kFilas; f++)
            for (int32_t c = 0; c < kColumnas; c++) const_cast<uint8_t*>(origen)[f * paso + c] = uint8_t(a() % 3);
    }
    int Situa(const GEOrigenElemento&) override { return 0; }
    int LeeFila(int32_t fila, int32_t x, int32_t n, uint8_t* b, int32_t) override {
        const uint8_t* f = Fila(fila, x, n);
        if (!f) return 1;
        std::memcpy(b, f, size_t(n));
        leidas++;
        return 0;
    }
    int LeeFilaEscalada(int32_t f, int32_t x, int32_t n, uint8_t* b, float) override { return LeeFila(f, x, n, b, 0); }
    bool FilasEnSitio(int32_t fila, int32_t x, int32_t n, int32_t, GEFilasMascara& filas) override {
        if (!enSitio) return false;
        int32_t k = 0;
        while (Fila(fila + k, x, n)) k++;
        filas = GEFilasMascara{};
        filas.bytes[0] = Fila(fila, x, n);
        filas.paso[0] = paso;
        filas.hasta[0] = n;
        filas.fuentes = filas.bytes[0] ? 1 : 0;
        filas.filas = k;
        return true;
    }
    GEElementoGrafico* CreaRecorte(const GERectElemento&, int32_t) override { return nullptr; }
    void LiberaRecorte(GEElementoGrafico*) override {}

    bool enSitio;
    int leidas = 0;

private:
    const uint8_t* Fila(int32_t fila, int32_t x, int32_t n) const {
        if (fila < 0 || fila >= kFilas || fila % 5 == 3 || x < 0 || n < 0 || x > kColumnas - n) return nullptr;
        return origen + int64_t(fila) * paso + x;
    }
    std::vector<uint8_t> datos = std::vector<uint8_t>(size_t(kFilas) * kColumnas);
    const uint8_t* origen;
    int64_t paso;
};

} // namespace

TEST(GEAreaDibujoBitmap, MascaraEnSitioIgualQueCopiada) {
    // A mask read where the element keeps it, its rows top down or bottom up, draws what the same
    // mask copied out row by row draws: every image kind and mode, an odd width, clipped on each
    // side, unscaled and scaled; in place, only its empty rows go through row reads.
    constexpr int kW = 37, kH = 29, kLienzoW = 71, kLienzoH = 50;
    Lcg a(17);
    GEPaleta pal;
    pal.Crea(256, 1);
    pal.filtro = nullptr;
    for (int i = 0; i < 256; i++) pal.SetColor16(0, i, uint16_t(a()));
    GEBitmapPlano p16, p8;
    Imagen16(p16, kW, kH);
    p8.Crea(kW, kH, 8);
    for (int y = 0; y < kH; y++)
        for (int x = 0; x < kW; x++) p8.GetFila(y)[x] = uint8_t(a());
    GEBitmapRLE rle;
    std::vector<FilaRLE> filas;
    for (int y = 0; y < kH; y++) filas.push_back(FilaRLEAleatoria(a, kW));
    CreaRLE(rle, kW, filas);
    ElementoTabla copiada(false, false), arriba(true, false), abajo(true, true);
    struct Posicion {
        int32_t x, y;
    };
    const Posicion posiciones[] = {{3, 2}, {-5, -4}, {kLienzoW - 20, kLienzoH - 9}, {-11, kLienzoH - 14}};
    auto dibuja = [&](GEBitmap& im, ModoDibujo modo, float escala, Posicion p, GEElementoGrafico& e) {
        Lienzo l(kLienzoW, kLienzoH);
        Lcg fondo(5);
        for (int y = 0; y < kLienzoH; y++)
            for (int x = 0; x < kLienzoW; x++) l.Pon(x, y, uint16_t(fondo()));
        if (escala == 1.0f)
            l.area.DrawBitmap(p.x, p.y, &im, 0, &pal, modo, 11, &e);
        else
            l.area.DrawBitmapEscalado(float(p.x), float(p.y), escala, &im, 0, &pal, modo, 11, &e);
        std::vector<uint16_t> r;
        for (int y = 0; y < kLienzoH; y++)
            for (int x = 0; x < kLienzoW; x++) r.push_back(l.Px(x, y));
        return r;
    };
    const char* nombres[] = {"16-bit", "8-bit", "run-length"};
    GEBitmap* imagenes[] = {&p16, &p8, &rle};
    for (int k = 0; k < 3; k++)
        for (ModoDibujo modo = 1; modo <= 6; modo++)
            for (float escala : {1.0f, 0.75f, 1.6f})
                for (const Posicion& p : posiciones) {
                    SCOPED_TRACE(testing::Message() << nombres[k] << " mode " << modo << " scale " << escala << " at "
                                                    << p.x << ", " << p.y);
                    const std::vector<uint16_t> esperado = dibuja(*imagenes[k], modo, escala, p, copiada);
                    for (ElementoTabla* e : {&arriba, &abajo}) {
                        e->leidas = 0;
                        ASSERT_EQ(dibuja(*imagenes[k], modo, escala, p, *e), esperado)
                            << (e == &abajo ? "bottom up" : "");
                        EXPECT_EQ(e->leidas, 0);
                    }
                }
    EXPECT_GT(copiada.leidas, 0);
}
