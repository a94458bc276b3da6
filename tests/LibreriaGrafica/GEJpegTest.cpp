// JPEG decoding through the file manager: colour and greyscale, palette output, cut and corrupt files.
#include "LibreriaGrafica/GEJpeg.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "comun/FicherosTemporales.h"
#include "comun/Proceso.h"
#include "utils/GestorFicheros.h"
#include "utils/Memoria.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace {

// Encodes a picture of w × h whose colour comes from (x, y); componentes 3 or 1 (grey).
std::string CodificaJPEG(int w, int h, int componentes, void (*color)(int, int, uint8_t*)) {
    jpeg_compress_struct c;
    jpeg_error_mgr e;
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long tam = 0;
    // Given a null pointer and size 0, libjpeg allocates the buffer itself and grows it as needed.
    jpeg_mem_dest(&c, &mem, &tam);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = componentes;
    c.in_color_space = componentes == 3 ? JCS_RGB : JCS_GRAYSCALE;
    // The defaults depend on in_color_space, so that is set before them; the quality comes after
    // because they would reset it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> fila(size_t(w) * size_t(componentes));
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            uint8_t rgb[3];
            color(x, y, rgb);
            if (componentes == 3)
                std::copy(rgb, rgb + 3, fila.data() + 3 * x);
            else
                fila[size_t(x)] = rgb[0];
        }
        JSAMPROW p = fila.data();
        jpeg_write_scanlines(&c, &p, 1);
    }
    jpeg_finish_compress(&c);
    // mem and tam are final only after jpeg_finish_compress; the bytes are copied out here because
    // the buffer, which libjpeg took from malloc, is freed next.
    std::string s(reinterpret_cast<char*>(mem), tam);
    std::free(mem);
    jpeg_destroy_compress(&c);
    return s;
}

// Red in rows 0 to 7, blue below; the tests read rows 0 and 15, the farthest from the change,
// where blurred colour counts least.
void Rojo(int, int y, uint8_t* c) { c[0] = y < 8 ? 255 : 0, c[1] = 0, c[2] = y < 8 ? 0 : 255; }
// The values wrap at 256 and give busy pixels that compress badly, so the file is long and a cut
// at two thirds falls in the coded data, not in the header.
void Ruido(int x, int y, uint8_t* c) {
    c[0] = uint8_t(x * 37 ^ y * 11), c[1] = uint8_t(x * y), c[2] = uint8_t(x + y * 7);
}
void Gris(int, int, uint8_t* c) { c[0] = c[1] = c[2] = 128; }

class Jpeg : public ::testing::Test {
protected:
    FicherosTemporales ficheros_;
    // Refers into ficheros_, which must therefore be declared, and so built, before it.
    const DirTemporal& dir_ = ficheros_.Dir();
};

// Widens red, green or blue (k = 0, 1, 2) of an RGB565 pixel to 8 bits with the low bits at 0:
// full red or blue reads 248 and full green 252, so the tests compare with a tolerance.
int Canal(uint16_t v, int k) { return k == 0 ? (v >> 11) << 3 : k == 1 ? ((v >> 5) & 63) << 2 : (v & 31) << 3; }

} // namespace

TEST_F(Jpeg, ColorA16BitsFilaCeroArriba) {
    ASSERT_TRUE(EscribeFichero(dir_ / "A.JPG", CodificaJPEG(40, 16, 3, Rojo)));
    int32_t w = 0, h = 0;
    auto* px = static_cast<uint16_t*>(CargaJPEG("A.JPG", &w, &h, nullptr));
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 16);
    EXPECT_NEAR(Canal(px[0], 0), 255, 16);
    EXPECT_NEAR(Canal(px[0], 2), 0, 16);
    EXPECT_NEAR(Canal(px[15 * 40 + 5], 2), 255, 16);
    FreeMemoria(px);
}

TEST_F(Jpeg, GrisesSalenEnRGB) {
    ASSERT_TRUE(EscribeFichero(dir_ / "G.JPG", CodificaJPEG(16, 16, 1, Gris)));
    int32_t w = 0, h = 0;
    auto* px = static_cast<uint16_t*>(CargaJPEG("G.JPG", &w, &h, nullptr));
    ASSERT_NE(px, nullptr);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(Canal(px[100], k), 128, 8) << k;
    FreeMemoria(px);
}

