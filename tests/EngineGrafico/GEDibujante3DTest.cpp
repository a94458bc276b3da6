/*
 * Checks the path from a 3D drawer's work images to a run-length sprite: a test sizes the drawer
 * with Init or Encuadra, paints into the shared colour and depth images, and CreaBitmap codes the
 * pixels and leaves the images clean. Those images are made once for the suite, so pixels left
 * behind would disturb the next test, and several tests end by checking that all is empty again.
 * The later tests need no drawer: they blend a colour or an overlay into plain and run-length
 * bitmaps, and fill 16-bit bitmaps through a source's virtual row reader.
 */
#include "EngineGrafico/GEBitmapRLE16.h"
#include "EngineGrafico/GEDibujante3D.h"
#include "EngineGrafico/PoolChunk3k.h"
#include "EngineGrafico/GERasterizador.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "LibreriaGrafica/PixelesRGB565.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint16_t V = GEDibujante3D::kVacio;
constexpr uint16_t kSil = 0x1234;

// The work images, made once for every test.
class Dibujante3D : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(CreaBitmapsEngine(), 0); }
    // The sprites took pool blocks: the pool goes too, for the tests that make their own.
    static void TearDownTestSuite() {
        LiberaBitmapsEngine2();
        DestruyePoolChunk3k();
    }

public:
    // Public because the painters in the case table are captureless lambdas that get the fixture
    // as a plain reference, through which its protected members could not be reached.
    uint16_t* Color() { return reinterpret_cast<uint16_t*>(GetBitmapColorEngine().datos); }
    uint32_t* Prof() { return reinterpret_cast<uint32_t*>(GetBitmapZEngine().datos); }
    // The row stride is the drawer's current width, so Init or Encuadra has to run first; after a
    // resize the same x and y land elsewhere.
    void Pon(uint32_t x, uint32_t y, uint16_t c) { Color()[y * dib.ancho + x] = c; }
    void PonZ(uint32_t x, uint32_t y, uint32_t z, uint16_t c) {
        Prof()[y * dib.ancho + x] = z;
        Pon(x, y, c);
    }
    // Every used work pixel (and depth word) is clean again.
    void ExpectLimpio() {
        // Covers the area of the current size, so it has to run before another Init changes ancho
        // and alto.
        const size_t n = size_t(dib.ancho) * dib.alto;
        for (size_t i = 0; i < n; i++) {
            ASSERT_EQ(Color()[i], V) << i;
            ASSERT_EQ(Prof()[i], GEDibujante3D::kProfVacia) << i;
        }
    }

    GEDibujante3D dib;
};

// The coded bytes of row y.
std::vector<uint8_t> Fila(const GEBitmapRLE16& im, int32_t y) {
    const int32_t ini = im.GetOffsetFila(y);
    // The last row has no following offset, so the coded size closes it.
    const int32_t fin = y + 1 < im.alto ? im.GetOffsetFila(y + 1) : im.tamano;
    return std::vector<uint8_t>(im.datos + ini, im.datos + fin);
}

// A group's pixel as its two coded bytes.
void Px(std::vector<uint8_t>& f, uint16_t c) {
    // Low byte first: 0x1234 becomes 0x34, 0x12.
    f.push_back(uint8_t(c));
    f.push_back(uint8_t(c >> 8));
}

