// COMANDO's parachute jump onto the quay drawn (ENTRENO): the shadow on the floor under him grows
// as he comes down, the canopy shows above him near the ground, the folded canopy lies at his feet
// once he has landed, and a game saved halfway down draws the same shadow after loading. Under the
// quay's shadow light (FOCOS) the shadow takes its lit form.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kAnchoSalto = 640, kAltoSalto = 480;

struct CajaSalto {
    int x0, y0, x1, y1;
};

// The sprites' colours in the demo: the shadow's green blended over the sand, the canopy's
// yellow, the folded canopy's pale cloth.
bool SombraSalto(int r, int g, int b) { return g > r + 40 && g > b + 40; }
bool DoselSalto(int r, int g, int b) { return r > 230 && g > 200 && b < 120; }
bool PlegadoSalto(int r, int g, int b) { return r > 240 && g > 240 && b > 180 && b < 230; }
// The lit shadow: the light's colour blended over the sand.
bool SombraLuz(int r, int g, int b) { return r > 180 && r < 220 && g > 160 && g < 200 && b < 120; }

class ParacaidasDibujoLinea : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PreparaJuego(dir_, entorno_));
        // RARUVU has no jump: the same order leaves the quay as it was.
        ASSERT_TRUE(EscribeFichero(dir_ / "salta.ord", "5 COMANDO 313 0 PUERTO1 600 300 0\n"));
        ASSERT_TRUE(EscribeFichero(dir_ / "quieto.ord", "5 RARUVU 313 0 PUERTO1 600 300 0\n"));
    }
    std::vector<uint32_t> Captura(const std::string& ordenes, int ticks, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"-Invisible", "-Ordenes", ordenes,    "-Ticks", std::to_string(ticks),
                                         "-Captura",   "c.bmp",    "-Informe", "i.txt"};
        if (extra.empty()) extra = {"-Warp", "ENTRENO"};
        args.insert(args.begin(), extra.begin(), extra.end());
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir_.Ruta(), entorno_, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        informe_ = LeeFichero(dir_ / "i.txt");
        return PixelsCapturaBmp(LeeFichero(dir_ / "c.bmp"), kAnchoSalto, kAltoSalto);
    }
    // COMANDO's pixel on the main viewer in the last report; -1 -1 when off it.
    void PuntoComando(int& x, int& y) const {
        x = y = -1;
        const auto l = LineasInforme(informe_, "BICHO", 1, "COMANDO");
        if (l.size() != 1 || l[0].size() < 13) return;
        x = std::stoi(l[0][11]);
        y = std::stoi(l[0][12]);
    }
    template <typename F> static int DeColor(const std::vector<uint32_t>& a, const CajaSalto& c, F color) {
        int n = 0;
        for (int y = std::max(c.y0, 0); y <= std::min(c.y1, kAltoSalto - 1); y++)
            for (int x = std::max(c.x0, 0); x <= std::min(c.x1, kAnchoSalto - 1); x++) {
                const uint32_t p = a[size_t(y) * kAnchoSalto + size_t(x)];
                n += color(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF));
            }
        return n;
    }
    DirTemporal dir_;
    std::map<std::string, std::string> entorno_;
    std::string informe_;
};

} // namespace

