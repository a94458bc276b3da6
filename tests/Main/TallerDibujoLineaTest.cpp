// The workshop's pieces drawn where they stand, the view scrolled up to its rows: the smoke column's
// puffs, the campfire's and the flame's fire and the wind-up doll, each in its own colour over its
// screen point in TALLER and not on the same ground without them (ENTRENO).
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kAnchoTaller = 640, kAltoTaller = 480;
// The view held scrolled up from tick 3 to 30: the rows south of the pole come down into sight.
constexpr const char* kScrollTaller = "TICK 3\nACCION SCROLL_UP 1\nTICK 30\nACCION SCROLL_UP 0\n";

struct CapturaTaller {
    std::vector<uint32_t> pixeles;
    std::string informe;
};

bool HumoTaller(int r, int g, int b) {
    return r > 170 && g > 170 && b > 160 && std::max({r, g, b}) - std::min({r, g, b}) < 40;
}
bool FuegoTaller(int r, int g, int b) { return r > 220 && g > 120 && b < 150 && r - b > 80; }
bool RojoTaller(int r, int g, int b) { return r > 140 && g < 70 && b < 70; }

class TallerDibujoLinea : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PreparaJuego(dir_, entorno_));
        ASSERT_TRUE(EscribeFichero(dir_ / "e.txt", kScrollTaller));
    }
    CapturaTaller Captura(const std::string& mision) {
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO,
                                                  {"-Warp", mision, "-Entrada", "e.txt", "-Ticks", "60", "-Invisible",
                                                   "-Informe", "i.txt", "-Captura", "c.bmp"},
                                                  dir_.Ruta(), entorno_, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        return {PixelsCapturaBmp(LeeFichero(dir_ / "c.bmp"), kAnchoTaller, kAltoTaller), LeeFichero(dir_ / "i.txt")};
    }
    DirTemporal dir_;
    std::map<std::string, std::string> entorno_;
};

} // namespace

TEST_F(TallerDibujoLinea, CadaPiezaSeDibujaSobreSuPunto) {
    const CapturaTaller con = Captura("TALLER");
    const CapturaTaller sin = Captura("ENTRENO");
    ASSERT_EQ(con.pixeles.size(), size_t(kAnchoTaller) * kAltoTaller);
    ASSERT_EQ(sin.pixeles.size(), con.pixeles.size());
    const struct {
        const char* token;
        bool (*color)(int, int, int);
        int minimo;
        const char* que;
    } piezas[] = {{"COLUMNA_HUMO1", HumoTaller, 150, "smoke column"},
                  {"FOGATA1", FuegoTaller, 80, "campfire"},
                  {"LLAMA1", FuegoTaller, 80, "flame"},
                  {"MUNECO2", RojoTaller, 60, "wind-up doll"}};
    for (const auto& p : piezas) {
        SCOPED_TRACE(p.que);
        const auto l = LineasInforme(con.informe, "BICHO", 1, p.token);
        ASSERT_EQ(l.size(), 1u);
        ASSERT_GE(l[0].size(), 13u);
        // A box 21 wide over the piece's screen point, 40 above it and 6 below.
        const int x = std::stoi(l[0][11]), y = std::stoi(l[0][12]);
        ASSERT_TRUE(x >= 10 && x < kAnchoTaller - 10 && y >= 40 && y < kAltoTaller - 6) << x << " " << y;
        int enTaller = 0, enEntreno = 0, distintos = 0;
        for (int j = y - 40; j <= y + 6; j++)
            for (int i = x - 10; i <= x + 10; i++) {
                const size_t k = size_t(j) * kAnchoTaller + size_t(i);
                const auto de = [&](uint32_t q) {
                    return p.color(int(q >> 16 & 0xFF), int(q >> 8 & 0xFF), int(q & 0xFF));
                };
                enTaller += de(con.pixeles[k]);
                enEntreno += de(sin.pixeles[k]);
                distintos += con.pixeles[k] != sin.pixeles[k];
            }
        EXPECT_GT(enTaller, p.minimo);
        EXPECT_LT(enEntreno, 10);
        EXPECT_GT(distintos, 200);
    }
}
