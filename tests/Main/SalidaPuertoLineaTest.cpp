// The harbour as a player clicks it: COMANDO, selected by a click on his figure, walks to points
// the 640x480 view shows round his start (the west sand, the bridge's south end, the quay's north
// edge, the north basin, the step) and none of those walks ends the mission; the way out
// is reached only on purpose. His selection ring is what CIRCULOSSELECCION adds to the picture.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// COMANDO's figure on the screen at the start, and his body radius.
constexpr int kComandoPantallaX = 550, kComandoPantallaY = 143;
constexpr double kRadioComandoSalida = 12.0;
constexpr int kTicksSalida = 900;

struct ClicSalida {
    const char* nombre;
    int x, y; // the pixel clicked
    double z; // the floor's height there
};

class SalidaPuertoLinea : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PreparaJuego(dir_, entorno_)); }
    DirTemporal dir_;
    std::map<std::string, std::string> entorno_;
};

} // namespace

TEST_F(SalidaPuertoLinea, LosClicsJuntoAlInicioNoTerminanLaMision) {
    const ClicSalida casos[] = {
        {"west sand", 430, 160, 0.0},
        {"bridge's south end", 20, 110, 0.0},
        {"quay's north edge", 30, 112, 0.0},
        {"north basin", 40, 100, -45.0},
        {"step", 140, 96, 40.0},
    };
    for (const ClicSalida& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string guion = "TICK 5\nPIXEL " + std::to_string(kComandoPantallaX) + " 120\nIZQ\nTICK 20\nPIXEL " +
                                  std::to_string(c.x) + " " + std::to_string(c.y) + "\nTICK 25\nIZQ\n";
        ASSERT_TRUE(EscribeFichero(dir_ / "s.txt", guion));
        const ResultadoProceso r =
            EjecutaJuegoInvisible({"-Warp", "PUERTO", "-Ticks", std::to_string(kTicksSalida), "-Entrada", "s.txt",
                                   "-Informe", "i.txt", "-Traza", "t.txt", "-TrazaMision", "m.txt"},
                                  dir_.Ruta(), entorno_, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const std::string informe = LeeFichero(dir_ / "i.txt");
        EXPECT_NE(informe.find("ACTIVO 7 COMANDO"), std::string::npos) << informe;
        EXPECT_NE(informe.find("ORDEN 25 COMANDO 20"), std::string::npos) << informe;
        // The floor point under the pointer when the click was taken.
        double px = 0, py = 0, pz = 0;
        bool hay = false;
        for (const auto& p : LineasInforme(informe, "PUNTERO", 0, "PUNTERO"))
            if (p.size() == 7 && p[1] == "25" && p[5] == "PUERTO1") {
                px = std::stod(p[2]), py = std::stod(p[3]), pz = std::stod(p[4]);
                hay = true;
            }
        ASSERT_TRUE(hay) << informe;
        EXPECT_NEAR(pz, c.z, 0.01);
        // No way out, no end: he stands where the player sent him.
        const std::string mision = LeeFichero(dir_ / "m.txt");
        for (const std::string& e : EventosTraza(mision)) EXPECT_EQ(e.find("SALE"), std::string::npos) << e;
        EXPECT_EQ(mision.find(" FIN "), std::string::npos) << mision;
        const auto traza = LineasTraza(LeeFichero(dir_ / "t.txt"), "COMANDO");
        ASSERT_FALSE(traza.empty());
        const auto& fin = traza.back();
        ASSERT_GE(fin.size(), 6u);
        EXPECT_EQ(fin[0], std::to_string(kTicksSalida - 1));
        EXPECT_LE(std::hypot(std::stod(fin[3]) - px, std::stod(fin[4]) - py), kRadioComandoSalida)
            << fin[3] << " " << fin[4] << " for " << px << " " << py;
    }
}

// The ring under the selected COMANDO: with CIRCULOSSELECCION on, the picture differs from the one
// with it off only round his feet, and there by a ring's worth of pixels.
TEST_F(SalidaPuertoLinea, CirculosSeleccionDibujaElAnilloBajoSusPies) {
    constexpr int kAncho = 640, kAlto = 480;
    std::vector<uint32_t> capturas[2];
    for (int circulos = 0; circulos < 2; circulos++) {
        ASSERT_TRUE(EscribeFichero(dir_ / "OUTPUT/KSTV2.CFG", "[ .TIPOCPU 2 .MODOVIDEO 0 .CIRCULOSSELECCION " +
                                                                  std::to_string(circulos) +
                                                                  " .QUARN [ .EFECTOS_ATMOSFERICOS 0 ] ]\r\n"));
        ASSERT_TRUE(EscribeFichero(dir_ / "s.txt", "TICK 5\nPIXEL 550 120\nIZQ\nTICK 10\nPIXEL 300 300\n"));
        const ResultadoProceso r = EjecutaJuegoInvisible(
            {"-Warp", "PUERTO", "-Ticks", "30", "-Entrada", "s.txt", "-Informe", "i.txt", "-Captura", "c.bmp"},
            dir_.Ruta(), entorno_, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const std::string informe = LeeFichero(dir_ / "i.txt");
        EXPECT_NE(informe.find("ACTIVO 7 COMANDO"), std::string::npos) << informe;
        const auto comando = LineasInforme(informe, "BICHO", 1, "COMANDO");
        ASSERT_EQ(comando.size(), 1u);
        ASSERT_GE(comando[0].size(), 13u);
        EXPECT_EQ(std::stoi(comando[0][11]), kComandoPantallaX);
        EXPECT_EQ(std::stoi(comando[0][12]), kComandoPantallaY);
        capturas[circulos] = PixelsCapturaBmp(LeeFichero(dir_ / "c.bmp"), kAncho, kAlto);
        ASSERT_EQ(capturas[circulos].size(), size_t(kAncho) * kAlto);
    }
    int cerca = 0, lejos = 0;
    for (int y = 0; y < kAlto; y++)
        for (int x = 0; x < kAncho; x++) {
            const size_t i = size_t(y) * kAncho + size_t(x);
            if (capturas[0][i] == capturas[1][i]) continue;
            if (std::abs(x - kComandoPantallaX) <= 30 && std::abs(y - kComandoPantallaY) <= 15)
                cerca++;
            else
                lejos++;
        }
    EXPECT_GT(cerca, 60) << "no ring round his feet";
    EXPECT_EQ(lejos, 0) << "the option changed the picture away from his feet";
}
