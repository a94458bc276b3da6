// Viewer overlays turned on from the developer panel in the harbour mission, seen in the captures.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// The developer panel opened in a window with the developers' code; "casilla" is the box clicked
// at tick 20, none when empty.
std::string GuionPanel(const std::string& casilla) {
    std::string g = "ESPERA EstadoJuego\nTECLA ENTER ALT\nTEXTO QUILVERTO\nTECLA - CTRL\n";
    if (!casilla.empty()) g += "20 CONTROL DEVELOPER " + casilla + "\n";
    return g;
}

bool CercaDe(uint32_t p, uint32_t r, uint32_t g, uint32_t b) {
    return std::abs(int32_t(p >> 16 & 0xFF) - int32_t(r)) <= 10 &&
           std::abs(int32_t(p >> 8 & 0xFF) - int32_t(g)) <= 10 && std::abs(int32_t(p & 0xFF) - int32_t(b)) <= 10;
}

// The pixels of the 640-wide capture's box x0..x1, y0..y1 (ends excluded) near the colour.
int32_t CuentaCerca(const std::vector<uint32_t>& c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t r,
                    uint32_t g, uint32_t b) {
    int32_t n = 0;
    for (int32_t y = y0; y < y1; y++)
        for (int32_t x = x0; x < x1; x++) n += CercaDe(c[size_t(y * 640 + x)], r, g, b);
    return n;
}

} // namespace

// V44 on (the panel's box 1256): the captures after 40 ticks differ from the run without it only
// by the pedestrians' body circles and their X marks, in their colour; the run without it has none
// of that colour.
TEST(TrazasCapturaLinea, ZonasDeChoqueDePeatonesSobreLaVista) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    std::vector<uint32_t> capturas[2];
    const char* const casillas[2] = {"", "1256"};
    for (int i = 0; i < 2; i++) {
        const std::string guion = "g" + std::to_string(i) + ".txt", bmp = "c" + std::to_string(i) + ".bmp";
        ASSERT_TRUE(EscribeFichero(dir / guion, GuionPanel(casillas[i])));
        const ResultadoProceso r =
            EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Entrada", guion, "-Ticks", "40", "-Captura", bmp},
                           dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        capturas[i] = PixelsCapturaBmp(LeeFichero(dir / bmp), 640, 480);
        ASSERT_EQ(capturas[i].size(), size_t(640 * 480)) << i;
    }
    int32_t distintos = 0, delColor = 0, antes = 0;
    for (size_t k = 0; k < capturas[0].size(); k++) {
        antes += CercaDe(capturas[0][k], 224, 192, 92);
        if (capturas[0][k] == capturas[1][k]) continue;
        distintos++;
        delColor += CercaDe(capturas[1][k], 224, 192, 92);
    }
    EXPECT_GT(distintos, 200);
    EXPECT_EQ(delColor, distintos);
    EXPECT_EQ(antes, 0);
}

// V22 on (the panel's box 1051) with its option 5 (Ctrl+Alt+5 at tick 25): below the names of
// COMANDO and SOLDADO01 their contents, in pink letters shadowed in black; the captures after 40
// ticks differ from the run without the option only by those, and the run without it has no pink.
TEST(TrazasCapturaLinea, ContenidosBajoLosNombresDeLosBichos) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    std::vector<uint32_t> capturas[2];
    for (int i = 0; i < 2; i++) {
        const std::string guion = "t" + std::to_string(i) + ".txt", bmp = "t" + std::to_string(i) + ".bmp";
        ASSERT_TRUE(EscribeFichero(dir / guion, GuionPanel("1051") + (i ? "TICK 25\nTECLA 5 CTRL+ALT\n" : "")));
        const ResultadoProceso r =
            EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Entrada", guion, "-Ticks", "40", "-Captura", bmp},
                           dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        capturas[i] = PixelsCapturaBmp(LeeFichero(dir / bmp), 640, 480);
        ASSERT_EQ(capturas[i].size(), size_t(640 * 480)) << i;
    }
    int32_t distintos = 0, rosas = 0, sombras = 0, antes = 0;
    for (size_t k = 0; k < capturas[0].size(); k++) {
        antes += CercaDe(capturas[0][k], 255, 0, 128);
        if (capturas[0][k] == capturas[1][k]) continue;
        distintos++;
        rosas += CercaDe(capturas[1][k], 255, 0, 128);
        sombras += (capturas[1][k] & 0xFFFFFF) == 0;
    }
    // The letters and their black shadow.
    EXPECT_GT(rosas, 300);
    EXPECT_EQ(rosas + sombras, distintos);
    EXPECT_EQ(antes, 0);
}

