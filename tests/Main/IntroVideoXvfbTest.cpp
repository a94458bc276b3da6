// The game as a player starts it under an X server: the intro videos on screen in turn (each a
// colour ramp, red across in the first, green in the second, blue in the logo), then the main menu.
// A loaded machine may show a one-second video too briefly to be read back: the order of those
// seen is checked, and the key test uses a logo of a minute.
#include "comun/Proceso.h"
#include "comun/ServidorXvfb.h"

#include "ConstructorDatos/EscritorSprites.h"
#include "ConstructorDatos/EscritorVideo.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

namespace {

// Which intro video the screen shows: 0, 1 or 2 for the channel that grows across it, -1 for none.
// A video fills the window with a ramp: its channel grows left to right, the next one top to bottom.
int VideoEnPantalla(const std::vector<uint32_t>& p, int32_t w, int32_t h) {
    auto canal = [](uint32_t c, int k) { return int((c >> (16 - 8 * k)) & 0xFF); };
    auto cuenta = [&](uint32_t c) {
        const int r = canal(c, 0), g = canal(c, 1), b = canal(c, 2);
        return r + g + b > 40 && std::min({r, g, b}) < 220;
    };
    int64_t n = 0, sx = 0, sy = 0;
    for (int32_t y = 0; y < h; y += 2)
        for (int32_t x = 0; x < w; x += 2)
            if (cuenta(p[size_t(y) * size_t(w) + size_t(x)])) n++, sx += x, sy += y;
    if (n < 40000) return -1;
    const int64_t cx = sx / n, cy = sy / n;
    for (int k = 0; k < 3; ++k) {
        const int sig = (k + 1) % 3;
        int64_t der = 0, izq = 0, nd = 0, ni = 0, abajo = 0, arriba = 0, na = 0, nr = 0;
        for (int32_t y = 0; y < h; y += 2)
            for (int32_t x = 0; x < w; x += 2) {
                const uint32_t c = p[size_t(y) * size_t(w) + size_t(x)];
                if (!cuenta(c)) continue;
                (x > cx ? der : izq) += canal(c, k);
                (x > cx ? nd : ni)++;
                (y > cy ? abajo : arriba) += canal(c, sig);
                (y > cy ? na : nr)++;
            }
        if (nd && ni && na && nr && der / nd - izq / ni > 80 && abajo / na - arriba / nr > 80) return k;
    }
    return -1;
}

// Print Screen until the screenshot is there; true when it shows the main menu over the demo's
// animated background (the sky at its top-left corner).
bool MenuEnCaptura(const ServidorXvfb& x, const DirTemporal& dir) {
    const std::string captura = dir / "OUTPUT/CAPTURAS/CP000001.BMP";
    const uint16_t cielo = FondoAnimacionDemo().pixeles[10 * 640 + 10];
    auto cerca = [](int a, int b) { return std::abs(a - b) <= 12; };
    // A capture taken before the menu shows (a slow machine may still be between videos) is
    // thrown away and taken again: the next one takes the same name.
    for (int intento = 0; intento < 150; ++intento) {
        if (intento % 5 == 0)
            std::system(("DISPLAY=" + x.Pantalla() +
                         " xdotool search --onlyvisible --name . windowfocus --sync key Print >/dev/null 2>&1")
                            .c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (!std::filesystem::exists(captura) || std::filesystem::file_size(captura) < 54 + 640 * 480 * 3) continue;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::string bmp = LeeFichero(captura);
        if (bmp.size() < 54 + 640 * 480 * 3) continue;
        // Bottom-up rows of 640 x 3 bytes: row 10 from the top.
        const size_t o = 54 + size_t(479 - 10) * 640 * 3 + 10 * 3;
        if (cerca(uint8_t(bmp[o + 2]), (cielo >> 11) << 3) && cerca(uint8_t(bmp[o + 1]), ((cielo >> 5) & 63) << 2) &&
            cerca(uint8_t(bmp[o]), (cielo & 31) << 3))
            return true;
        std::filesystem::remove(captura);
        intento = intento / 5 * 5 + 4; // press again at once
    }
    return false;
}

// The game's data and an X server; empty when there is no Xvfb.
bool Prepara(const DirTemporal& dir, const ServidorXvfb& x, std::map<std::string, std::string>& entorno) {
    if (!PreparaJuego(dir, entorno)) return false;
    entorno["DISPLAY"] = x.Pantalla();
    entorno["SDL_VIDEODRIVER"] = "x11";
    entorno["LSAN_OPTIONS"] = kEntornoSinFugasX;
    return true;
}

} // namespace

TEST(IntroVideo, LosVideosSeVenEnOrdenYLuegoElMenu) {
    DirTemporal dir;
    ServidorXvfb x(dir.Ruta());
    if (x.Pantalla().empty()) GTEST_SKIP() << "no Xvfb";
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(Prepara(dir, x, entorno));
    ProcesoHijo programa(KSTV_BINARIO, {}, dir.Ruta(), ConAvisoListo(entorno));
    ASSERT_TRUE(programa.EsperaTexto(kLineaListo));

    // The screen as the server shows it, read until the videos are gone for a while.
    std::vector<int> vistos;
    std::vector<uint32_t> p;
    int32_t w = 0, h = 0;
    int sinVideo = 0;
    for (int intento = 0; intento < 600 && (vistos.empty() || sinVideo < 20); ++intento) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!x.LeePantalla(p, w, h)) continue;
        const int v = VideoEnPantalla(p, w, h);
        if (v < 0) {
            sinVideo++;
            continue;
        }
        sinVideo = 0;
        if (vistos.empty() || vistos.back() != v) vistos.push_back(v);
    }
    ASSERT_FALSE(vistos.empty()) << "no intro video on screen";
    for (size_t i = 1; i < vistos.size(); ++i) EXPECT_GT(vistos[i], vistos[i - 1]) << "the videos in order";

    // Then the main menu.
    const bool menu = MenuEnCaptura(x, dir);
    programa.Senal(SIGTERM);
    programa.Termina();
    EXPECT_TRUE(menu);
}

