// Graphic libraries written by the data builder, the library set and the effect palettes.
#include "ConstructorDatos/EscritorGrl.h"
#include "LibreriaGrafica/FixturasImagen.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "LibreriaGrafica/GEPaletasEfectos.h"
#include "LibreriaGrafica/GestorLibreriasGraficas.h"
#include "comun/Proceso.h"
#include "utils/GestorFicheros.h"
#include "utils/Memoria.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each test reads through its own file manager, rooted in a temporary directory. The global
// pointer is swapped for the length of the test, so the loaders under test, which take bare file
// names, find what Escribe puts there.
class LibreriaGrafica : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(InitBase(), 0);
        gestor_.SetDirectorio((dir_.Ruta() + "/").c_str());
        // Kept so that TearDown can put it back; gestor_ dies with the fixture and the global
        // would be left pointing at it.
        anterior_ = g_GestorFicheros;
        g_GestorFicheros = &gestor_;
    }
    void TearDown() override {
        g_GestorFicheros = anterior_;
        FreeBase();
    }
    void Escribe(const std::string& nombre, const Bytes& b) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(EscribeFichero(dir_ / nombre, std::string(b.begin(), b.end())));
    }

    DirTemporal dir_;
    GestorFicheros gestor_;
    GestorFicheros* anterior_ = nullptr;
};

// paleta is an index into the palette list handed to EscribeGrl, or -1 for none; indices holds
// ancho × alto bytes row by row, with 0 as the transparent one. The reference point is fixed at
// (1, 2), which the round trip checks.
ImagenGrl Imagen(const std::string& nombre, int32_t paleta, int32_t ancho, int32_t alto, const Bytes& indices) {
    ImagenGrl im;
    im.nombre = nombre;
    im.paleta = paleta;
    im.ancho = ancho;
    im.alto = alto;
    im.puntoX = 1;
    im.puntoY = 2;
    im.indices = indices;
    return im;
}

} // namespace

TEST_F(LibreriaGrafica, GrlDelConstructorSeLeeIgual) {
    // Row 0 stays all 0 and row 1 gets 1 to 7, never 0: a transparent run and a solid run of 300
    // each, both more than a one-byte count can hold.
    Bytes ancha(300 * 2, 0);
    for (int x = 0; x < 300; x++) ancha[size_t(300 + x)] = uint8_t(x % 7 + 1); // a solid run longer than 255
    std::vector<PaletaGrl> paletas = {{"uno", {1, 2, 3, 4, 5, 6}}, {"DOS", Bytes(768, 9)}};
    // "cara" has transparent pixels at the ends of one row and in the middle of the other; the
    // last name fills all 32 characters.
    std::vector<ImagenGrl> imagenes = {Imagen("cara", 1, 4, 2, {0, 5, 6, 0, 7, 0, 0, 8}),
                                       Imagen("sinpaleta", -1, 300, 2, ancha),
                                       Imagen(std::string(32, 'n'), 0, 1, 1, {3})};
    Escribe("A.GRL", EscribeGrl(paletas, imagenes));
    GELibreriaGrafica lib;
    ASSERT_EQ(lib.Carga("A.GRL"), 0);
    ASSERT_EQ(lib.numImagenes, 3);
    ASSERT_EQ(lib.numPaletas, 2);
    EXPECT_EQ(lib.numRLE, 3);
    for (size_t i = 0; i < imagenes.size(); i++) {
        const ImagenGrl& im = imagenes[i];
        SCOPED_TRACE(im.nombre);
        GEBitmap* b = lib.GetBitmap(im.nombre.c_str());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->ancho, im.ancho);
        EXPECT_EQ(b->alto, im.alto);
        EXPECT_EQ(b->puntoX, 1);
        EXPECT_EQ(b->puntoY, 2);
        // Compares pointers: an image must refer to the library's own palette object, not to an
        // equal copy.
        EXPECT_EQ(b->paleta, im.paleta < 0 ? nullptr : lib.GetPaletaIndice(im.paleta));
        for (int32_t y = 0; y < im.alto; y++) {
            Bytes fila(size_t(im.ancho));
            b->LeeFila(fila.data(), y, 0, im.ancho);
            EXPECT_EQ(fila, Bytes(im.indices.begin() + y * im.ancho, im.indices.begin() + (y + 1) * im.ancho)) << y;
        }
    }
    for (size_t i = 0; i < paletas.size(); i++) {
        GEPaleta* p = lib.GetPaleta(paletas[i].nombre.c_str());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Bytes(p->rgb, p->rgb + 3 * p->numColores), paletas[i].rgb);
    }
    // Case and the 32-character limit.
    EXPECT_EQ(lib.GetPaleta("dos"), lib.GetPaletaIndice(1));
    EXPECT_EQ(lib.GetBitmap("CARA"), lib.GetBitmapIndice(0));
    // Only the first 32 characters of the 40 asked for count, and case is ignored, so this finds
    // the third image.
    EXPECT_EQ(lib.FindBitmap((std::string(32, 'N') + "12345678").c_str()), 2);
    EXPECT_EQ(std::string(lib.registrosImagen[2].nombre), std::string(32, 'n')) << "a full name ends after 32";
    EXPECT_EQ(lib.GetBitmap("otra"), nullptr);
    EXPECT_EQ(lib.FindPaleta("uno "), -1);
}