// V18 on (the panel's box 1028) with SOLDADO1 put 90 west of COMANDO facing him (tick 5): the
// captures after 30 ticks show his sight bands to the squad, red over the quay between him and
// them, where the run without the overlay shows the quay.
TEST(TrazasCapturaLinea, BandasDeVistaDelSoldadoHastaElComando) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "v.pas", "5 TELEPORTA SOLDADO1 560 150 0 PUERTO1 0\n"));
    std::vector<uint32_t> capturas[2];
    const char* const casillas[2] = {"", "1028"};
    for (int i = 0; i < 2; i++) {
        const std::string guion = "v" + std::to_string(i) + ".txt", bmp = "v" + std::to_string(i) + ".bmp";
        ASSERT_TRUE(EscribeFichero(dir / guion, GuionPanel(casillas[i])));
        const ResultadoProceso r = EjecutaProceso(
            KSTV_BINARIO, {"-Warp", "PUERTO", "-Pasos", "v.pas", "-Entrada", guion, "-Ticks", "30", "-Captura", bmp},
            dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        capturas[i] = PixelsCapturaBmp(LeeFichero(dir / bmp), 640, 480);
        ASSERT_EQ(capturas[i].size(), size_t(640 * 480)) << i;
    }
    // Between the soldier's eye (about 460 95) and COMANDO (about 550 115): pixels turned redder.
    int32_t rojizos = 0;
    for (int32_t y = 80; y < 125; y++)
        for (int32_t x = 470; x < 540; x++) {
            const size_t k = size_t(y * 640 + x);
            const int32_t r0 = int32_t(capturas[0][k] >> 16 & 0xFF), r1 = int32_t(capturas[1][k] >> 16 & 0xFF);
            const int32_t g0 = int32_t(capturas[0][k] >> 8 & 0xFF), g1 = int32_t(capturas[1][k] >> 8 & 0xFF);
            rojizos += r1 > r0 + 20 || (r1 >= r0 - 5 && g1 < g0 - 30);
        }
    EXPECT_GT(rojizos, 300);
}

// V10 on (the panel's box 1029) with the yard's tank TANQUE1 put on the quay facing east (tick 5):
// at the top of its volume the turret's yellow line, at its foot the white heading line, where the
// run without the overlay shows neither.
TEST(TrazasCapturaLinea, TorretaYRumboDelTanque) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "g.pas", "5 TELEPORTA TANQUE1 450 200 0 PUERTO1 0\n"));
    std::vector<uint32_t> capturas[2];
    const char* const casillas[2] = {"", "1029"};
    for (int i = 0; i < 2; i++) {
        const std::string guion = "g" + std::to_string(i) + ".txt", bmp = "g" + std::to_string(i) + ".bmp";
        ASSERT_TRUE(EscribeFichero(dir / guion, GuionPanel(casillas[i])));
        const ResultadoProceso r = EjecutaProceso(
            KSTV_BINARIO, {"-Warp", "PUERTO", "-Pasos", "g.pas", "-Entrada", guion, "-Ticks", "40", "-Captura", bmp},
            dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        capturas[i] = PixelsCapturaBmp(LeeFichero(dir / bmp), 640, 480);
        ASSERT_EQ(capturas[i].size(), size_t(640 * 480)) << i;
    }
    auto cuenta = [&](int i, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t r, uint32_t g, uint32_t b) {
        return CuentaCerca(capturas[i], x0, y0, x1, y1, r, g, b);
    };
    EXPECT_GT(cuenta(1, 340, 50, 390, 65, 255, 255, 0), 15);
    EXPECT_EQ(cuenta(0, 340, 50, 390, 65, 255, 255, 0), 0);
    EXPECT_GT(cuenta(1, 340, 105, 390, 118, 255, 255, 255), cuenta(0, 340, 105, 390, 118, 255, 255, 255) + 15);
}