// A key while the logo plays goes straight to the menu: the logo here lasts a minute.
TEST(IntroVideo, UnaTeclaEnElLogoLlevaAlMenu) {
    DirTemporal dir;
    ServidorXvfb x(dir.Ruta());
    if (x.Pantalla().empty()) GTEST_SKIP() << "no Xvfb";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(Prepara(dir, x, entorno));
    DescripcionVideo d;
    d.ancho = 32;
    d.alto = 24;
    d.fps = 2;
    d.frames = 120;
    d.frecuenciaSonido = 0;
    // Blue across, red down, as the demo's logo.
    ASSERT_EQ(EscribeVideo(dir / "DATA/WOFIP/Datalogo.pop", d,
                           [&](int32_t, uint8_t* rgb) {
                               for (int32_t yy = 0; yy < d.alto; ++yy)
                                   for (int32_t xx = 0; xx < d.ancho; ++xx) {
                                       uint8_t* p = rgb + (size_t(yy) * size_t(d.ancho) + size_t(xx)) * 3;
                                       p[0] = uint8_t(yy * 255 / (d.alto - 1));
                                       p[1] = 0;
                                       p[2] = uint8_t(xx * 255 / (d.ancho - 1));
                                   }
                           }),
              0);
    ProcesoHijo programa(KSTV_BINARIO, {}, dir.Ruta(), ConAvisoListo(entorno));
    ASSERT_TRUE(programa.EsperaTexto(kLineaListo));
    std::vector<uint32_t> p;
    int32_t w = 0, h = 0;
    bool logo = false;
    for (int intento = 0; intento < 600 && !logo; ++intento) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        logo = x.LeePantalla(p, w, h) && VideoEnPantalla(p, w, h) == 2;
    }
    bool menu = false;
    if (logo) {
        std::system(("DISPLAY=" + x.Pantalla() +
                     " xdotool search --onlyvisible --name . windowfocus --sync key space >/dev/null 2>&1")
                        .c_str());
        menu = MenuEnCaptura(x, dir);
    }
    programa.Senal(SIGTERM);
    programa.Termina();
    EXPECT_TRUE(logo) << "the logo on screen";
    EXPECT_TRUE(menu) << "the menu after the key";
}
