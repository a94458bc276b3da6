// "rlc " images, "rlcS" sets and "rlcA" animations read back from the builder's files: frame
// indexes in the three loop modes, transparency, drawing, and files that lie or stop short.
#include "ConstructorDatos/EscritorSprites.h"
#include "EngineGrafico/GESpriteRLCA.h"
#include "EngineGrafico/GESpriteRLCS.h"
#include "FixturasRLE16.h"
#include "comun/FicheroMemoria.h"

#include <gtest/gtest.h>

namespace {

// Writes sprite files in memory with the builder's functions, reads them back through the engine's
// classes and checks the result. Sets hold images and animations hold sets, so the helpers stack
// the same way: a frame, a set of frames, a background with sets over it. Neighbouring frames
// differ in position and colour, so one pixel proves which frame was drawn. The damaged files are
// patched or shortened copies of good ones, so their byte offsets depend on the builder's layout.
constexpr uint16_t kClave = 0xF81F;

// A w x h frame, all clear but one opaque pixel of colour c at (x, y).
std::vector<uint8_t> Frame(int32_t w, int32_t h, int32_t x, int32_t y, uint16_t c) {
    ImagenSprite im{w, h, std::vector<uint16_t>(size_t(w * h), kClave)};
    im.pixeles[size_t(y * w + x)] = c;
    return EscribeRLC(im, kClave);
}

SpriteRLCSEscrito Conjunto(int frames, std::string nombre = "S") {
    SpriteRLCSEscrito s;
    s.nombre = std::move(nombre);
    s.offsetX = 10.5f;
    s.offsetY = 2.0f;
    // Frame k has its pixel at column k % 4 of row 1 with colour 0x1000 + k; frame 1 therefore
    // holds 0x1001 at (1, 1), which the drawing test looks for.
    for (int k = 0; k < frames; k++) s.frames.push_back(Frame(4, 3, k % 4, 1, uint16_t(0x1000 + k)));
    return s;
}

int Carga(GESpriteRLCS& s, const std::vector<uint8_t>& b) {
    FicheroMemoria f(b);
    return s.Carga(&f);
}

} // namespace

TEST(GESpriteRLCS, IndiceDeFrameEnLosTresModos) {
    GESpriteRLCS s;
    ASSERT_EQ(Carga(s, EscribeRLCS(Conjunto(4))), 0);
    EXPECT_EQ(s.posicion, 1.0f);
    EXPECT_EQ(s.GetBitmapActual(), &s.frames[1]) << "a set just read shows its second frame";
    struct Caso {
        int32_t modo;
        float posicion;
        int32_t indice;
    };
    // With four frames, mode 1 runs forward and back showing both end frames twice: positions 3
    // and 4 give 3, 7 and 8 give 0, a cycle of eight. Mode 2 wraps, so 5 gives 1, and mode 0
    // clamps, so 7 gives 3. Mode 7 passes the position through: 6 stays 6, an index for which the
    // bitmap must be null.
    const Caso casos[] = {
        {1, 0, 0},  {1, 1, 1}, {1, 2, 2},  {1, 3, 3},    {1, 4, 3},     {1, 5, 2}, {1, 6, 1},
        {1, 7, 0},  {1, 8, 0}, {1, 9, 1},  {1, -1, 2},   {2, 4, 0},     {2, 5, 1}, {2, -1, 2},
        {2, -4, 3}, {0, 7, 3}, {0, -2, 0}, {0, 1.9f, 1}, {0, -1.9f, 0}, {7, 6, 6}, {2, 1e30f, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.modo << " " << c.posicion);
        EXPECT_TRUE(s.SetFrame(c.posicion, c.modo));
        EXPECT_EQ(s.GetIndiceFrame(), c.indice);
        EXPECT_EQ(s.GetBitmapActual() != nullptr, c.indice >= 0 && c.indice < 4);
    }
}

TEST(GESpriteRLCS, UnFrameYCeroFrames) {
    GESpriteRLCS uno, cero, nada;
    ASSERT_EQ(Carga(uno, EscribeRLCS(Conjunto(1))), 0);
    EXPECT_EQ(uno.GetBitmapActual(), &uno.frames[0]);
    ASSERT_EQ(Carga(cero, EscribeRLCS(Conjunto(0))), 0);
    EXPECT_TRUE(cero.cargado);
    // Zero frames is a valid, loaded set, so each mode must cope with a count it cannot wrap by.
    for (int32_t m = 0; m < 3; m++) {
        cero.SetFrame(0.0f, m);
        EXPECT_EQ(cero.GetBitmapActual(), nullptr);
    }
    float p = 9.0f;
    int32_t m = 9;
    EXPECT_TRUE(nada.GetFrame(p, m));
    EXPECT_EQ(p, 9.0f) << "an unloaded set copies nothing out";
    EXPECT_TRUE(nada.SetFrame(3.0f, 1));
    EXPECT_EQ(nada.GetIndiceFrame(), -1);
}

TEST(GESpriteRLCS, FicherosMalos) {
    const std::vector<uint8_t> bueno = EscribeRLCS(Conjunto(4));
    std::vector<uint8_t> etiqueta = bueno;
    // The third frame's tag.
    const size_t f0 = 48, largo = Frame(4, 3, 0, 1, 1).size();
    // Frames follow the 48-byte set header back to back, so this offset is right only while frames
    // 0 and 1 are as long as the sample.
    etiqueta[f0 + 2 * largo] = 'x';
    std::vector<uint8_t> cuenta = bueno;
    // Read as little-endian, the count 4 becomes 0x7F0000FF, still positive, so a test for
    // negative counts alone would let it through.
    cuenta[36] = 0xFF;
    cuenta[39] = 0x7F; // far more frames than the file holds
    std::vector<uint8_t> fila = bueno;
    fila[f0 + 20] = 200; // the first row's offset past the rows
    std::vector<uint8_t> corta(bueno.begin(), bueno.end() - 3);
    std::vector<uint8_t> tramo = bueno;
    // The row offsets start at byte 20 of the frame; three of them at four bytes each put the
    // first run at 20 + 12 = 32.
    tramo[f0 + 32] = 9; // a clear run wider than the image
    for (const auto* b : {&etiqueta, &cuenta, &fila, &corta, &tramo}) {
        GESpriteRLCS s;
        EXPECT_EQ(Carga(s, *b), 1);
        EXPECT_FALSE(s.cargado);
        EXPECT_EQ(s.GetIndiceFrame(), -1);
    }
}