// The screen pages no panel box names, switched on in developer mode by Shift+Alt+F1 to F11: the
// difficulty page (S12, Shift+Alt+F8) writes its line in white at 10 50 and the scenarios page
// (S15, Shift+Alt+F11) its "Cargados en memoria:" in red at 200 20, where the run without the key
// shows the world.
TEST(TrazasCapturaLinea, PaginasDePantallaPorSusTeclas) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const struct {
        const char* tecla;
        int32_t x0, y0, x1, y1;
        uint32_t r, g, b;
    } casos[] = {
        {"F8", 10, 50, 180, 66, 255, 255, 255},
        {"F11", 200, 20, 360, 36, 255, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecla);
        std::vector<uint32_t> capturas[2];
        for (int i = 0; i < 2; i++) {
            const std::string guion = "s" + std::to_string(i) + ".txt", bmp = "s" + std::to_string(i) + ".bmp";
            std::string g = "ESPERA EstadoJuego\nTEXTO QUILVERTO\nTICK 5\n";
            if (i) g += std::string("TECLA ") + c.tecla + " SHIFT+ALT\n";
            ASSERT_TRUE(EscribeFichero(dir / guion, g));
            const ResultadoProceso r =
                EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Entrada", guion, "-Ticks", "40", "-Captura", bmp},
                               dir.Ruta(), entorno, 0, 15, 300);
            ASSERT_EQ(r.codigo, 0) << r.salida;
            capturas[i] = PixelsCapturaBmp(LeeFichero(dir / bmp), 640, 480);
            ASSERT_EQ(capturas[i].size(), size_t(640 * 480)) << i;
        }
        // The page's pixels: changed by the key, and of the page's colour.
        int32_t nuevos = 0;
        for (int32_t y = c.y0; y < c.y1; y++)
            for (int32_t x = c.x0; x < c.x1; x++) {
                const size_t k = size_t(y * 640 + x);
                nuevos += capturas[0][k] != capturas[1][k] && CercaDe(capturas[1][k], c.r, c.g, c.b);
            }
        EXPECT_GT(nuevos, 150);
    }
}

// The cursor page (S1, F9) tells what lies under the mouse in the viewer it is over: with the
// pointer on the quay by COMANDO and on the water its "Mundo:" and "Sector:" lines differ (each
// names the floor point and polygon picked there), and both show values in yellow.
TEST(TrazasCapturaLinea, PaginaDelCursorSigueAlRaton) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const char* const punteros[2] = {"PIXEL 550 125", "PIXEL 300 380"};
    std::vector<uint32_t> capturas[2];
    for (int i = 0; i < 2; i++) {
        const std::string guion = "c" + std::to_string(i) + ".txt", bmp = "c" + std::to_string(i) + ".bmp";
        ASSERT_TRUE(EscribeFichero(dir / guion, std::string("ESPERA EstadoJuego\nTEXTO QUILVERTO\nTICK 5\nTECLA F9\n") +
                                                    punteros[i] + "\n"));
        const ResultadoProceso r =
            EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Entrada", guion, "-Ticks", "20", "-Captura", bmp},
                           dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        capturas[i] = PixelsCapturaBmp(LeeFichero(dir / bmp), 640, 480);
        ASSERT_EQ(capturas[i].size(), size_t(640 * 480)) << i;
    }
    // The lines at y 5 + 16 k: "Mundo:" is the second, "Sector:" the fifth.
    for (const int linea : {1, 4}) {
        SCOPED_TRACE(linea);
        int32_t distintos = 0, amarillos[2] = {};
        for (int32_t y = 5 + 16 * linea; y < 21 + 16 * linea; y++)
            for (int32_t x = 0; x < 400; x++) {
                const size_t k = size_t(y * 640 + x);
                distintos += capturas[0][k] != capturas[1][k];
                for (int i = 0; i < 2; i++) amarillos[i] += CercaDe(capturas[i][k], 255, 255, 0);
            }
        EXPECT_GT(distintos, 50);
        EXPECT_GT(amarillos[0], 50);
        EXPECT_GT(amarillos[1], 50);
    }
}

