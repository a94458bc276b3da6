// The rope object: its line, its cached image per 2-degree view key and its translucent body.
#include "EngineGrafico/GEBitmapRLE16.h"
#include "EngineGrafico/GEObjetoCuerda.h"

#include <gtest/gtest.h>

namespace {

// Pixels per run class of a coded image: [clear, half, solid].
void CuentaClases(const GEBitmapRLE16& im, int32_t out[3]) {
    out[0] = out[1] = out[2] = 0;
    for (int32_t y = 0; y < im.alto; y++) {
        const uint8_t* p = im.GetDatosFila(y);
        int32_t x = 0, estado = 0;
        while (x < im.ancho) {
            int32_t c = *p++;
            out[estado == 0 ? 0 : estado == 2 ? 2 : 1] += c;
            if (estado) p += 2 * c;
            x += c;
            estado = (estado + 1) & 3;
        }
    }
}

} // namespace

TEST(GEObjetoCuerda, ExtremosIgualesNoDibujanLinea) {
    GEObjetoCuerda c;
    c.Init(Vec3{}, Vec3{}, GEObjetoCuerda::COLOR_CUERDA, 0, 0, 0, nullptr, 0);
    std::vector<uint8_t> img(8 * 8, 255);
    GEObjetoCuerda::DibujaLinea(img, 8, 8, 3, 3, 3, 3);
    for (uint8_t v : img) EXPECT_EQ(v, 255);
    auto im = c.CreaImagen(img, 8, 8);
    ASSERT_NE(im, nullptr);
    int32_t n[3];
    CuentaClases(*im, n);
    EXPECT_EQ(n[0], 64);
    // A line cycles through the eight colours, each step also painting the pixel behind it and
    // the one below: step k at column k + 1 leaves colour k & 7 in column k.
    std::vector<uint8_t> linea(16 * 4, 255);
    GEObjetoCuerda::DibujaLinea(linea, 16, 4, 1, 1, 12, 1);
    EXPECT_EQ(linea[16 + 1], 1);
    EXPECT_EQ(linea[16 + 8], 0);
    EXPECT_EQ(linea[16 + 12], 3);
    EXPECT_EQ(linea[32 + 12], 3) << "the row below";
    EXPECT_EQ(linea[16 + 13], 255);
    EXPECT_EQ(linea[0 + 5], 255) << "nothing above";
}

TEST(GEObjetoCuerda, ImagenPorClaveDeDosGrados) {
    GEObjetoCuerda c;
    c.Init(Vec3{0, 0, 0}, Vec3{30, 0, -10}, GEObjetoCuerda::COLOR_PLANO, 200, 100, 50, nullptr, 0);
    struct Paso {
        double giro;
        bool deCache;
    };
    // 0 and 1.5 degrees share a key; 2.5 does not.
    const Paso pasos[] = {{0.0, false}, {1.5, true}, {2.5, false}, {3.9, true}};
    for (const Paso& k : pasos) {
        SCOPED_TRACE(k.giro);
        GEProyeccion p;
        uint32_t g = GradosAAngulo(k.giro);
        p.Init(g, ANGULO_90, Vec3{});
        VistaDibujo v{g, ANGULO_90, &p};
        ZoomPar z;
        c.PreparaVista(0, v, nullptr, 0, &z, 0);
        GEAreaDibujo area;
        EXPECT_EQ(c.Dibuja(area, 0, v, nullptr, 0, 0), k.deCache);
        ASSERT_NE(c.huecos[0].imagen, nullptr);
        EXPECT_GT(c.extension[0].ancho, 4);
    }
}

TEST(GEObjetoCuerda, TranslucidaSinPixelesSolidos) {
    for (uint8_t translucida : {0, 1}) {
        SCOPED_TRACE(int(translucida));
        GEObjetoCuerda c;
        c.Init(Vec3{}, Vec3{}, GEObjetoCuerda::COLOR_CUERDA, 0, 0, 0, nullptr, translucida);
        std::vector<uint8_t> img(20 * 20, 255);
        GEObjetoCuerda::DibujaLinea(img, 20, 20, 2, 2, 17, 15);
        auto im = c.CreaImagen(img, 20, 20);
        ASSERT_NE(im, nullptr);
        EXPECT_TRUE(im->ValidaFilas());
        int32_t n[3];
        CuentaClases(*im, n);
        EXPECT_EQ(n[0] + n[1] + n[2], 400);
        EXPECT_GT(n[1], 0);
        EXPECT_EQ(n[2] == 0, translucida == 1);
    }
}