TEST_F(ParacaidasDibujoLinea, SombraDoselYPlegadoDondeCae) {
    // Landed and standing: the landing point's pixel.
    const std::vector<uint32_t> plegado = Captura("salta.ord", 110);
    int px = 0, py = 0;
    PuntoComando(px, py);
    ASSERT_GE(px, 0);
    const std::vector<uint32_t> quieto = Captura("quieto.ord", 110);
    ASSERT_EQ(plegado.size(), size_t(kAnchoSalto) * kAltoSalto);
    ASSERT_EQ(quieto.size(), plegado.size());
    // The sprites hang from their point: the shadow and the folded canopy over the floor there,
    // the canopy 45 above him.
    const CajaSalto suelo{px - 4, py - 2, px + 52, py + 28};
    const CajaSalto arriba{px - 4, py - 48, px + 20, py - 4};
    EXPECT_GT(DeColor(plegado, suelo, PlegadoSalto), 48 * 8 / 2);
    EXPECT_EQ(DeColor(quieto, suelo, PlegadoSalto), 0);
    // Landed, the shadow and the canopy are gone.
    EXPECT_EQ(DeColor(plegado, suelo, SombraSalto), 0);
    EXPECT_EQ(DeColor(plegado, arriba, DoselSalto), 0);

    // 307 above the floor the shadow is small; 44 above it nearly its own size.
    const int alto = DeColor(Captura("salta.ord", 40), suelo, SombraSalto);
    const std::vector<uint32_t> bajo = Captura("salta.ord", 88);
    const int cerca = DeColor(bajo, suelo, SombraSalto);
    EXPECT_GT(alto, 20);
    EXPECT_GT(cerca, 2 * alto);
    EXPECT_EQ(DeColor(Captura("quieto.ord", 88), suelo, SombraSalto), 0);
    // On the ground, the landing still playing, the canopy shows above him.
    EXPECT_GT(DeColor(Captura("salta.ord", 98), arriba, DoselSalto), 30);
    EXPECT_EQ(DeColor(Captura("quieto.ord", 98), arriba, DoselSalto), 0);

    // Saved halfway down, the loaded game draws the shadow where and as large as the straight run.
    const ResultadoProceso g = EjecutaProceso(
        KSTV_BINARIO,
        {"-Invisible", "-Warp", "ENTRENO", "-Ordenes", "salta.ord", "-Ticks", "40", "-GrabaPartida", "m.sav"},
        dir_.Ruta(), entorno_, 0, 15, 300);
    ASSERT_EQ(g.codigo, 0) << g.salida;
    const std::vector<uint32_t> cargado = Captura("salta.ord", 48, {"-CargaPartida", "m.sav"});
    ASSERT_EQ(cargado.size(), bajo.size());
    int distintos = 0;
    for (int y = suelo.y0; y <= suelo.y1; y++)
        for (int x = suelo.x0; x <= suelo.x1; x++) {
            const size_t i = size_t(y) * kAnchoSalto + size_t(x);
            distintos += SombraSalto(int(bajo[i] >> 16 & 0xFF), int(bajo[i] >> 8 & 0xFF), int(bajo[i] & 0xFF)) !=
                         SombraSalto(int(cargado[i] >> 16 & 0xFF), int(cargado[i] >> 8 & 0xFF), int(cargado[i] & 0xFF));
        }
    EXPECT_EQ(distintos, 0);
}

TEST_F(ParacaidasDibujoLinea, SombraConLuzBajoLasLucesDelMuelle) {
    // The report names the shadow's form: lit under FOCOS' shadow light, plain on the training ground.
    auto forma = [this] {
        const auto l = LineasInforme(informe_, "PARACAIDAS", 1, "COMANDO");
        return l.size() == 1 && l[0].size() == 6 ? l[0][4] : std::string("?");
    };
    // Landed, no shadow of either form is left; the landing point's pixel.
    Captura("salta.ord", 110, {"-Warp", "FOCOS"});
    EXPECT_EQ(forma(), "-");
    int px = 0, py = 0;
    PuntoComando(px, py);
    ASSERT_GE(px, 0);
    const std::vector<uint32_t> sinLuz = Captura("salta.ord", 88);
    EXPECT_EQ(forma(), "SOMBRA");
    const std::vector<uint32_t> conLuz = Captura("salta.ord", 88, {"-Warp", "FOCOS"});
    EXPECT_EQ(forma(), "SOMBRAHL");
    ASSERT_EQ(conLuz.size(), size_t(kAnchoSalto) * kAltoSalto);
    ASSERT_EQ(sinLuz.size(), conLuz.size());
    // The lit disc is the light's colour inside the plain shadow's rim.
    const CajaSalto suelo{px - 4, py - 2, px + 52, py + 28};
    const int verdeSinLuz = DeColor(sinLuz, suelo, SombraSalto), verdeConLuz = DeColor(conLuz, suelo, SombraSalto);
    EXPECT_GT(verdeSinLuz, 4 * verdeConLuz);
    EXPECT_GT(DeColor(conLuz, suelo, SombraLuz), 100);
    EXPECT_EQ(DeColor(sinLuz, suelo, SombraLuz), 0);

    // Saved halfway down under the light, the loaded game keeps the lit form.
    const ResultadoProceso g = EjecutaProceso(
        KSTV_BINARIO,
        {"-Invisible", "-Warp", "FOCOS", "-Ordenes", "salta.ord", "-Ticks", "40", "-GrabaPartida", "m.sav"},
        dir_.Ruta(), entorno_, 0, 15, 300);
    ASSERT_EQ(g.codigo, 0) << g.salida;
    const std::vector<uint32_t> cargado = Captura("salta.ord", 48, {"-CargaPartida", "m.sav"});
    EXPECT_EQ(forma(), "SOMBRAHL");
    ASSERT_EQ(cargado.size(), conLuz.size());
    EXPECT_EQ(DeColor(cargado, suelo, SombraLuz), DeColor(conLuz, suelo, SombraLuz));
}