// The facades (V29, Ctrl+Shift+A) and the facade under the mouse seen from the side (V30,
// Ctrl+Shift+L) on the climbing ground, the view scrolled east and the pointer put on the
// warehouse's north wall (facade 7, 748 100 50): V29 writes the picked points' coordinates in white
// above them, V30 darkens its panel in the bottom-right corner; with the pointer on the
// warehouse's roof behind the wall neither shows.
TEST(TrazasCapturaLinea, FachadaBajoElRatonYSuPanel) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const char* const punteros[2] = {"RATON 750 250 0", "RATON 750 100 50"};
    std::vector<uint32_t> capturas[2];
    for (int i = 0; i < 2; i++) {
        const std::string guion = "f" + std::to_string(i) + ".txt", bmp = "f" + std::to_string(i) + ".bmp";
        ASSERT_TRUE(EscribeFichero(dir / guion, std::string("ESPERA EstadoJuego\nTEXTO QUILVERTO\nTICK 5\n"
                                                            "TECLA A CTRL+SHIFT\nTECLA L CTRL+SHIFT\n"
                                                            "ACCION SCROLL_RIGHT 1\nFRAMES 100\n"
                                                            "ACCION SCROLL_RIGHT 0\nFRAMES 2\n") +
                                                    punteros[i] + "\n"));
        const ResultadoProceso r =
            EjecutaProceso(KSTV_BINARIO, {"-Warp", "ESCALADA", "-Entrada", guion, "-Ticks", "130", "-Captura", bmp},
                           dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        capturas[i] = PixelsCapturaBmp(LeeFichero(dir / bmp), 640, 480);
        ASSERT_EQ(capturas[i].size(), size_t(640 * 480)) << i;
    }
    auto cuenta = [&](int i, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t r, uint32_t g, uint32_t b) {
        return CuentaCerca(capturas[i], x0, y0, x1, y1, r, g, b);
    };
    // The panel: the wall's 100 by 100 box and its margin, blended half black over the water.
    int32_t oscurecidos = 0;
    for (int32_t y = 380; y < 440; y++)
        for (int32_t x = 540; x < 640; x++) {
            const size_t k = size_t(y * 640 + x);
            auto brillo = [&](uint32_t p) {
                return int32_t(p >> 16 & 0xFF) + int32_t(p >> 8 & 0xFF) + int32_t(p & 0xFF);
            };
            oscurecidos += brillo(capturas[1][k]) * 10 < brillo(capturas[0][k]) * 7;
        }
    EXPECT_GT(oscurecidos, 4000);
    // The base point's coordinates above it.
    EXPECT_GT(cuenta(1, 430, 125, 600, 145, 255, 255, 255), cuenta(0, 430, 125, 600, 145, 255, 255, 255) + 100);
}

// V29 over the climbing ground's warehouse, the view scrolled east as above: in PRETIL the loading
// bay's three walls are facades, its back joined to each side at an inner corner, and each corner's
// joint is a white line up the bay's back corners (x 800, 100 high), one pixel column on the screen;
// ESCALADA, whose bay has no facades, shows no such line there.
TEST(TrazasCapturaLinea, JuntasInterioresDelMuelleDeCarga) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "j.txt", "ESPERA EstadoJuego\nTEXTO QUILVERTO\nTICK 5\nTECLA A CTRL+SHIFT\n"
                                              "ACCION SCROLL_RIGHT 1\nFRAMES 100\nACCION SCROLL_RIGHT 0\nFRAMES 2\n"));
    const char* const misiones[2] = {"ESCALADA", "PRETIL"};
    int32_t columna[2] = {};
    for (int i = 0; i < 2; i++) {
        const std::string bmp = std::string(misiones[i]) + ".bmp";
        const ResultadoProceso r =
            EjecutaProceso(KSTV_BINARIO, {"-Warp", misiones[i], "-Entrada", "j.txt", "-Ticks", "130", "-Captura", bmp},
                           dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const std::vector<uint32_t> c = PixelsCapturaBmp(LeeFichero(dir / bmp), 640, 480);
        ASSERT_EQ(c.size(), size_t(640 * 480)) << i;
        // The whitest column by the walls' east ends; the labels cross it only in short runs.
        for (int32_t x = 330; x < 380; x++)
            columna[i] = std::max(columna[i], CuentaCerca(c, x, 40, x + 1, 180, 255, 255, 255));
    }
    EXPECT_LT(columna[0], 50);
    EXPECT_GT(columna[1], 100);
}