TEST_F(Dibujante3D, EmpaquetaClasesDePixelEnGrupos) {
    struct Caso {
        const char* nombre;
        uint32_t w, h;
        bool prof;
        void (*pinta)(Dibujante3D&);
        int32_t fila;
        std::vector<uint8_t> esperada;
    };
    const uint16_t A = 0x1111;
    // A group is a count of empty pixels, then counts of edge, opaque and edge pixels, each of
    // these three followed by its colours. The counts of a row add up to the sprite width: 0 + 1 +
    // 3 + 1 = 5 for the block.
    std::vector<uint8_t> bloque, marca, centroBajo;
    // A 5 x 5 block: corners see 3 neighbours (edge), the others at least 5 (opaque).
    bloque = {0, 1};
    Px(bloque, A);
    bloque.push_back(3);
    for (int i = 0; i < 3; i++) Px(bloque, A);
    bloque.push_back(1);
    Px(bloque, A);
    // The silhouette marker is an edge pixel of the silhouette colour; a lone model pixel is dropped.
    marca = {0, 1};
    Px(marca, kSil);
    // Two zero counts finish the marker's group, then a second group holds 4 empty pixels. The
    // dropped pixel, at drawer column 4 and sprite column 3, is counted among them.
    marca.insert(marca.end(), {0, 0, 4, 0, 0, 0});
    // Depth mode, threshold 0: the centre at auxiliary 0 turns edge inside opaque runs.
    centroBajo = {0, 0, 2};
    Px(centroBajo, A);
    Px(centroBajo, A);
    centroBajo.push_back(1);
    Px(centroBajo, 0x2222);
    // The centre took the closing edge run of the first group, so the opaque pixels after it need
    // a new group with no empty and no leading edge pixels.
    centroBajo.insert(centroBajo.end(), {0, 0, 2});
    Px(centroBajo, A);
    Px(centroBajo, A);
    centroBajo.push_back(0);

    // A count is one byte, so 300 empty pixels split into 255 and 45, with zero counts filling out
    // each group. The drawer is 302 wide because its one-pixel border is left out of the sprite.
    const Caso casos[] = {
        {"centre pixel alone", 3, 3, false, [](Dibujante3D& t) { t.Pon(1, 1, 0x0F0F); }, 0, {1, 0, 0, 0}},
        {"300 empty pixels", 302, 3, false, [](Dibujante3D&) {}, 0, {255, 0, 0, 0, 45, 0, 0, 0}},
        {"5 x 5 block", 7, 7, false,
         [](Dibujante3D& t) {
             for (uint32_t y = 1; y <= 5; y++)
                 for (uint32_t x = 1; x <= 5; x++) t.Pon(x, y, 0x1111);
         },
         0, bloque},
        {"silhouette marker", 7, 3, false,
         [](Dibujante3D& t) {
             t.Pon(1, 1, GEDibujante3D::kMarcaSilueta);
             t.Pon(4, 1, 0x5555);
         },
         0, marca},
        {"depth threshold", 7, 7, true,
         [](Dibujante3D& t) {
             for (uint32_t y = 1; y <= 5; y++)
                 for (uint32_t x = 1; x <= 5; x++) t.PonZ(x, y, 100u | (10u << 23), 0x1111);
             // The centre has its own colour so that it can be told from its neighbours in the
             // coded row. Drawer row 3 is sprite row 2, the one compared.
             t.PonZ(3, 3, PROF_FONDO_Z, 0x2222);
         },
         2, centroBajo},
    };
    // The cases share one drawer and one pair of images, so each relies on the CreaBitmap before
    // it having wiped what was painted.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_EQ(dib.Init(c.w, c.h, c.prof), 0);
        dib.colorSilueta = kSil;
        c.pinta(*this);
        GEBitmapRLE16 im;
        // CreaBitmap answers 1 when it made a sprite and 0 when it did not, the reverse of Init,
        // Encuadra and Crea, where 0 is success.
        ASSERT_EQ(dib.CreaBitmap(&im, 0, 0), 1);
        EXPECT_EQ(im.ancho, int32_t(c.w - 2));
        EXPECT_EQ(im.alto, int32_t(c.h - 2));
        EXPECT_TRUE(im.ValidaFilas());
        EXPECT_EQ(Fila(im, c.fila), c.esperada);
        ExpectLimpio();
    }
}

// The box is widened to whole pixels and gets one pixel of border on each side. In the first case
// x runs from -3.5 to 4.1, so -4 to 5 makes 9 columns, 11 with the border, and the origin is 1 -
// (-4) = 5. For y, 2.2 to 9 gives 7 + 2 = 9 rows and the origin 1 - 2 = -1.
TEST_F(Dibujante3D, EncuadraLaCajaConUnBorde) {
    struct Caso {
        float minimo[3], maximo[3];
        int esperado;
        uint32_t w, h;
        int32_t ox, oy;
    };
    // The 510 x 798 box fills the 512 x 800 limit exactly. The last box is just 256 wide, so its
    // refusal rests on the origin: about 3,000,000,001 is past the 32-bit maximum of
    // 2,147,483,647.
    const Caso casos[] = {
        {{-3.5f, 2.2f, 0}, {4.1f, 9.0f, 0}, 0, 11, 9, 5, -1},
        {{0, 0, 0}, {0.5f, 1, 0}, 0, 3, 3, 1, 1},
        {{2, 2, 0}, {2, 5, 0}, 1, 0, 0, 0, 0},    // no width
        {{0, 0, 0}, {511, 10, 0}, 1, 0, 0, 0, 0}, // 513 wide with the border
        {{0, 0, 0}, {510, 798, 0}, 0, 512, 800, 1, 1},
        {{-3e9f, 0, 0}, {-3e9f + 256, 10, 0}, 1, 0, 0, 0, 0}, // origin beyond 32 bits
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.maximo[0]);
        // A new drawer for each case, so listo cannot be left over from an earlier one.
        GEDibujante3D d;
        ASSERT_EQ(d.Encuadra(c.minimo, c.maximo, false), c.esperado);
        // A refused box has no size to compare; the zeros in its table row are fillers.
        if (c.esperado != 0) continue;
        EXPECT_TRUE(d.listo);
        EXPECT_EQ(d.ancho, c.w);
        EXPECT_EQ(d.alto, c.h);
        EXPECT_EQ(d.origenX, c.ox);
        EXPECT_EQ(d.origenY, c.oy);
    }
}