TEST_F(LibreriaGrafica, FilasRLEYTransparencia) {
    GEBitmapRLE b;
    ASSERT_EQ(b.Crea(8, 1, 8), 0);
    // Runs alternate, transparent count first, then a solid count with its pixels: 2 empty, 3
    // solid (5, 6, 7), 0 empty, 0 solid, 3 empty. The row is 0 0 5 6 7 0 0 0, and four pixels from
    // column 1 give 0 5 6 7.
    const uint8_t fila[8] = {2, 3, 5, 6, 7, 0, 0, 3};
    std::copy(fila, fila + 8, b.datos);
    uint8_t out[4];
    b.LeeFila(out, 0, 1, 4);
    EXPECT_EQ(Bytes(out, out + 4), (Bytes{0, 5, 6, 7}));
    EXPECT_FALSE(b.EsTransparente(3, 0));
    EXPECT_TRUE(b.EsTransparente(1, 0));
    // Columns outside the row, 8 and -1, count as transparent.
    EXPECT_TRUE(b.EsTransparente(8, 0));
    EXPECT_TRUE(b.EsTransparente(-1, 0));
    EXPECT_TRUE(b.EsTransparente(5, 0)); // the last run, transparent again after two empty ones
    // A row cut short by the end of the block stops there.
    ASSERT_EQ(b.Crea(8, 1, 3), 0);
    // No empty pixels, then 200 solid ones announced with a single byte left. The whole row is
    // expected as 0, so that byte is not delivered either, and LeeFila must fill all of largo,
    // which starts uninitialised.
    b.datos[0] = 0, b.datos[1] = 200, b.datos[2] = 1;
    uint8_t largo[8];
    b.LeeFila(largo, 0, 0, 8);
    EXPECT_EQ(Bytes(largo, largo + 8), Bytes(8, 0));
    GEBitmapPlano plano;
    ASSERT_EQ(plano.Crea(3, 2, 16), 0);
    EXPECT_EQ(plano.GetFilaDirecta(0, 0, 0, 0), nullptr);
    // Three 16-bit pixels take 6 bytes; they start at 1 to show that LeeFila writes the zeros of a
    // new bitmap over them. Rows are also 6 bytes apart, without padding.
    uint8_t ceros[6] = {1, 1, 1, 1, 1, 1};
    plano.LeeFila(ceros, 0, 0, 3);
    EXPECT_EQ(Bytes(ceros, ceros + 6), Bytes(6, 0));
    EXPECT_EQ(plano.GetFila(1) - plano.GetFila(0), 6);
}

