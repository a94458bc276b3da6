// The game as a player starts it: under an X server it boots into the main menu; Print Screen
// writes OUTPUT/CAPTURAS/CP000001.BMP showing the five choices; Up then Enter on exit quits with 0.
#include "comun/Proceso.h"
#include "comun/ServidorXvfb.h"

#include "ConstructorDatos/EscritorSprites.h"
#include "ConstructorDatos/GrlPrincipal.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A 24-bit BMP as 0xRRGGBB pixels, top row first; false when it is not one.
bool LeeBmp24MenuPrincipalXvfb(const std::string& ruta, std::vector<uint32_t>& pixeles, int32_t& ancho, int32_t& alto) {
    const std::string d = LeeFichero(ruta);
    auto u16 = [&](size_t o) { return uint32_t(uint8_t(d[o])) | uint32_t(uint8_t(d[o + 1])) << 8; };
    auto u32 = [&](size_t o) { return u16(o) | u16(o + 2) << 16; };
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M' || u16(28) != 24) return false;
    ancho = int32_t(u32(18));
    alto = int32_t(u32(22));
    const bool abajoArriba = alto > 0;
    if (alto < 0) alto = -alto;
    if (ancho <= 0 || ancho > 4096 || alto > 4096) return false;
    const size_t fila = (size_t(ancho) * 3 + 3) & ~size_t(3), datos = u32(10);
    if (datos > d.size() || (d.size() - datos) / fila < size_t(alto)) return false;
    pixeles.assign(size_t(ancho) * size_t(alto), 0);
    for (int32_t y = 0; y < alto; ++y) {
        const size_t base = datos + fila * size_t(abajoArriba ? alto - 1 - y : y);
        for (int32_t x = 0; x < ancho; ++x) {
            const size_t o = base + size_t(x) * 3;
            pixeles[size_t(y) * size_t(ancho) + size_t(x)] =
                uint32_t(uint8_t(d[o + 2])) << 16 | uint32_t(uint8_t(d[o + 1])) << 8 | uint8_t(d[o]);
        }
    }
    return true;
}

// Runs xdotool on the display; true when it exits 0.
bool Xdotool(const std::string& pantalla, const std::string& ordenes) {
    const std::string linea = "DISPLAY=" + pantalla + " xdotool " + ordenes + " >/dev/null 2>&1";
    return std::system(linea.c_str()) == 0;
}

// The size of the game's window as xdotool reports it ("1280x1024"); empty when there is none.
std::string TamanoVentana(const std::string& pantalla) {
    const std::string linea =
        "DISPLAY=" + pantalla + " xdotool search --onlyvisible --name . getwindowgeometry 2>/dev/null";
    std::string salida;
    if (FILE* f = popen(linea.c_str(), "r")) {
        char b[256];
        while (std::fgets(b, sizeof b, f)) salida += b;
        pclose(f);
    }
    const size_t i = salida.find("Geometry: ");
    if (i == std::string::npos) return "";
    const size_t fin = salida.find('\n', i);
    return salida.substr(i + 10, fin == std::string::npos ? std::string::npos : fin - i - 10);
}

// Waits until the window has the size "tamano", as a window manager or the X server gets to it.
bool EsperaTamano(const std::string& pantalla, const std::string& tamano) {
    for (int intento = 0; intento < 300; ++intento) {
        if (TamanoVentana(pantalla) == tamano) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

bool Cerca(uint32_t p, int r, int g, int b) {
    auto d = [](int a, int c) { return std::abs(a - c) <= 12; };
    return d(int(p >> 16 & 0xFF), r) && d(int(p >> 8 & 0xFF), g) && d(int(p & 0xFF), b);
}

// The game's data in a temporary folder and an X server to show it; skipped without xdotool or Xvfb.
class MenuPrincipal : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool";
        servidor = std::make_unique<ServidorXvfb>();
        if (servidor->Pantalla().empty()) GTEST_SKIP() << "no Xvfb";
        ASSERT_TRUE(PreparaJuego(dir, entorno));
        // Without the intro videos the main menu comes up at once.
        std::filesystem::remove_all(dir / "DATA/WOFIP/Data01.pop");
        std::filesystem::remove_all(dir / "DATA/WOFIP/Data02.pop");
        std::filesystem::remove_all(dir / "DATA/WOFIP/Datalogo.pop");
        entorno["DISPLAY"] = servidor->Pantalla();
        entorno["SDL_VIDEODRIVER"] = "x11";
        entorno["LSAN_OPTIONS"] = kEntornoSinFugasX;
    }
    const std::string& Pantalla() const { return servidor->Pantalla(); }

    DirTemporal dir;
    std::unique_ptr<ServidorXvfb> servidor;
    std::map<std::string, std::string> entorno;
};

} // namespace

