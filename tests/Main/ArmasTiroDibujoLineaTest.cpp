// The long weapons drawn in the hand while their shots play, in TIRO: CONDUCTOR's machine gun during
// its burst and his bazooka as its rocket goes, ARTIFICIERO's short rifle as he fires; the gun's
// steel shows beside the shooter's point, and it is not there in the same tick of a run where no
// one fires, nor before the order.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kAnchoTiro = 640, kAltoTiro = 480;

// The guns' steel, lit or shaded: a grey a little blue, well apart from the uniforms.
bool AceroTiro(uint32_t c) {
    const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
    return r > 30 && g >= r && b > r + 10 && b * 10 < r * 17;
}

class ArmasTiroDibujoLinea : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PreparaJuego(dir_, entorno_)); }
    // The capture at that tick, and the shooter's screen point.
    std::vector<uint32_t> Captura(const std::string& ordenes, int ticks, const char* tirador, int& x, int& y) {
        std::vector<std::string> args = {"-Invisible", "-Warp", "TIRO",     "-Ticks", std::to_string(ticks),
                                         "-Informe",   "i.txt", "-Captura", "c.bmp"};
        if (!ordenes.empty()) {
            EXPECT_TRUE(EscribeFichero(dir_ / "p.ord", ordenes));
            args.insert(args.end(), {"-Ordenes", "p.ord"});
        }
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir_.Ruta(), entorno_, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        const auto l = LineasInforme(LeeFichero(dir_ / "i.txt"), "BICHO", 1, tirador);
        x = y = -1;
        if (l.size() == 1 && l[0].size() >= 13) x = std::stoi(l[0][11]), y = std::stoi(l[0][12]);
        return PixelsCapturaBmp(LeeFichero(dir_ / "c.bmp"), kAnchoTiro, kAltoTiro);
    }
    // Steel pixels of "a" that "b" does not have, in a box round the shooter from his feet to above
    // his head.
    static int AceroNuevo(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int x, int y) {
        int n = 0;
        for (int j = std::max(0, y - 70); j <= std::min(kAltoTiro - 1, y); j++)
            for (int i = std::max(0, x - 30); i <= std::min(kAnchoTiro - 1, x + 30); i++) {
                const size_t k = size_t(j) * kAnchoTiro + size_t(i);
                n += AceroTiro(a[k]) && !AceroTiro(b[k]);
            }
        return n;
    }
    DirTemporal dir_;
    std::map<std::string, std::string> entorno_;
};

} // namespace

TEST_F(ArmasTiroDibujoLinea, CadaArmaSeVeEnLaManoMientrasDispara) {
    const struct {
        const char* que;
        const char* ordenes;
        const char* tirador;
        int tick; // while the shot plays
    } casos[] = {{"machine gun", "5 CONDUCTOR 239 0 SOLDADO_Z\n", "CONDUCTOR", 17},
                 {"bazooka", "5 CONDUCTOR 166 0 GUARDIA_ENTRENO\n", "CONDUCTOR", 9},
                 {"short rifle", "5 ARTIFICIERO 249 0 SOLDADO_RIFLE\n", "ARTIFICIERO", 18}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        int x = 0, y = 0, xs = 0, ys = 0;
        const std::vector<uint32_t> dispara = Captura(c.ordenes, c.tick, c.tirador, x, y);
        const std::vector<uint32_t> quieto = Captura("", c.tick, c.tirador, xs, ys);
        ASSERT_EQ(dispara.size(), size_t(kAnchoTiro) * kAltoTiro);
        ASSERT_EQ(quieto.size(), dispara.size());
        ASSERT_GE(x, 0);
        const int enMano = AceroNuevo(dispara, quieto, x, y);
        EXPECT_GT(enMano, 12);
        EXPECT_LT(AceroNuevo(quieto, dispara, xs, ys) * 4, enMano);
    }
    // Before the orders, the runs draw the squad alike.
    int x = 0, y = 0;
    EXPECT_EQ(Captura("5 CONDUCTOR 239 0 SOLDADO_Z\n", 4, "CONDUCTOR", x, y), Captura("", 4, "CONDUCTOR", x, y));
}