TEST_F(Dibujante3D, ElSpriteTieneElPuntoCalienteDelOrigen) {
    const float mn[3] = {-4.0f, -6.0f, 0}, mx[3] = {3.0f, 2.0f, 0};
    // This box puts the screen origin at (5, 7) in the work image. GetDestino points there, so the
    // negative offsets below stay inside the image. The sprite loses the border, which brings the
    // hot spot to (4, 6).
    ASSERT_EQ(dib.Encuadra(mn, mx, false), 0);
    // A 3 x 3 block around screen point (0, 0) keeps its centre.
    for (int y = -1; y <= 1; y++)
        for (int x = -1; x <= 1; x++) dib.GetDestino()[y * dib.GetPitch() + x] = 0x4321;
    GEBitmapRLE16 im;
    ASSERT_EQ(dib.CreaBitmap(&im, 0, 0), 1);
    EXPECT_EQ(im.puntoX, 4);
    EXPECT_EQ(im.puntoY, 6);
    EXPECT_FALSE(im.EsTransparente(im.puntoX, im.puntoY));
    // Two columns from the centre is one past the block.
    EXPECT_TRUE(im.EsTransparente(im.puntoX + 2, im.puntoY));
    ExpectLimpio();
}

TEST_F(Dibujante3D, ReusaElBloqueYLuegoElPool) {
    ASSERT_EQ(dib.Init(10, 10, false), 0);
    GEBitmapRLE16 im;
    ASSERT_EQ(dib.CreaBitmap(&im, 0, 0), 1);
    ASSERT_NE(im.bloque, nullptr);
    // The sign of tamanoBloque tells where the block came from: negative for the pool, positive
    // for the heap.
    EXPECT_LT(im.tamanoBloque, 0) << "a small sprite takes a pool block";
    uint8_t* primero = im.bloque;
    // The same image is packed again without being released, so CreaBitmap meets a block that the
    // image already holds.
    ASSERT_EQ(dib.Init(6, 6, false), 0);
    ASSERT_EQ(dib.CreaBitmap(&im, 0, 0), 1);
    EXPECT_EQ(im.bloque, primero) << "a smaller sprite keeps the block";
    EXPECT_EQ(im.ancho, 4);
    // Too large for a pool block: from the heap.
    ASSERT_EQ(dib.Init(300, 40, false), 0);
    // 298 x 38 pixels at two bytes each come to about 22,600 bytes before the counts.
    for (uint32_t y = 1; y < 39; y++)
        for (uint32_t x = 1; x < 299; x++) Pon(x, y, uint16_t(x * 7 + y));
    ASSERT_EQ(dib.CreaBitmap(&im, 0, 0), 1);
    EXPECT_GT(im.tamanoBloque, 0);
    EXPECT_TRUE(im.ValidaFilas());
    ExpectLimpio();
}

TEST_F(Dibujante3D, SinTamanoNiImagenNoEmpaqueta) {
    GEBitmapRLE16 im;
    // The image starts with a block of its own, so the null pointer checked below shows a release
    // and not an image that was empty all along.
    ASSERT_EQ(im.Crea(4, 4, 16), 0);
    // Init accepts this size, but a width of 2 leaves no columns once the border is taken off.
    ASSERT_EQ(dib.Init(2, 5, false), 0);
    EXPECT_EQ(dib.CreaBitmap(&im, 0, 0), 0);
    EXPECT_EQ(im.bloque, nullptr) << "a drawer under 3 x 3 releases the image";
    EXPECT_EQ(dib.Init(513, 5, false), 1);
    EXPECT_FALSE(dib.listo);
    EXPECT_EQ(dib.CreaBitmap(&im, 0, 0), 0);
    // A usable size again, so the null image is the one reason left for the 0.
    ASSERT_EQ(dib.Init(4, 4, false), 0);
    EXPECT_EQ(dib.CreaBitmap(nullptr, 0, 0), 0);
}