TEST_F(LibreriaGrafica, LibreriasMalFormadasFallanVacias) {
    Bytes buena = EscribeGrl({{"p", {1, 2, 3}}}, {Imagen("i", 0, 2, 1, {4, 4})});
    // No images and no palettes is still a valid library: it loads, and the lookups give null.
    Escribe("VACIA.GRL", EscribeGrl({}, {}));
    GELibreriaGrafica lib;
    EXPECT_EQ(lib.Carga("VACIA.GRL"), 0);
    EXPECT_EQ(lib.GetBitmap("i"), nullptr);
    EXPECT_EQ(lib.GetPaleta("p"), nullptr);
    // Copies the good file and overwrites four bytes at pos with v, lowest byte first; the cast to
    // unsigned makes the shifts of a negative v give its plain bit pattern.
    auto con = [&](size_t pos, int32_t v) {
        Bytes b = buena;
        for (int i = 0; i < 4; i++) b[pos + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
        return b;
    };
    struct Mal {
        const char* nombre;
        Bytes fichero;
    };
    // The header takes 24 bytes, with the image count at 8 and the palette count at 12. The one
    // image record follows, 64 bytes long, and then the palette record at 24 + 64 = 88, whose
    // colour count sits 40 bytes in, at 128.
    const Mal casos[] = {
        {"cortada", Bytes(buena.begin(), buena.end() - 1)},
        {"imagenes negativas", con(8, -1)},
        {"demasiadas paletas", con(12, 1000)},
        {"offset fuera", con(24 + 32, 100000)},
        {"indice de paleta fuera", con(24 + 40, 5)},
        {"alto enorme", con(24 + 52, 0x7FFFFFFF)},
        {"colores enormes", con(24 + 64 + 40, 0x7FFFFFFF)},
    };
    for (const Mal& m : casos) {
        SCOPED_TRACE(m.nombre);
        Escribe("MAL.GRL", m.fichero);
        EXPECT_EQ(lib.Carga("MAL.GRL"), 1);
        EXPECT_EQ(lib.numImagenes, 0);
        EXPECT_EQ(lib.numPaletas, 0);
    }
    // Every shorter length must fail, from the empty file up to one byte missing, so a cut is
    // noticed wherever it falls.
    for (size_t n = 0; n < buena.size(); n++) {
        Escribe("MAL.GRL", Bytes(buena.begin(), buena.begin() + long(n)));
        EXPECT_EQ(lib.Carga("MAL.GRL"), 1) << n;
    }
    EXPECT_EQ(lib.Carga("FALTA.GRL"), 1);
}

TEST_F(LibreriaGrafica, OrdenGrlDesdeFicherosDeImagen) {
    // BMP keeps palette entries as blue, green, red and a spare byte, and pads rows to 4 bytes:
    // entry 1 is red 1, green 2, blue 3, hence rgb[3] == 1 below, and the fourth pixel byte is
    // filler.
    Escribe("a.bmp", Bmp(3, 1, 8, 0, {30, 20, 10, 0, 3, 2, 1, 0}, {1, 0, 1, 0}));
    Bytes pcx = CabeceraPcx(8, 1, 2, 1);
    Anade(pcx, {4, 5, 0x0C});
    pcx.insert(pcx.end(), 768, 7);
    Escribe("b.pcx", pcx);
    // A bare path names the image after its file, "a"; "Otro=" in front of the path sets the name
    // instead.
    ASSERT_TRUE(EjecutaDatos({"grl", dir_ / "SALIDA.GRL", dir_ / "a.bmp", "Otro=" + (dir_ / "b.pcx")}));
    GELibreriaGrafica lib;
    ASSERT_EQ(lib.Carga("SALIDA.GRL"), 0);
    GEBitmap* a = lib.GetBitmap("a");
    GEBitmap* b = lib.GetBitmap("otro");
    ASSERT_TRUE(a && b);
    uint8_t f[3];
    a->LeeFila(f, 0, 0, 3);
    EXPECT_EQ(Bytes(f, f + 3), (Bytes{1, 0, 1}));
    b->LeeFila(f, 0, 0, 2);
    EXPECT_EQ(Bytes(f, f + 2), (Bytes{4, 5}));
    ASSERT_NE(a->paleta, nullptr);
    EXPECT_EQ(a->paleta->rgb[3], 1);
    EXPECT_FALSE(EjecutaDatos({"grl", dir_ / "X.GRL", dir_ / "falta.bmp"}));
}

TEST_F(LibreriaGrafica, OrdenGrlSoloTomaLoQueSuLectorLeeBien) {
    const std::string reales = std::string(KSTV_DIR_TESTS) + "/LibreriaGrafica/ficheros_reales/";
    // A 1-bit picture goes in unpacked: one index per pixel.
    ASSERT_TRUE(EjecutaDatos({"grl", dir_ / "UNBIT.GRL", "b=" + reales + "bmp_1bit.bmp"}));
    GELibreriaGrafica lib;
    ASSERT_EQ(lib.Carga("UNBIT.GRL"), 0);
    GEBitmap* b = lib.GetBitmap("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->ancho, 7);
    uint8_t f[7];
    b->LeeFila(f, 0, 0, 7);
    // bilevel.pbm's top row is 1 0 0 1 0 0 1 (1 is black): black is entry 0 of the file's palette.
    EXPECT_EQ(Bytes(f, f + 7), (Bytes{0, 1, 1, 0, 1, 1, 0}));
    ASSERT_NE(b->paleta, nullptr);
    EXPECT_EQ(Bytes(b->paleta->rgb, b->paleta->rgb + 6), (Bytes{0, 0, 0, 255, 255, 255}));
    // Pictures without a palette, and codings the reader refuses, are not packed.
    Escribe("tres.bmp", Bmp(1, 1, 24, 4, {}, {0, 0, 0, 0}));
    // One picture per run, so that each must be refused by itself; together, one refusal would
    // hide the others.
    for (const std::string& ruta :
         {reales + "bmp_565.bmp", reales + "bmp_32bits.bmp", reales + "tga_sin_pie.tga", dir_ / "tres.bmp"}) {
        SCOPED_TRACE(ruta);
        EXPECT_FALSE(EjecutaDatos({"grl", dir_ / "X.GRL", ruta}));
    }
}

TEST_F(LibreriaGrafica, ConjuntoCompartePorNombre) {
    Escribe("UNO.GRL", EscribeGrl({{"p", {1, 2, 3}}}, {Imagen("comun", 0, 1, 1, {1})}));
    // "comun" is in both libraries with different pixels, "solo" only here, to show which library
    // answers a lookup.
    Escribe("DOS.GRL", EscribeGrl({{"p", {1, 2, 3}}}, {Imagen("comun", 0, 1, 1, {2}), Imagen("solo", 0, 1, 1, {3})}));
    GestorLibreriasGraficas set;
    set.Vacia();
    EXPECT_FALSE(set.IsActivo());
    EXPECT_EQ(set.GetNumLibrerias(), 0);
    EXPECT_EQ(set.Activa(), 0);
    GELibreriaGrafica* uno = set.GetLibreria("UNO.GRL");
    ASSERT_NE(uno, nullptr);
    EXPECT_EQ(set.GetLibreria("uno.grl"), uno);
    EXPECT_EQ(set.GetNumLibrerias(), 1);
    EXPECT_EQ(set.GetLibreria("NADA.GRL"), nullptr);
    // Asked twice because a failed load must not leave an entry behind that the second request
    // would find.
    EXPECT_EQ(set.GetLibreria("NADA.GRL"), nullptr);
    EXPECT_EQ(set.GetNumLibrerias(), 1);
    ASSERT_NE(set.GetLibreria("DOS.GRL"), nullptr);
    // With the name in both libraries, the one loaded first wins.
    EXPECT_EQ(set.FindGrafico("COMUN"), uno->GetBitmap("comun"));
    EXPECT_NE(set.FindGrafico("solo"), nullptr);
    EXPECT_EQ(set.FindGrafico("ninguno"), nullptr);
    set.Descarga();
    EXPECT_FALSE(set.IsActivo());
    EXPECT_EQ(set.GetNumLibrerias(), 0);
}

TEST_F(LibreriaGrafica, PaletasDeEfectosDelDemo) {
    Escribe("FX.GRL", GrlEfectosDemo());
    ASSERT_EQ(CargaPaletasEfectos("FX.GRL"), 0);
    GELibreriaGrafica& lib = g_PaletasEfectos.biblioteca;
    GEPaleta* gris = lib.GetPaleta("Gray32");
    ASSERT_NE(gris, nullptr);
    EXPECT_EQ(gris->numFilas, 32);
    EXPECT_EQ(gris->filtro, nullptr);
    // Row 31 is the palette at half intensity in the effects layout.
    int c = 200;
    // 200 halves to 100, and 100 >> 3 is 12 for all three channels. Green is also cut to five bits
    // and shifted by 6, so its lowest bit in the 565 pixel stays 0.
    int h = int(float(c) * 0.5f);
    EXPECT_EQ(gris->GetFilaDirecta(31)[c], uint16_t(((h >> 3) << 11) | ((h >> 3) << 6) | (h >> 3)));
    GEPaleta* rojiza = lib.GetPaleta("Reddish32");
    ASSERT_NE(rojiza, nullptr);
    const uint8_t* col = rojiza->rgb + 3 * 255;
    // Row 0 has b = 1/32, but red gets 1 - (31/32)² = 63/1024, nearly twice as much: a channel of
    // 255 would give 15 in red and 7 in green or blue.
    float b = 1.0f / 32.0f, rf = 1.0f - (1.0f - b) * (1.0f - b);
    // Truncates before the shift to five bits; the comparison is exact, so rounding here would
    // break it.
    auto q = [](uint8_t v, float f) { return int(float(v) * f); };
    EXPECT_EQ(rojiza->GetFilaDirecta(0)[255],
              uint16_t(((q(col[0], rf) >> 3) << 11) | ((q(col[1], b) >> 3) << 6) | (q(col[2], b) >> 3)));
    GEPaleta* onda = lib.GetPaleta("Shock16");
    ASSERT_NE(onda, nullptr);
    // Row 15 lights the last colour only, at 0.3 × (1/16) × 0.5.
    int byte = int(0.3f * (1.0f / 16.0f) * 0.5f * 255.0f);
    EXPECT_EQ(onda->GetFilaDirecta(15)[255], uint16_t((byte >> 3) * 0x0841));
    EXPECT_EQ(onda->GetFilaDirecta(15)[254], 0);
    // Palettes other than the ramps keep one row computed at factor 1.
    EXPECT_TRUE(g_PaletasEfectos.cargada);
    // g_PaletasEfectos is global and outlives the fixture, so the test has to empty it itself.
    g_PaletasEfectos.Libera();
    EXPECT_FALSE(g_PaletasEfectos.cargada);
    EXPECT_NE(CargaPaletasEfectos("NADA.GRL"), 0);
}

TEST_F(LibreriaGrafica, ImagenesDeEfectosDelDemo) {
    Escribe("FX.GRL", GrlEfectosDemo());
    ASSERT_EQ(CargaPaletasEfectos("FX.GRL"), 0);
    GELibreriaGrafica& lib = g_PaletasEfectos.biblioteca;
    for (const char* n : {"Smoke", "SmokeAdd", "SmokeSub", "JumpSplash01", "BuzoSplash01", "Lanzallamas00",
                          "Lanzallamas01", "Lanzallamas02", "Lanzallamas03", "Lanzallamas04"}) {
        SCOPED_TRACE(n);
        GEBitmap* b = lib.GetBitmap(n);
        ASSERT_NE(b, nullptr);
        EXPECT_GT(b->ancho, 0);
    }
    // The flame frames run from 00 to 04; this fixes where the sequence ends.
    EXPECT_EQ(lib.GetBitmap("Lanzallamas05"), nullptr);
    g_PaletasEfectos.Libera();
}
