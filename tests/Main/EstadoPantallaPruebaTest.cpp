// The developer test screen as a user sees it: the program started with "-PruebasTef" under an
// X server shows a grey screen with the window's title at its top-left corner, its three buttons
// and its draggable box; full screen (the default option) shows it scaled twice over the server's
// 1280x1024 screen.
#include "comun/Proceso.h"
#include "comun/ServidorXvfb.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

bool EsGris(uint32_t p) {
    for (int desp : {16, 8, 0}) {
        int c = int((p >> desp) & 0xFF);
        if (c < 124 || c > 136) return false;
    }
    return true;
}

bool EsBlanco(uint32_t p) { return (p & 0xF0F0F0) == 0xF0F0F0; }

} // namespace

TEST(EstadoPantallaPrueba, SeVeGrisConSuTituloBajoXvfb) {
    DirTemporal dir;
    ServidorXvfb x(dir.Ruta());
    if (x.Pantalla().empty()) GTEST_SKIP() << "no Xvfb";
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    entorno["DISPLAY"] = x.Pantalla();
    entorno["SDL_VIDEODRIVER"] = "x11";
    entorno["LSAN_OPTIONS"] = kEntornoSinFugasX;
    // The screen is read once the program has drawn a few frames.
    ProcesoHijo programa(KSTV_BINARIO, {"-PruebasTef"}, dir.Ruta(), ConAvisoListo(entorno, 3));
    ASSERT_TRUE(programa.EsperaTexto(kLineaListo));

    // The grey area of the screen, as the X server shows it, once the program has presented.
    int64_t grises = 0;
    int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    std::vector<uint32_t> p;
    int32_t w = 0, h = 0;
    constexpr int32_t k = 2; // the scale of 640x480 over 1280x1024, aspect kept
    for (int intento = 0; intento < 300 && grises < 600 * 440 * k * k; ++intento) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!x.LeePantalla(p, w, h)) continue;
        grises = 0;
        minX = w, minY = h, maxX = -1, maxY = -1;
        for (int32_t yy = 0; yy < h; ++yy)
            for (int32_t xx = 0; xx < w; ++xx)
                if (EsGris(p[size_t(yy) * w + xx])) {
                    grises++;
                    minX = std::min(minX, xx), maxX = std::max(maxX, xx);
                    minY = std::min(minY, yy), maxY = std::max(maxY, yy);
                }
    }
    // The window's title in white at the top-left corner of the grey screen.
    int blancos = 0;
    for (int32_t yy = minY; yy < minY + 16 * k && yy < h; ++yy)
        for (int32_t xx = minX; xx < minX + 14 * 8 * k && xx < w; ++xx) blancos += EsBlanco(p[size_t(yy) * w + xx]);

    // The draggable box, white, at (200, 200); the three buttons' captions in black.
    int caja = 0, tinta[3] = {0, 0, 0};
    if (maxX >= minX + 240 * k && maxY >= minY + 240 * k) {
        for (int32_t yy = 200 * k; yy < 240 * k; ++yy)
            for (int32_t xx = 200 * k; xx < 240 * k; ++xx) caja += EsBlanco(p[size_t(minY + yy) * w + minX + xx]);
        for (int i = 0; i < 3; ++i)
            for (int32_t yy = (100 + 30 * i) * k; yy < (120 + 30 * i) * k; ++yy)
                for (int32_t xx = 100 * k; xx < 200 * k; ++xx)
                    tinta[i] += (p[size_t(minY + yy) * w + minX + xx] & 0xC0C0C0) == 0;
    }

    programa.Senal(SIGTERM);
    ResultadoProceso r = programa.Termina();
    EXPECT_GE(grises, 600 * 440 * k * k) << "the 640x480 test screen (the default mode) fills the screen with grey";
    EXPECT_EQ(maxX - minX + 1, 640 * k);
    EXPECT_EQ(maxY - minY + 1, 480 * k);
    EXPECT_GT(blancos, 100) << "the title text at the top-left corner";
    EXPECT_EQ(caja, 40 * 40 * k * k) << "the draggable box";
    for (int i = 0; i < 3; ++i) EXPECT_GT(tinta[i], 40) << "caption of button " << i + 1;
    EXPECT_EQ(r.codigo, 0) << r.salida;
}
