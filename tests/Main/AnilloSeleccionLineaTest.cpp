// The selection ring under the selected figure: the ring is told from the rest of a capture by a run
// in which COMANDO is not selected, his figure by one in which he stands in another scenario. The
// ring's centre must lie on his screen point ("-Informe", BICHO) and his figure's feet on the ring's
// centre row, at the design size, zoomed out and in a 1024x768 back buffer.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kTicks = 40;

struct VistaAnillo {
    const char* nombre;
    int ancho, alto;
    int modoVideo;
    int alejamientos; // presses of the zoom-out key before the pictures
};

class AnilloSeleccionLinea : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PreparaJuego(dir_, entorno_));
        ASSERT_TRUE(EscribeFichero(dir_ / "fuera.pas", "1 TELEPORTA COMANDO 300 300 0 PUERTO3\n"));
    }
    // The capture of a run: COMANDO hovered (and clicked when "selecciona"), then the pointer moved
    // away; his screen point from the report.
    std::vector<uint32_t> Captura(const VistaAnillo& c, bool selecciona, bool fuera, int& px, int& py) {
        EXPECT_TRUE(EscribeFichero(dir_ / "OUTPUT/KSTV2.CFG", "[ .TIPOCPU 2 .PINTARSONIDOS 0 .MODOVIDEO " +
                                                                  std::to_string(c.modoVideo) +
                                                                  " .QUARN [ .EFECTOS_ATMOSFERICOS 0 ] ]\r\n"));
        std::string guion = "TICK 5\nRATON 650 150 30\n";
        if (selecciona) guion += "IZQ\n";
        guion += "TICK 10\nPIXEL 300 300\n";
        for (int i = 0; i < c.alejamientos; i++) guion += "TICK " + std::to_string(15 + 5 * i) + "\nTECLA NEXT\n";
        EXPECT_TRUE(EscribeFichero(dir_ / "e.txt", guion));
        std::vector<std::string> args = {"-Warp",      "PUERTO",   "-Ticks", std::to_string(kTicks),
                                         "-Invisible", "-Entrada", "e.txt",  "-Informe",
                                         "i.txt",      "-Captura", "c.bmp"};
        if (fuera) args.insert(args.end(), {"-Pasos", "fuera.pas"});
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir_.Ruta(), entorno_, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        const std::string informe = LeeFichero(dir_ / "i.txt");
        const auto comando = LineasInforme(informe, "BICHO", 1, "COMANDO");
        px = py = -1;
        if (comando.size() == 1 && comando[0].size() >= 13)
            px = std::stoi(comando[0][11]), py = std::stoi(comando[0][12]);
        if (selecciona) {
            std::string activo;
            for (const auto& p : LineasInforme(informe, "ACTIVO", 0, "ACTIVO"))
                if (p.size() == 3) activo = p[2];
            EXPECT_EQ(activo, "COMANDO") << informe;
        }
        return PixelsCapturaBmp(LeeFichero(dir_ / "c.bmp"), c.ancho, c.alto);
    }
    DirTemporal dir_;
    std::map<std::string, std::string> entorno_;
};

} // namespace

TEST_F(AnilloSeleccionLinea, ElAnilloQuedaBajoLosPiesDeLaFigura) {
    const VistaAnillo casos[] = {
        {"640x480", 640, 480, 0, 0},
        {"640x480 alejado", 640, 480, 0, 1},
        {"1024x768", 1024, 768, 2, 0},
    };
    for (const VistaAnillo& c : casos) {
        SCOPED_TRACE(c.nombre);
        int px = -1, py = -1, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
        const std::vector<uint32_t> sinAnillo = Captura(c, false, false, px, py);
        const std::vector<uint32_t> conAnillo = Captura(c, true, false, x2, y2);
        const std::vector<uint32_t> sinFigura = Captura(c, false, true, x3, y3);
        const size_t n = size_t(c.ancho) * size_t(c.alto);
        ASSERT_EQ(sinAnillo.size(), n);
        ASSERT_EQ(conAnillo.size(), n);
        ASSERT_EQ(sinFigura.size(), n);
        ASSERT_GE(px, 0) << "COMANDO is not on the screen";
        EXPECT_EQ(x2, px);
        EXPECT_EQ(y2, py);
        // A box round his point as wide and high as he is at full size.
        const int bx0 = std::max(0, px - 60), bx1 = std::min(c.ancho, px + 60);
        const int by0 = std::max(0, py - 100), by1 = std::min(c.alto, py + 40);
        double sx = 0, sy = 0;
        int anillo = 0;
        for (int y = by0; y < by1; y++)
            for (int x = bx0; x < bx1; x++) {
                const size_t i = size_t(y) * size_t(c.ancho) + size_t(x);
                if (sinAnillo[i] != conAnillo[i]) sx += x, sy += y, anillo++;
            }
        ASSERT_GT(anillo, 20) << "no ring drawn near " << px << " " << py;
        const double cx = sx / anillo, cy = sy / anillo;
        EXPECT_NEAR(cx, px, 3.0);
        EXPECT_NEAR(cy, py, 3.0);
        // The figure's lowest pixel in the ring's middle columns (his shadow falls west of him).
        int pies = -1;
        for (int y = by0; y < by1; y++)
            for (int x = int(std::lround(cx)) - 2; x <= int(std::lround(cx)) + 2; x++) {
                const size_t i = size_t(y) * size_t(c.ancho) + size_t(x);
                if (sinAnillo[i] != sinFigura[i]) pies = std::max(pies, y);
            }
        ASSERT_GE(pies, 0) << "no figure drawn above the ring";
        EXPECT_NEAR(pies, cy, 4.0) << "his feet at row " << pies << ", the ring's centre at " << cy;
    }
}
