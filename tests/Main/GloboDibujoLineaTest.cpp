// The balloon's field of GLOBO seen: COMANDO's face double-clicked centres the view on him, standing
// on the field drawn as ground; the balloon's envelope and basket on the field, with COMANDO aboard,
// rising and in flight; and a drawn run and a -NoDraw run of the flight save the same bytes.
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

// The envelope's red and yellow gores, the basket's wicker and COMANDO's blue jacket.
bool EnvolturaGlobo(int r, int g, int b) { return (r >= 140 && g < 70 && b < 70) || (r >= 200 && g >= 160 && b < 100); }
bool MimbreGlobo(int r, int g, int b) { return r >= 100 && r <= 200 && r - b >= 70 && g - b >= 30 && r - g >= 35; }
bool AzulGlobo(int r, int g, int b) { return b >= r + 60 && b >= g + 40 && g < 90; }

int CuentaEn(const std::vector<uint32_t>& p, CajaGlobo c, bool (*color)(int, int, int)) {
    c.x0 = std::max(c.x0, 0), c.y0 = std::max(c.y0, 0);
    c.x1 = std::min(c.x1, kAnchoGlobo - 1), c.y1 = std::min(c.y1, kAltoGlobo - 1);
    int n = 0;
    for (int y = c.y0; y <= c.y1; y++)
        for (int x = c.x0; x <= c.x1; x++) {
            const uint32_t v = p[size_t(y) * kAnchoGlobo + size_t(x)];
            n += color(int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF));
        }
    return n;
}

// Over the balloon's screen point: the envelope's lower part above its mouth, and the basket.
CajaGlobo EnvolturaSobre(int x, int y) { return {x - 22, y - 115, x + 22, y - 80}; }
CajaGlobo CestaEn(int x, int y) { return {x - 12, y - 22, x + 12, y}; }

struct VistaGlobo {
    std::vector<uint32_t> pixeles;
    std::string informe;
    int x = -1, y = -1; // the balloon's screen point
};

// The flight of the documented scene, COMANDO's face double-clicked at the given ticks, seen at
// the last tick.
VistaGlobo CapturaGlobo(int ticks, const std::string& ordenes, const std::string& entrada) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    VistaGlobo v;
    if (!PreparaJuego(dir, entorno)) return v;
    EXPECT_TRUE(EscribeFichero(dir / "globo.ord", ordenes));
    EXPECT_TRUE(EscribeFichero(dir / "e.txt", entrada));
    const ResultadoProceso r =
        EjecutaProceso(KSTV_BINARIO,
                       {"-Warp", "GLOBO", "-Ordenes", "globo.ord", "-Entrada", "e.txt", "-Ticks", std::to_string(ticks),
                        "-Invisible", "-Informe", "i.txt", "-Captura", "c.bmp"},
                       dir.Ruta(), entorno, 0, 15, 300);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    v.pixeles = PixelsCapturaBmp(LeeFichero(dir / "c.bmp"), kAnchoGlobo, kAltoGlobo);
    v.informe = LeeFichero(dir / "i.txt");
    const auto l = LineasInforme(v.informe, "BICHO", 1, "GLOBO1");
    if (l.size() == 1 && l[0].size() >= 13) v.x = std::stoi(l[0][11]), v.y = std::stoi(l[0][12]);
    return v;
}

