// The harbour's figures at every zoom level: ESPIA's figure is told from the rest of a capture by a
// second run in which he stands in another scenario, and must stand on the screen point "-Informe"
// gives him (BICHO), at the size the view's zoom makes him.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kAncho = 640, kAlto = 480;
constexpr int kTicks = 150;

struct Figura {
    int px = -1, py = -1;               // ESPIA's BICHO screen point
    double separacion = 0;              // screen distance from COMANDO's point to ESPIA's
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // the changed pixels near the point, inclusive
    int cambiados = 0;
};

class FigurasZoomLinea : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PreparaJuego(dir_, entorno_));
        ASSERT_TRUE(EscribeFichero(dir_ / "fuera.pas", "1 TELEPORTA ESPIA 300 300 0 PUERTO3\n"));
    }
    // The capture at the end of a run with n presses of the zoom-out key; its report in "informe".
    std::vector<uint32_t> Captura(int alejamientos, bool sinEspia, std::string& informe) {
        std::string guion;
        for (int i = 0; i < alejamientos; i++) guion += "TICK " + std::to_string(20 + 20 * i) + "\nTECLA NEXT\n";
        EXPECT_TRUE(EscribeFichero(dir_ / "e.txt", guion));
        std::vector<std::string> args = {"-Warp",      "PUERTO",   "-Ticks", std::to_string(kTicks),
                                         "-Invisible", "-Entrada", "e.txt",  "-Informe",
                                         "i.txt",      "-Captura", "c.bmp"};
        if (sinEspia) args.insert(args.end(), {"-Pasos", "fuera.pas"});
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir_.Ruta(), entorno_, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        informe = LeeFichero(dir_ / "i.txt");
        return PixelsCapturaBmp(LeeFichero(dir_ / "c.bmp"), kAncho, kAlto);
    }
    Figura Mide(int alejamientos) {
        Figura f;
        std::string informe, otro;
        const std::vector<uint32_t> con = Captura(alejamientos, false, informe);
        const std::vector<uint32_t> sin = Captura(alejamientos, true, otro);
        EXPECT_EQ(con.size(), size_t(kAncho) * kAlto);
        EXPECT_EQ(sin.size(), con.size());
        const auto espia = LineasInforme(informe, "BICHO", 1, "ESPIA");
        const auto comando = LineasInforme(informe, "BICHO", 1, "COMANDO");
        if (espia.size() != 1 || comando.size() != 1 || espia[0].size() < 13 || comando[0].size() < 13 ||
            sin.size() != con.size() || con.empty()) {
            ADD_FAILURE() << informe;
            return f;
        }
        f.px = std::stoi(espia[0][11]), f.py = std::stoi(espia[0][12]);
        f.separacion = std::hypot(f.px - std::stoi(comando[0][11]), f.py - std::stoi(comando[0][12]));
        // The figure stands above its point: a box as wide and high as he is at full size.
        for (int y = std::max(0, f.py - 90); y < std::min(kAlto, f.py + 10); y++)
            for (int x = std::max(0, f.px - 40); x < std::min(kAncho, f.px + 40); x++) {
                const size_t i = size_t(y) * kAncho + size_t(x);
                if (con[i] == sin[i]) continue;
                f.x0 = f.cambiados ? std::min(f.x0, x) : x, f.x1 = f.cambiados ? std::max(f.x1, x) : x;
                f.y0 = f.cambiados ? std::min(f.y0, y) : y, f.y1 = f.cambiados ? std::max(f.y1, y) : y;
                f.cambiados++;
            }
        return f;
    }
    DirTemporal dir_;
    std::map<std::string, std::string> entorno_;
};

} // namespace

// At the normal, a middle and the widest zoom level ESPIA's figure is drawn on his point: its
// feet on the point's row, the point within its width, and its height shrunk as the view's scale
// (the screen distance between COMANDO's and ESPIA's points measures it).
TEST_F(FigurasZoomLinea, CadaFiguraSeDibujaDondeEstaEnCadaZoom) {
    const Figura normal = Mide(0);
    ASSERT_GT(normal.cambiados, 0);
    const int alturaNormal = normal.y1 - normal.y0 + 1;
    for (int alejamientos : {0, 1, 2}) {
        SCOPED_TRACE("zoom-out presses: " + std::to_string(alejamientos));
        const Figura f = alejamientos == 0 ? normal : Mide(alejamientos);
        ASSERT_GT(f.cambiados, 0) << "nothing of ESPIA drawn near " << f.px << " " << f.py;
        EXPECT_LE(std::abs(f.y1 - f.py), 3) << "his feet at row " << f.y1 << ", his point " << f.py;
        EXPECT_LE(f.x0, f.px);
        EXPECT_GE(f.x1, f.px);
        const double escala = f.separacion / normal.separacion;
        if (alejamientos > 0) {
            EXPECT_LT(escala, 0.9) << "the view zoomed out";
        }
        EXPECT_NEAR(double(f.y1 - f.y0 + 1) / alturaNormal, escala, 0.1)
            << "height " << f.y1 - f.y0 + 1 << " of " << alturaNormal;
    }
}

// A zoom-in step (1.0 to the next level, 1.4) keeps the world point at the view's centre there:
// ESPIA's screen point moves away from the centre by the zoom's ratio.
TEST_F(FigurasZoomLinea, UnZoomGuardaElCentroDeLaVista) {
    auto Punto = [&](const std::string& guion, int& x, int& y) {
        ASSERT_TRUE(EscribeFichero(dir_ / "e.txt", guion));
        const ResultadoProceso r = EjecutaProceso(
            KSTV_BINARIO, {"-Warp", "PUERTO", "-Ticks", "60", "-Invisible", "-Entrada", "e.txt", "-Informe", "i.txt"},
            dir_.Ruta(), entorno_, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const auto espia = LineasInforme(LeeFichero(dir_ / "i.txt"), "BICHO", 1, "ESPIA");
        ASSERT_EQ(espia.size(), 1u);
        ASSERT_GE(espia[0].size(), 13u);
        x = std::stoi(espia[0][11]), y = std::stoi(espia[0][12]);
    };
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Punto("", x0, y0);
    Punto("TICK 20\nTECLA PRIOR\n", x1, y1);
    ASSERT_GE(x0, 0);
    ASSERT_GE(x1, 0);
    // The fixed point c of x1 - c = 1.4 (x0 - c); the screen points are whole pixels.
    const double cx = (x1 - 1.4 * x0) / (1.0 - 1.4), cy = (y1 - 1.4 * y0) / (1.0 - 1.4);
    EXPECT_NEAR(cx, kAncho / 2.0, 3.5) << x0 << " " << y0 << " -> " << x1 << " " << y1;
    EXPECT_NEAR(cy, kAlto / 2.0, 3.5) << x0 << " " << y0 << " -> " << x1 << " " << y1;
}