TEST_F(Dibujante3D, EmpaquetaFilasDeTodoElAlto) {
    // The tallest drawer codes rows past the static buffers; each row decodes to what was drawn.
    ASSERT_EQ(dib.Init(512, 800, true), 0);
    for (uint32_t y = 1; y < 799; y++)
        for (uint32_t x = 1; x < 511; x++)
            if ((x + y) % 3) PonZ(x, y, 5u | (20u << 23), uint16_t(x ^ (y << 5)));
    GEBitmapRLE16 im;
    ASSERT_EQ(dib.CreaBitmap(&im, 0, 0), 1);
    ASSERT_EQ(im.alto, 798);
    EXPECT_TRUE(im.ValidaFilas());
    // Sprite (x, y) is drawer pixel (x + 1, y + 1), hence the added ones: (0, 0) sums to 2 and is
    // drawn, (1, 0) sums to 3 and is empty.
    for (int32_t y : {0, 400, 797})
        for (int32_t x : {0, 1, 2, 300, 509})
            EXPECT_EQ(im.EsTransparente(x, y), (x + 1 + y + 1) % 3 == 0) << x << "," << y;
    ExpectLimpio();
}

TEST(MezclaBitmaps, MezclaElColorSobreLaFuente) {
    GEBitmapPlano f, d;
    ASSERT_EQ(f.Crea(3, 2, 16), 0);
    uint16_t* p = reinterpret_cast<uint16_t*>(f.datos);
    const uint16_t fuente[6] = {0x0000, 0xFFFF, 0xF800, 0x07E0, 0x001F, 0x8410};
    std::memcpy(p, fuente, sizeof fuente);
    // The weight becomes 16 parts of 32, leaving 16 for the source. Each 565 channel is mixed
    // apart and rounded down: 0x8410 holds 16, 32, 16, which with white's 31, 63, 31 gives 23, 47,
    // 23, or 0xBDF7.
    ASSERT_EQ(MezclaBitmaps(&f, &d, 0xFFFF, 0.5f), 0);
    EXPECT_EQ(AlfaSpan, 16);
    EXPECT_EQ(AlfaSpanInverso, 16);
    ASSERT_EQ(d.ancho, 3);
    ASSERT_EQ(d.alto, 2);
    const uint16_t* q = reinterpret_cast<const uint16_t*>(d.datos);
    const uint16_t esperado[6] = {0x7BEF, 0xFFFF, 0xFBEF, 0x7FEF, 0x7BFF, 0xBDF7};
    for (int i = 0; i < 6; i++) EXPECT_EQ(q[i], esperado[i]) << i;
    ASSERT_EQ(MezclaBitmaps(&f, &d, 0x1234, 0.0f), 0);
    EXPECT_EQ(std::memcmp(d.datos, fuente, sizeof fuente), 0) << "weight 0 keeps the source";
}

TEST(MezclaBitmaps, LaSuperposicionSoloTocaLosPixelesDibujados) {
    GEBitmapRLE16 f, d;
    // One row of 4: 1 empty, 1 edge, 1 opaque, 1 edge.
    const uint8_t fila[] = {1, 1, 0x00, 0x00, 1, 0x00, 0x00, 1, 0x00, 0x00};
    ASSERT_EQ(f.Crea(4, 1, int32_t(sizeof fila)), 0);
    f.SetOffsetFila(0, 0);
    std::memcpy(f.datos, fila, sizeof fila);
    f.puntoX = 2;
    GEBitmapPlano ov;
    ASSERT_EQ(ov.Crea(4, 1, 16), 0);
    // The first value lies over the empty pixel and must not reach the result; at weight 1 the
    // other three replace the source colours.
    const uint16_t arriba[4] = {0xFFFF, 0xFFFF, 0xF800, 0x001F};
    std::memcpy(ov.datos, arriba, sizeof arriba);
    ASSERT_EQ(MezclaBitmapRLE16(&f, &ov, &d, 1.0f), 0);
    EXPECT_EQ(d.puntoX, 2);
    const uint8_t esperada[] = {1, 1, 0xFF, 0xFF, 1, 0x00, 0xF8, 1, 0x1F, 0x00};
    ASSERT_EQ(d.tamano, int32_t(sizeof esperada));
    EXPECT_EQ(std::memcmp(d.datos, esperada, sizeof esperada), 0);
    EXPECT_EQ(std::memcmp(f.datos, fila, sizeof fila), 0) << "the source is left alone";
    GEBitmapPlano corta;
    ASSERT_EQ(corta.Crea(3, 1, 16), 0);
    EXPECT_EQ(MezclaBitmapRLE16(&f, &corta, &d, 1.0f), 1) << "an overlay of another width";
}

} // namespace