TEST_F(Jpeg, ConPaletaDaIndices) {
    ASSERT_TRUE(EscribeFichero(dir_ / "A.JPG", CodificaJPEG(40, 16, 3, Rojo)));
    GEPaleta p;
    ASSERT_EQ(p.Crea(3, 1), 0);
    // Black, red and blue lie far apart, so the small colour errors of JPEG cannot change which
    // entry is closest: 1 in row 0, 2 in row 15.
    const uint8_t rgb[9] = {0, 0, 0, 255, 0, 0, 0, 0, 255};
    std::copy(rgb, rgb + 9, p.rgb);
    int32_t w = 0, h = 0;
    auto* px = static_cast<uint8_t*>(CargaJPEG("A.JPG", &w, &h, &p));
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px[0], 1);
    EXPECT_EQ(px[15 * 40 + 20], 2);
    FreeMemoria(px);
    // As a one-image library.
    GELibreriaGrafica lib;
    ASSERT_EQ(lib.CreaDeImagen("A.JPG", "JPG", nullptr), 0);
    GEBitmap* b = lib.GetBitmap("jpg");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->ancho, 40);
    EXPECT_EQ(b->tipo, GEBitmap::TIPO_16);
    EXPECT_EQ(lib.GetPaleta("JPG"), nullptr);
}

TEST_F(Jpeg, CortadoSeDecodificaYCorruptoFalla) {
    std::string bueno = CodificaJPEG(128, 128, 3, Ruido);
    ASSERT_TRUE(EscribeFichero(dir_ / "CORTO.JPG", bueno.substr(0, bueno.size() * 2 / 3)));
    int32_t w = 0, h = 0;
    void* px = CargaJPEG("CORTO.JPG", &w, &h, nullptr);
    EXPECT_NE(px, nullptr);
    EXPECT_EQ(w, 128);
    FreeMemoria(px);
    // The last string is given its length, 6, because it holds a zero byte that would otherwise
    // end it early.
    const std::string malos[] = {"no es un jpeg", bueno.substr(0, 20), std::string("\xFF\xD8\xFF\xC0\x00\x02", 6)};
    for (const std::string& m : malos) {
        ASSERT_TRUE(EscribeFichero(dir_ / "MAL.JPG", m));
        EXPECT_EQ(CargaJPEG("MAL.JPG", &w, &h, nullptr), nullptr);
    }
    EXPECT_EQ(CargaJPEG("FALTA.JPG", &w, &h, nullptr), nullptr);
    GEImagenJPEG im;
    // MAL.JPG still holds the last of the rejected files, left there by the loop.
    EXPECT_EQ(im.Carga("MAL.JPG", nullptr), 1);
    EXPECT_FALSE(im.cargada);
}

TEST_F(Jpeg, UnFicheroRechazadoOCortadoDiceElMotivoDeLibjpeg) {
    const std::string bueno = CodificaJPEG(128, 128, 3, Ruido);
    std::string cmyk;
    {
        // CodificaJPEG takes only RGB or grey, so the CMYK picture comes from a file in the test
        // tree.
        FILE* f =
            std::fopen((std::string(KSTV_DIR_TESTS) + "/LibreriaGrafica/ficheros_reales/jpeg_cmyk.jpg").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char b[4096];
        size_t n;
        while ((n = std::fread(b, 1, sizeof b, f)) > 0) cmyk.append(b, n);
        std::fclose(f);
    }
    struct Caso {
        const char* que;
        std::string fichero;
        bool decodifica;
        const char* motivo;
    };
    // Both cuts expect the same message, but only the one in the data still yields a picture: a
    // reason on standard error does not imply a null result.
    const Caso casos[] = {
        {"CMYK", cmyk, false, "Unsupported color conversion request"},
        {"cortado en los datos", bueno.substr(0, bueno.size() * 2 / 3), true, "Premature end of JPEG file"},
        {"cortado en la cabecera", bueno.substr(0, 20), false, "Premature end of JPEG file"},
        {"no es JPEG", "no es un jpeg", false, "Not a JPEG file"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        ASSERT_TRUE(EscribeFichero(dir_ / "X.JPG", c.fichero));
        int32_t w = 0, h = 0;
        testing::internal::CaptureStderr();
        void* px = CargaJPEG("X.JPG", &w, &h, nullptr);
        // Ends the capture before the next pass starts another, since gtest allows one capture of
        // standard error at a time.
        const std::string salida = testing::internal::GetCapturedStderr();
        EXPECT_EQ(px != nullptr, c.decodifica);
        // Three of the four cases arrive here with null, so this relies on FreeMemoria accepting
        // it.
        FreeMemoria(px);
        EXPECT_NE(salida.find("X.JPG: "), std::string::npos) << salida;
        EXPECT_NE(salida.find(c.motivo), std::string::npos) << salida;
    }
    // A whole file says nothing.
    ASSERT_TRUE(EscribeFichero(dir_ / "X.JPG", bueno));
    int32_t w = 0, h = 0;
    testing::internal::CaptureStderr();
    void* px = CargaJPEG("X.JPG", &w, &h, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(px, nullptr);
    FreeMemoria(px);
}