const char* const kOrdenesVueloGlobo = "5 COMANDO 27 0 GLOBO1\n60 COMANDO 338 0\n200 COMANDO 28 0 PUERTO1 1750 430 0\n"
                                       "260 COMANDO 28 0 PUERTO1 1750 850 0\n";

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
    // The field north-west of him and south-east of him, clear of the balloon, is ground.
    for (const CajaGlobo c :
         {CajaGlobo{x - 110, y - 170, x + 20, y - 70}, CajaGlobo{x + 60, y + 20, x + 190, y + 140}}) {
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

// The balloon seen where it stands and as it flies: on the field its red and yellow envelope above
// its wicker basket, COMANDO in the basket once aboard; rising, it leaves its place on the field
// bare; in flight, the view centred on COMANDO again, the envelope and basket go with him through
// the turn.
TEST(GloboDibujoLinea, ElGloboSeVeEnElCampoYEnVuelo) {
    const std::string cara = "TICK 20\nPIXEL 68 30\nIZQ2\n";
    const VistaGlobo suelo = CapturaGlobo(40, "", cara);
    ASSERT_EQ(suelo.pixeles.size(), size_t(kAnchoGlobo) * kAltoGlobo);
    ASSERT_GT(suelo.x, 0);
    const CajaGlobo envoltura = EnvolturaSobre(suelo.x, suelo.y), cesta = CestaEn(suelo.x, suelo.y);
    EXPECT_GT(CuentaEn(suelo.pixeles, envoltura, EnvolturaGlobo), SuperficieCaja(envoltura) * 8 / 10);
    EXPECT_GT(CuentaEn(suelo.pixeles, cesta, MimbreGlobo), SuperficieCaja(cesta) / 3);
    // The same box over the open field west of the balloon holds none of its colours.
    const CajaGlobo campo = EnvolturaSobre(suelo.x - 200, suelo.y + 60);
    EXPECT_EQ(CuentaEn(suelo.pixeles, campo, EnvolturaGlobo), 0);
    EXPECT_EQ(CuentaEn(suelo.pixeles, CestaEn(suelo.x - 200, suelo.y + 60), MimbreGlobo), 0);
    EXPECT_EQ(CuentaEn(suelo.pixeles, cesta, AzulGlobo), 0);

    // The same view from boarding on: COMANDO, walked to the basket, is centred at tick 20.
    const VistaGlobo abordo = CapturaGlobo(55, kOrdenesVueloGlobo, cara);
    ASSERT_GT(abordo.x, 0);
    ASSERT_EQ(LineasInforme(abordo.informe, "BICHO", 1, "COMANDO").at(0).at(9), "GLOBO1");
    const CajaGlobo enCesta{abordo.x - 12, abordo.y - 45, abordo.x + 12, abordo.y};
    EXPECT_GT(CuentaEn(abordo.pixeles, enCesta, AzulGlobo), 40);
    EXPECT_GT(CuentaEn(abordo.pixeles, EnvolturaSobre(abordo.x, abordo.y), EnvolturaGlobo),
              SuperficieCaja(envoltura) * 8 / 10);

    const VistaGlobo subiendo = CapturaGlobo(100, kOrdenesVueloGlobo, cara);
    ASSERT_GT(subiendo.x, 0);
    EXPECT_EQ(subiendo.x, abordo.x);
    EXPECT_LT(subiendo.y, abordo.y - 100);
    EXPECT_GT(CuentaEn(subiendo.pixeles, CestaEn(subiendo.x, subiendo.y), MimbreGlobo),
              SuperficieCaja(CestaEn(subiendo.x, subiendo.y)) / 3);
    EXPECT_EQ(CuentaEn(subiendo.pixeles, CestaEn(abordo.x, abordo.y), MimbreGlobo), 0);
    EXPECT_EQ(
        CuentaEn(subiendo.pixeles, CajaGlobo{abordo.x - 22, abordo.y - 60, abordo.x + 22, abordo.y}, EnvolturaGlobo),
        0);

    // In flight east, then turning north.
    const std::string recentra = cara + "TICK 250\nPIXEL 68 30\nIZQ2\n";
    int anterior = -1;
    for (const int ticks : {262, 275}) {
        SCOPED_TRACE(ticks);
        const VistaGlobo vuelo = CapturaGlobo(ticks, kOrdenesVueloGlobo, recentra);
        ASSERT_GT(vuelo.x, 0);
        ASSERT_GT(vuelo.y, 0);
        const CajaGlobo e = EnvolturaSobre(vuelo.x, vuelo.y), c = CestaEn(vuelo.x, vuelo.y);
        EXPECT_GT(CuentaEn(vuelo.pixeles, e, EnvolturaGlobo), SuperficieCaja(e) * 8 / 10);
        EXPECT_GT(CuentaEn(vuelo.pixeles, c, MimbreGlobo), SuperficieCaja(c) / 3);
        if (anterior >= 0) {
            EXPECT_LT(vuelo.y, anterior - 40);
        }
        anterior = vuelo.y;
    }
}