namespace {

// A source whose row reader gives pixel (x, y) the value 8 y + x (in one byte or two).
class FuenteFilas : public GEBitmap {
public:
    // Sets up no pixel storage, so the values can come only from LeeFila.
    FuenteFilas(int32_t w, int32_t h, int32_t t) {
        ancho = w;
        alto = h;
        tipo = t;
    }
    void LeeFila(uint8_t* buffer, int32_t fila, int32_t x, int32_t n) override {
        for (int32_t i = 0; i < n; i++) {
            // The sources read here are 8 wide, so no two pixels share a value, and the largest, 2
            // * 8 + 7 = 23, fits in one byte.
            const int32_t v = fila * 8 + x + i;
            if (GetBytesPixel() == 1)
                buffer[i] = uint8_t(v);
            else
                reinterpret_cast<uint16_t*>(buffer)[i] = uint16_t(0x1000 + v);
        }
    }
};

// Colours unchanged.
class FiltroNeutro : public GEFiltroColor {
public:
    void Aplica(int32_t, int32_t, const uint8_t entrada[3], uint8_t salida[3]) override {
        for (int k = 0; k < 3; k++) salida[k] = entrada[k];
    }
};

} // namespace

// Both fill every row through the source's row reader; the 8-bit one maps indexes through the
// palette's row 0, brought up to date with its filter first; images that do not fit are refused.
TEST(FilasBitmap, ConvierteYCopiaPorElLectorDeFilas) {
    GEPaleta paleta;
    ASSERT_EQ(paleta.Crea(256, 1), 0);
    // Red rises and blue falls with the index, so swapped channels or a wrong index would show.
    for (int i = 0; i < 256; i++) {
        paleta.GetRGB()[3 * i] = uint8_t(i);
        paleta.GetRGB()[3 * i + 2] = uint8_t(255 - i);
    }
    FiltroNeutro filtro;
    filtro.sello = 5; // row 0 is out of date: all zero until recomputed
    paleta.filtro = &filtro;
    FuenteFilas ocho(8, 3, GEBitmap::TIPO_PLANO8);
    ocho.paleta = &paleta;
    GEBitmapPlano destino;
    ASSERT_EQ(destino.Crea(8, 3, 16), 0);
    ASSERT_EQ(ConvierteBitmap8a16(&ocho, &destino), 0);
    for (int32_t y = 0; y < 3; y++)
        for (int32_t x = 0; x < 8; x++) {
            const int32_t i = 8 * y + x;
            // Red and blue drop to 5 bits and green is 0: index 23 gives 0x1000 for red and 232 >>
            // 3 = 29 for blue, together 0x101D.
            EXPECT_EQ(reinterpret_cast<uint16_t*>(destino.GetFila(y))[x], ((i & 0xF8) << 8) | ((255 - i) >> 3))
                << x << "," << y;
        }

    FuenteFilas dieciseis(8, 3, GEBitmap::TIPO_16);
    ASSERT_EQ(CopiaFilasBitmap(&dieciseis, &destino), 0);
    EXPECT_EQ(reinterpret_cast<uint16_t*>(destino.GetFila(2))[7], 0x1000 + 23);
    EXPECT_EQ(reinterpret_cast<uint16_t*>(destino.GetFila(0))[0], 0x1000);

    // Refused: another size, the wrong source depth, no palette, no destination pixels.
    FuenteFilas ancha(9, 3, GEBitmap::TIPO_PLANO8);
    // With a palette, the width is its single mismatch; the source without a palette has the right
    // size for the same reason.
    ancha.paleta = &paleta;
    FuenteFilas sinPaleta(8, 3, GEBitmap::TIPO_PLANO8);
    GEBitmapPlano vacio;
    EXPECT_EQ(ConvierteBitmap8a16(&ancha, &destino), 1);
    EXPECT_EQ(ConvierteBitmap8a16(&dieciseis, &destino), 1);
    EXPECT_EQ(ConvierteBitmap8a16(&sinPaleta, &destino), 1);
    EXPECT_EQ(CopiaFilasBitmap(&ocho, &destino), 1);
    EXPECT_EQ(CopiaFilasBitmap(&dieciseis, &vacio), 1);
    // Still the last pixel of the successful copy, 0x1017, after all the refused calls.
    EXPECT_EQ(reinterpret_cast<uint16_t*>(destino.GetFila(2))[7], 0x1000 + 23) << "left as it was";
}
