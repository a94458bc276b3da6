// The decoy's camera shot from COMANDO's panel: a click on the remote's button (SENUELOS) shows the
// decoy lying off the view in the dramatic viewer's rectangle, which a run without the click leaves
// as the main view draws it.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kAncho = 640, kAlto = 480;
// The dramatic viewer's rectangle on a 640 x 480 screen.
constexpr int kX = 2, kY = 45, kW = 160, kH = 120;

class SenueloPlanoLinea : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PreparaJuego(dir_, entorno_)); }
    std::vector<uint32_t> Captura(bool pulsa, std::string& informe) {
        std::string guion = "TICK 5\nELEMENTO CARACOMANDO\n";
        if (pulsa) guion += "TICK 10\nELEMENTO SENUELOOFF\n";
        EXPECT_TRUE(EscribeFichero(dir_ / "e.txt", guion));
        const ResultadoProceso r = EjecutaProceso(
            KSTV_BINARIO,
            {"-Warp", "SENUELOS", "-Ticks", "30", "-Entrada", "e.txt", "-Informe", "i.txt", "-Captura", "c.bmp"},
            dir_.Ruta(), entorno_, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        informe = LeeFichero(dir_ / "i.txt");
        return PixelsCapturaBmp(LeeFichero(dir_ / "c.bmp"), kAncho, kAlto);
    }
    DirTemporal dir_;
    std::map<std::string, std::string> entorno_;
};

} // namespace

TEST_F(SenueloPlanoLinea, ElPlanoDelSenueloSeDibujaEnElVisorDramatico) {
    std::string conPlano, sinPlano;
    const std::vector<uint32_t> a = Captura(true, conPlano);
    const std::vector<uint32_t> b = Captura(false, sinPlano);
    ASSERT_EQ(a.size(), size_t(kAncho) * kAlto);
    ASSERT_EQ(b.size(), a.size());
    EXPECT_NE(conPlano.find("\nDRAMA 13 8 PUERTO1 560.00 580.00 0.00\n"), std::string::npos) << conPlano;
    EXPECT_EQ(sinPlano.find("\nDRAMA "), std::string::npos) << sinPlano;
    int dentro = 0, fuera = 0;
    for (int y = 0; y < kAlto; y++)
        for (int x = 0; x < kAncho; x++) {
            const size_t i = size_t(y) * kAncho + size_t(x);
            if (a[i] == b[i]) continue;
            if (x >= kX && x < kX + kW && y >= kY && y < kY + kH)
                dentro++;
            else
                fuera++;
        }
    // The shot covers most of its rectangle; outside it only the pressed button, COMANDO's gesture
    // and the rain change, ten times thinner at least.
    EXPECT_GT(dentro, kW * kH / 2);
    const double densidadDentro = double(dentro) / (kW * kH),
                 densidadFuera = double(fuera) / (kAncho * kAlto - kW * kH);
    EXPECT_GT(densidadDentro, 10 * densidadFuera) << dentro << " inside, " << fuera << " outside";
}
