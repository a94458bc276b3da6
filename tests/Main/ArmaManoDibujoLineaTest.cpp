// The pistol drawn in COMANDO's hand while he fires it: in PUERTO he takes the quay's pistol and fires
// east along the quay; while the shot plays the gun's steel shows at his right hand, beside his
// point, and before it, or in the same tick of a run where he does not fire, it is not there.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kAnchoArma = 640, kAltoArma = 480;

// The pistol's steel, lit or shaded: a grey a little blue, well apart from the uniform's deep blue.
bool AceroArma(uint32_t c) {
    const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
    return r > 30 && g >= r && b > r + 10 && b * 10 < r * 17;
}

class ArmaManoDibujoLinea : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PreparaJuego(dir_, entorno_)); }
    // The capture at that tick, and COMANDO's screen point.
    std::vector<uint32_t> Captura(const std::string& ordenes, int ticks, int& x, int& y) {
        EXPECT_TRUE(EscribeFichero(dir_ / "p.ord", ordenes));
        const std::vector<std::string> args = {
            "-Invisible",          "-Warp",    "PUERTO", "-Ordenes", "p.ord", "-Ticks",
            std::to_string(ticks), "-Informe", "i.txt",  "-Captura", "c.bmp"};
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir_.Ruta(), entorno_, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        const auto l = LineasInforme(LeeFichero(dir_ / "i.txt"), "BICHO", 1, "COMANDO");
        x = y = -1;
        if (l.size() == 1 && l[0].size() >= 13) x = std::stoi(l[0][11]), y = std::stoi(l[0][12]);
        return PixelsCapturaBmp(LeeFichero(dir_ / "c.bmp"), kAnchoArma, kAltoArma);
    }
    // Steel pixels of "a" that "b" does not have, in the box right of the point at hand height.
    static int AceroNuevo(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int x, int y) {
        int n = 0;
        for (int j = std::max(0, y - 40); j <= std::min(kAltoArma - 1, y - 5); j++)
            for (int i = std::max(0, x - 4); i <= std::min(kAnchoArma - 1, x + 20); i++) {
                const size_t k = size_t(j) * kAnchoArma + size_t(i);
                n += AceroArma(a[k]) && !AceroArma(b[k]);
            }
        return n;
    }
    DirTemporal dir_;
    std::map<std::string, std::string> entorno_;
};

const char* const kCogeArma = "2 COMANDO 44 0 PISTOLA_MUELLE\n";
const char* const kDisparaArma = "2 COMANDO 44 0 PISTOLA_MUELLE\n80 COMANDO 8 0 PUERTO1 700 34 0\n";

} // namespace

TEST_F(ArmaManoDibujoLinea, LaPistolaSeVeEnLaManoMientrasDispara) {
    int x = 0, y = 0, xs = 0, ys = 0;
    // Tick 88: the shot plays (the turn toward the target ends at 85).
    const std::vector<uint32_t> dispara = Captura(kDisparaArma, 88, x, y);
    const std::vector<uint32_t> quieto = Captura(kCogeArma, 88, xs, ys);
    ASSERT_EQ(dispara.size(), size_t(kAnchoArma) * kAltoArma);
    ASSERT_EQ(quieto.size(), dispara.size());
    ASSERT_GE(x, 0);
    const int enMano = AceroNuevo(dispara, quieto, x, y);
    EXPECT_GT(enMano, 8);
    // A figure's shaded edge may take the steel's colour here and there, not a gun's worth of it.
    EXPECT_LT(AceroNuevo(quieto, dispara, xs, ys) * 4, enMano);
    // Before the order, the two runs draw him alike.
    const std::vector<uint32_t> antes = Captura(kDisparaArma, 78, x, y);
    const std::vector<uint32_t> antesQuieto = Captura(kCogeArma, 78, xs, ys);
    EXPECT_EQ(antes, antesQuieto);
}
