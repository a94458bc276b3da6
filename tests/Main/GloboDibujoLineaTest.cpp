// The balloon's field of GLOBO seen: COMANDO's face double-clicked centres the view on him, standing
// on the field drawn as ground; and a drawn run and a -NoDraw run of the flight save the same bytes.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kAnchoGlobo = 640, kAltoGlobo = 480;

struct CajaGlobo {
    int x0, y0, x1, y1;
};

// The field's sand, however the rain and the tiles' coding shade it; never the water's blue.
bool ArenaGlobo(uint32_t p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return r >= 130 && r > b + 15 && g > b + 8;
}

int ArenaEn(const std::vector<uint32_t>& p, const CajaGlobo& c) {
    int n = 0;
    for (int y = c.y0; y <= c.y1; y++)
        for (int x = c.x0; x <= c.x1; x++) n += ArenaGlobo(p[size_t(y) * kAnchoGlobo + size_t(x)]);
    return n;
}

int SuperficieCaja(const CajaGlobo& c) { return (c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1); }

} // namespace

TEST(GloboDibujoLinea, ElCampoSeVeYComandoEnElCentro) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    // COMANDO's face is the first of the row at the top left.
    ASSERT_TRUE(EscribeFichero(dir / "e.txt", "TICK 20\nPIXEL 68 30\nIZQ2\n"));
    const ResultadoProceso r = EjecutaProceso(
        KSTV_BINARIO,
        {"-Warp", "GLOBO", "-Ticks", "60", "-Invisible", "-Entrada", "e.txt", "-Informe", "i.txt", "-Captura", "c.bmp"},
        dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::vector<uint32_t> p = PixelsCapturaBmp(LeeFichero(dir / "c.bmp"), kAnchoGlobo, kAltoGlobo);
    ASSERT_EQ(p.size(), size_t(kAnchoGlobo) * kAltoGlobo);
    const auto l = LineasInforme(LeeFichero(dir / "i.txt"), "BICHO", 1, "COMANDO");
    ASSERT_EQ(l.size(), 1u);
    ASSERT_GE(l[0].size(), 13u);
    // Still on the field at (1200 430), in the middle of the view.
    EXPECT_EQ(l[0][3], "1200.000");
    EXPECT_EQ(l[0][4], "430.000");
    const int x = std::stoi(l[0][11]), y = std::stoi(l[0][12]);
    ASSERT_LE(std::abs(x - kAnchoGlobo / 2), 20) << x;
    ASSERT_LE(std::abs(y - kAltoGlobo / 2), 20) << y;
    // The field north-east and east of him (x 1080 and on, y 200 to 700) is ground.
    for (const CajaGlobo c :
         {CajaGlobo{x - 110, y - 170, x + 250, y - 70}, CajaGlobo{x + 60, y + 20, x + 190, y + 140}}) {
        SCOPED_TRACE(c.x0);
        EXPECT_GT(ArenaEn(p, c), SuperficieCaja(c) * 9 / 10);
    }
    // His figure stands over it: his box is much of it other than sand.
    const CajaGlobo figura{x - 8, y - 45, x + 8, y - 5};
    EXPECT_LT(ArenaEn(p, figura), SuperficieCaja(figura) * 2 / 3);
    EXPECT_GT(SuperficieCaja(figura) - ArenaEn(p, figura), 150);
}

// Drawn every frame or not drawn, the flight plays the same world: the saves' world part is the
// same bytes.
TEST(GloboDibujoLinea, DibujadoYSinDibujarGuardanLoMismo) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "globo.ord", "5 COMANDO 27 0 GLOBO1\n60 COMANDO 338 0\n"
                                                  "200 COMANDO 28 0 PUERTO1 1750 430 0\n"));
    ASSERT_TRUE(EscribeFichero(dir / "e.txt", "TICK 20\nPIXEL 68 30\nIZQ2\n"));
    std::vector<std::string> partidas;
    for (const bool dibuja : {false, true}) {
        std::vector<std::string> args = {"-Warp", "GLOBO",  "-Ordenes", "globo.ord",     "-Entrada",
                                         "e.txt", "-Ticks", "260",      "-GrabaPartida", "g.sav"};
        args.push_back(dibuja ? "-DibujaCadaFrame" : "-NoDraw");
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        partidas.push_back(LeeFichero(dir / "g.sav"));
    }
    ASSERT_GT(partidas[0].size(), 1000u);
    const size_t k = partidas[0].find("SUPR");
    ASSERT_NE(k, std::string::npos);
    ASSERT_EQ(partidas[1].find("SUPR"), k);
    for (std::string& p : partidas) p.resize(k);
    const auto d = std::mismatch(partidas[0].begin(), partidas[0].end(), partidas[1].begin(), partidas[1].end());
    EXPECT_TRUE(d.first == partidas[0].end()) << "first difference at byte " << (d.first - partidas[0].begin());
}