TEST_F(MenuPrincipal, ArrancaEnElMenuCapturaYSaleConEnter) {
    // Past the intro's steps (one frame each without videos) before the first screenshot.
    ProcesoHijo programa(KSTV_BINARIO, {}, dir.Ruta(), ConAvisoListo(entorno, 10));
    ASSERT_TRUE(programa.EsperaTexto(kLineaListo));

    // Once the window shows, Print Screen until the screenshot is there.
    const std::string captura = dir / "OUTPUT/CAPTURAS/CP000001.BMP";
    bool hay = false;
    for (int intento = 0; intento < 150 && !hay; ++intento) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (intento % 5 == 4 && Xdotool(Pantalla(), "search --onlyvisible --name . windowfocus --sync key Print"))
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        hay = std::filesystem::exists(captura) && std::filesystem::file_size(captura) > 54;
    }
    EXPECT_TRUE(hay) << "no screenshot";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<uint32_t> p;
    int32_t w = 0, h = 0;
    if (hay) {
        ASSERT_TRUE(LeeBmp24MenuPrincipalXvfb(captura, p, w, h));
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 480);
        // The five buttons at their places: the first lit (it has the focus), the other four at rest.
        const int32_t ys[] = {184, 239, 294, 351, 408};
        for (int i = 0; i < 5 && w == 640 && h == 480; ++i) {
            SCOPED_TRACE(i);
            const uint32_t borde = p[size_t(ys[i] + 10) * 640 + 206];
            const uint32_t fondo = p[size_t(ys[i] + 4) * 640 + 210];
            if (i == 0) {
                EXPECT_TRUE(Cerca(borde, 255, 200, 80)) << std::hex << borde;
                EXPECT_TRUE(Cerca(fondo, 70, 60, 20)) << std::hex << fondo;
            } else {
                EXPECT_TRUE(Cerca(borde, 90, 90, 110)) << std::hex << borde;
                EXPECT_TRUE(Cerca(fondo, 24, 32, 56)) << std::hex << fondo;
            }
            // The caption's ink inside the box.
            int tinta = 0;
            for (int32_t yy = ys[i] + 6; yy < ys[i] + kAltoBotonPrincipal - 6; ++yy)
                for (int32_t xx = 210; xx < 206 + kAnchoBotonPrincipal - 4; ++xx) {
                    const uint32_t c = p[size_t(yy) * 640 + size_t(xx)];
                    tinta += Cerca(c, 255, 255, 255) || Cerca(c, 170, 170, 180);
                }
            EXPECT_GT(tinta, 100);
        }
        // Outside the buttons, the sky of the demo's animated background.
        const uint16_t cielo = FondoAnimacionDemo().pixeles[10 * 640 + 10];
        EXPECT_TRUE(Cerca(p[10 * 640 + 10], (cielo >> 11) << 3, ((cielo >> 5) & 63) << 2, (cielo & 31) << 3))
            << std::hex << p[10 * 640 + 10];
    }

    // Up from the first choice wraps to exit; Enter on it quits.
    EXPECT_TRUE(Xdotool(Pantalla(), "search --onlyvisible --name . windowfocus --sync key Up"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(Xdotool(Pantalla(), "search --onlyvisible --name . windowfocus --sync key Return"));
    // A program that did not quit by itself is killed and does not end with 0.
    ResultadoProceso r = programa.Termina(60);
    EXPECT_EQ(r.codigo, 0) << r.salida;
}

// The demo's animated background moves: two screenshots some frames apart differ where the gull
// flies, and the sky away from the sprites stays as it is.
TEST_F(MenuPrincipal, ElFondoAnimadoSeMueve) {
    ProcesoHijo programa(KSTV_BINARIO, {}, dir.Ruta(), ConAvisoListo(entorno, 10));
    ASSERT_TRUE(programa.EsperaTexto(kLineaListo));
    auto Captura = [&](const std::string& ruta) {
        for (int intento = 0; intento < 150; ++intento) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (intento % 5 == 4 && Xdotool(Pantalla(), "search --onlyvisible --name . windowfocus --sync key Print"))
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (std::filesystem::exists(ruta) && std::filesystem::file_size(ruta) > 54) return true;
        }
        return false;
    };
    // Later screenshots until one shows the sprites elsewhere (a few, in case one lands on the
    // same frame of the back-and-forth).
    auto Ruta = [&](int k) {
        char n[64];
        std::snprintf(n, sizeof n, "OUTPUT/CAPTURAS/CP%06d.BMP", k);
        return dir / n;
    };
    // Checked in a function of its own, so that a failed assertion still lets the program quit.
    auto Comprueba = [&] {
        std::vector<uint32_t> a, b;
        int32_t w = 0, h = 0;
        ASSERT_TRUE(Captura(Ruta(1))) << "no screenshot";
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(LeeBmp24MenuPrincipalXvfb(Ruta(1), a, w, h));
        ASSERT_EQ(a.size(), size_t(640 * 480));
        int cambios = 0;
        for (int k = 2; k <= 6 && cambios <= 10; ++k) {
            ASSERT_TRUE(Captura(Ruta(k))) << "no screenshot " << k;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ASSERT_TRUE(LeeBmp24MenuPrincipalXvfb(Ruta(k), b, w, h));
            ASSERT_EQ(b.size(), a.size());
            EXPECT_EQ(a[10 * 640 + 10], b[10 * 640 + 10]) << "the sky stays";
            // The gull's strip (160 x 24 from (40, 60)) and the beam's (200 x 60 from (440, 300)).
            cambios = 0;
            for (int32_t yy = 60; yy < 84; ++yy)
                for (int32_t xx = 40; xx < 200; ++xx)
                    cambios += a[size_t(yy) * 640 + size_t(xx)] != b[size_t(yy) * 640 + size_t(xx)];
            for (int32_t yy = 300; yy < 360; ++yy)
                for (int32_t xx = 440; xx < 640; ++xx)
                    cambios += a[size_t(yy) * 640 + size_t(xx)] != b[size_t(yy) * 640 + size_t(xx)];
        }
        EXPECT_GT(cambios, 10) << "the sprites moved";
    };
    Comprueba();
    EXPECT_TRUE(Xdotool(Pantalla(), "search --onlyvisible --name . windowfocus --sync key Up"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(Xdotool(Pantalla(), "search --onlyvisible --name . windowfocus --sync key Return"));
    ResultadoProceso r = programa.Termina(60);
    EXPECT_EQ(r.codigo, 0) << r.salida;
}

// The option INICIAR_EN_FULL_SCREEN (on by default) lays the window over the whole screen, at the
// desktop's own mode, though this X server has no window manager to honour the request; Alt+Enter
// turns it to a 640x480 window and back, in the main menu and in a mission's briefing.
TEST_F(MenuPrincipal, PantallaCompletaCubreLaPantallaYAltEnterLaAlterna) {
    const std::string completa = "1280x1024", ventana = "640x480";
    for (bool mision : {false, true}) {
        SCOPED_TRACE(mision ? "mission" : "menu");
        ProcesoHijo programa(KSTV_BINARIO,
                             mision ? std::vector<std::string>{"-Warp", "PUERTO"} : std::vector<std::string>{},
                             dir.Ruta(), ConAvisoListo(entorno, 10));
        ASSERT_TRUE(programa.EsperaTexto(kLineaListo));
        EXPECT_TRUE(EsperaTamano(Pantalla(), completa)) << TamanoVentana(Pantalla());
        for (const std::string& tamano : {ventana, completa}) {
            EXPECT_TRUE(Xdotool(Pantalla(), "search --onlyvisible --name . windowfocus --sync key alt+Return"));
            EXPECT_TRUE(EsperaTamano(Pantalla(), tamano)) << TamanoVentana(Pantalla());
        }
        programa.Senal(SIGTERM);
        ResultadoProceso r = programa.Termina(60);
        EXPECT_EQ(r.codigo, 0) << r.salida;
    }
}
