// The store room's sector door in MUELLE drawn as its state goes: shut, its two wooden leaves fill
// the doorway above the door's screen point; opened (message 142), they swing edge-on and most of the
// wood leaves the doorway.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kAnchoPuerta = 640, kAltoPuerta = 480;

struct Vista {
    std::vector<uint32_t> pixeles;
    int x = -1, y = -1; // the door's screen point
};

class PuertaDibujoLinea : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PreparaJuego(dir_, entorno_)); }
    Vista Captura(const std::string& pasos) {
        std::vector<std::string> args = {"-Warp",    "MUELLE", "-Ticks",   "40",   "-Invisible",
                                         "-Informe", "i.txt",  "-Captura", "c.bmp"};
        if (!pasos.empty()) {
            EXPECT_TRUE(EscribeFichero(dir_ / "p.pas", pasos));
            args.insert(args.end(), {"-Pasos", "p.pas"});
        }
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir_.Ruta(), entorno_, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        Vista v;
        v.pixeles = PixelsCapturaBmp(LeeFichero(dir_ / "c.bmp"), kAnchoPuerta, kAltoPuerta);
        const auto l = LineasInforme(LeeFichero(dir_ / "i.txt"), "BICHO", 1, "PS_TRASTERO");
        if (l.size() == 1 && l[0].size() >= 13) v.x = std::stoi(l[0][11]), v.y = std::stoi(l[0][12]);
        return v;
    }
    // Wood-coloured pixels (red over green over blue, well apart) in the doorway's box.
    static int Madera(const Vista& v) {
        int n = 0;
        for (int y = std::max(0, v.y - 50); y <= std::min(kAltoPuerta - 1, v.y + 5); y++)
            for (int x = std::max(0, v.x - 20); x <= std::min(kAnchoPuerta - 1, v.x + 20); x++) {
                const uint32_t c = v.pixeles[size_t(y) * kAnchoPuerta + size_t(x)];
                const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
                n += r > g && g > b && r - b > 40;
            }
        return n;
    }
    DirTemporal dir_;
    std::map<std::string, std::string> entorno_;
};

} // namespace

TEST_F(PuertaDibujoLinea, LasHojasSeVenCerradasYAbiertas) {
    const Vista cerrada = Captura("");
    const Vista abierta = Captura("2 MENSAJE PS_TRASTERO 142\n");
    ASSERT_EQ(cerrada.pixeles.size(), size_t(kAnchoPuerta) * kAltoPuerta);
    ASSERT_EQ(abierta.pixeles.size(), cerrada.pixeles.size());
    ASSERT_GE(cerrada.x, 0);
    ASSERT_EQ(cerrada.x, abierta.x);
    ASSERT_EQ(cerrada.y, abierta.y);
    const int enCerrada = Madera(cerrada), enAbierta = Madera(abierta);
    // Two leaves 15 wide and 60 high seen face-on: most of the doorway.
    EXPECT_GT(enCerrada, 600);
    EXPECT_GT(enAbierta, 0);
    EXPECT_LT(enAbierta * 2, enCerrada);
    // Away from the door the pictures are the same.
    int fuera = 0;
    for (int y = 0; y < kAltoPuerta; y++)
        for (int x = 0; x < kAnchoPuerta; x++) {
            if (std::abs(x - cerrada.x) <= 40 && y >= cerrada.y - 80 && y <= cerrada.y + 20) continue;
            fuera += cerrada.pixeles[size_t(y) * kAnchoPuerta + size_t(x)] !=
                     abierta.pixeles[size_t(y) * kAnchoPuerta + size_t(x)];
        }
    EXPECT_EQ(fuera, 0);
}