TEST(GEBitmapRLC, TransparenciaYCabecera) {
    // Row 0 starts opaque (first byte 0), row 1 is clear then two opaque pixels.
    FicheroMemoria f(EscribeRLC(3, {{0, 1, 0x34, 0x12, 2}, {1, 2, 1, 0, 2, 0}}));
    GEBitmapRLC b;
    ASSERT_EQ(b.Lee(&f), 0);
    EXPECT_EQ(b.tipo, 0x11);
    EXPECT_FALSE(b.EsTransparente(0, 0));
    EXPECT_TRUE(b.EsTransparente(1, 0));
    EXPECT_TRUE(b.EsTransparente(0, 1));
    EXPECT_FALSE(b.EsTransparente(2, 1));
    EXPECT_TRUE(b.EsTransparente(-1, 0));
    EXPECT_TRUE(b.EsTransparente(3, 0));
    // The same object is read again from an empty file: the failure must also wipe the size left
    // by the good read.
    FicheroMemoria nulo(std::vector<uint8_t>{});
    EXPECT_EQ(b.Lee(&nulo), 1);
    EXPECT_EQ(b.ancho, 0);
    EXPECT_EQ(b.Lee(nullptr), 1);
}

namespace {

std::vector<uint8_t> Animacion(std::vector<SpriteRLCSEscrito> entradas) {
    ImagenSprite fondo{20, 10, std::vector<uint16_t>(200, 0x0841)};
    return EscribeRLCA(fondo, entradas);
}

} // namespace

TEST(GESpriteRLCA, DibujaElFondoYLasEntradas) {
    GESpriteRLCA a;
    FicheroMemoria f(Animacion({Conjunto(4, "Gaviota"), Conjunto(0, "VACIO")}));
    ASSERT_EQ(a.Lee(&f), 0);
    LienzoPrueba p(32, 16);
    ASSERT_EQ(a.Draw(p.area, 1.0f, 1.0f), 0) << "an entry without frames is skipped";
    EXPECT_EQ(p.Pixel(1, 1), 0x0841);
    EXPECT_EQ(p.Pixel(20, 10), 0x0841);
    // Frame 1 has its pixel at (1, 1); the entry sits at (10.5, 2) from the origin (1, 1).
    EXPECT_EQ(p.Pixel(1 + 10 + 1, 1 + 2 + 1), 0x1001);
    EXPECT_EQ(a.BuscaEntrada("GAVIOTA"), 0);
    EXPECT_EQ(a.BuscaEntrada("vacio"), 1);
    EXPECT_EQ(a.BuscaEntrada("FARO"), -1);
}

TEST(GESpriteRLCA, SinEntradasYNombresLargos) {
    GESpriteRLCA a;
    FicheroMemoria f(Animacion({}));
    ASSERT_EQ(a.Lee(&f), 0);
    LienzoPrueba p(20, 10);
    EXPECT_EQ(a.Draw(p.area, 0.0f, 0.0f), 0);
    EXPECT_EQ(p.Pixel(19, 9), 0x0841);

    const std::string largo(32, 'A');
    std::string uno = largo, dos = largo;
    uno.push_back('1');
    dos.push_back('2');
    FicheroMemoria g(Animacion({Conjunto(1, uno)}));
    ASSERT_EQ(a.Lee(&g), 0);
    EXPECT_EQ(a.BuscaEntrada(dos.c_str()), 0) << "names differing after 32 characters are equal";
    a.Libera();
    EXPECT_EQ(a.Draw(p.area, 0.0f, 0.0f), 1);
    EXPECT_EQ(a.BuscaEntrada(largo.c_str()), -1);
}

TEST(GESpriteRLCA, UnFicheroCortadoNoDejaNada) {
    const std::vector<uint8_t> bueno = Animacion({Conjunto(2), Conjunto(2), Conjunto(3)});
    // A 16-byte header, then 20 x 10 pixels of two bytes, then the first two sets. The four cuts
    // therefore fall in the file header, in the background, 30 bytes into the third set's header
    // and in the last frame.
    const size_t tercera = 16 + 400 + 2 * EscribeRLCS(Conjunto(2)).size();
    for (size_t corte : {size_t(10), size_t(100), tercera + 30, bueno.size() - 1}) {
        SCOPED_TRACE(corte);
        GESpriteRLCA a;
        FicheroMemoria f(std::vector<uint8_t>(bueno.begin(), bueno.begin() + long(corte)));
        EXPECT_EQ(a.Lee(&f), 1);
        EXPECT_FALSE(a.cargado);
        EXPECT_EQ(a.fondo.ancho, 0) << "not the background either";
        EXPECT_EQ(a.GetNumEntradas(), 0);
    }
    std::vector<uint8_t> mentira = bueno;
    mentira[12] = 0xFF;
    mentira[15] = 0x7F;
    GESpriteRLCA a;
    FicheroMemoria f(mentira);
    EXPECT_EQ(a.Lee(&f), 1);
}
