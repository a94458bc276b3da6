// The scenery pieces of ENSERES drawn where they stand: each one's box differs from the same ground
// without them (ENTRENO); the time bomb blows the crate into planks and knocks the street lamp down,
// the switch turned off drops its handle and puts out the lamp's light on the quay, the alarm beacon
// lit shows its glow; a loaded game draws the street lamp as it was saved; and a drawn run and a
// -NoDraw run save the same bytes.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kAnchoEnseres = 640, kAltoEnseres = 480;

struct CapturaEnseres {
    std::vector<uint32_t> pixeles;
    std::string informe;
};

struct CajaEnseres {
    int x0, y0, x1, y1;
};

// The models' colours, lit or shaded: wood, lit glass, the handle's red, the barrel's olive.
bool MaderaEnseres(int r, int g, int b) { return r > g && g > b && r - b > 60 && r > 90; }
bool CristalEnseres(int r, int g, int b) { return r > 150 && g > 140 && r - b > 50; }
bool RojoEnseres(int r, int g, int b) { return r > 90 && r > 2 * g && r > 2 * b; }
bool OlivaEnseres(int r, int g, int b) { return g > r && g > b && g > 45; }
// The lamps' dark iron.
bool HierroEnseres(int r, int g, int b) { return r < 70 && g < 70 && b < 80; }
// The lamplight's warm yellow on the quay.
bool LuzEnseres(int r, int g, int b) { return r > 200 && g > 185 && b < 150; }

class EnseresDibujoLinea : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PreparaJuego(dir_, entorno_)); }
    CapturaEnseres Captura(const std::string& mision, int ticks, const std::string& pasos = "") {
        std::vector<std::string> args = {"-Warp", mision,     "-Ticks", std::to_string(ticks), "-Invisible", "-Informe",
                                         "i.txt", "-Captura", "c.bmp"};
        if (!pasos.empty()) {
            EXPECT_TRUE(EscribeFichero(dir_ / "p.pas", pasos));
            args.insert(args.end(), {"-Pasos", "p.pas"});
        }
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir_.Ruta(), entorno_, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        return {PixelsCapturaBmp(LeeFichero(dir_ / "c.bmp"), kAnchoEnseres, kAltoEnseres), LeeFichero(dir_ / "i.txt")};
    }
    // The box over an entity's screen point: half a width to each side, a height above, 6 below.
    static CajaEnseres Caja(const std::string& informe, const char* token, int medio, int alto, int dx = 0) {
        const auto l = LineasInforme(informe, "BICHO", 1, token);
        if (l.size() != 1 || l[0].size() < 13) return {0, 0, -1, -1};
        const int x = std::stoi(l[0][11]) + dx, y = std::stoi(l[0][12]);
        return {std::max(0, x - medio), std::max(0, y - alto), std::min(kAnchoEnseres - 1, x + medio),
                std::min(kAltoEnseres - 1, y + 6)};
    }
    static int Distintos(const CapturaEnseres& a, const CapturaEnseres& b, const CajaEnseres& c) {
        int n = 0;
        for (int y = c.y0; y <= c.y1; y++)
            for (int x = c.x0; x <= c.x1; x++) {
                const size_t i = size_t(y) * kAnchoEnseres + size_t(x);
                n += a.pixeles[i] != b.pixeles[i];
            }
        return n;
    }
    // Pixels in the box whose colour the test takes (red, green, blue).
    template <typename F> static int DeColor(const CapturaEnseres& a, const CajaEnseres& c, F color) {
        int n = 0;
        for (int y = c.y0; y <= c.y1; y++)
            for (int x = c.x0; x <= c.x1; x++) {
                const uint32_t p = a.pixeles[size_t(y) * kAnchoEnseres + size_t(x)];
                n += color(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF));
            }
        return n;
    }
    DirTemporal dir_;
    std::map<std::string, std::string> entorno_;
};

// The street lamp stands 40 west of the lamp on its post, on the same row.
constexpr int kFarolaDesdeFarol = -40;

} // namespace

TEST_F(EnseresDibujoLinea, CadaPiezaSeDibujaDondeEsta) {
    const CapturaEnseres con = Captura("ENSERES", 20);
    const CapturaEnseres sin = Captura("ENTRENO", 20);
    ASSERT_EQ(con.pixeles.size(), size_t(kAnchoEnseres) * kAltoEnseres);
    ASSERT_EQ(sin.pixeles.size(), con.pixeles.size());
    const struct {
        const char* token;
        int medio, alto, dx;
        const char* que;
    } piezas[] = {{"CAJA_ENSERES", 12, 24, 0, "crate"},   {"FAROL_ENSERES", 8, 70, 0, "lamp"},
                  {"SW_ENSERES", 6, 26, 0, "switch"},     {"FOCO_ENSERES", 8, 70, 0, "searchlight"},
                  {"BARRIL_ENSERES", 9, 28, 0, "barrel"}, {"FAROL_ENSERES", 10, 95, kFarolaDesdeFarol, "street lamp"}};
    for (const auto& p : piezas) {
        SCOPED_TRACE(p.que);
        const CajaEnseres c = Caja(con.informe, p.token, p.medio, p.alto, p.dx);
        ASSERT_LE(c.x0, c.x1);
        // Most of a piece's narrow box is its own picture.
        EXPECT_GT(Distintos(con, sin, c), (c.x1 - c.x0) * (c.y1 - c.y0) / 8);
    }
    // Their own colours: the crate's wood, the lamps' lit glass, the switch's red handle, the
    // barrel's olive drum.
    EXPECT_GT(DeColor(con, Caja(con.informe, "CAJA_ENSERES", 12, 24), MaderaEnseres), 100);
    EXPECT_GT(DeColor(con, Caja(con.informe, "FAROL_ENSERES", 8, 70), CristalEnseres), 20);
    EXPECT_GT(DeColor(con, Caja(con.informe, "FAROL_ENSERES", 10, 95, kFarolaDesdeFarol), CristalEnseres), 20);
    EXPECT_GT(DeColor(con, Caja(con.informe, "SW_ENSERES", 6, 26), RojoEnseres), 4);
    EXPECT_GT(DeColor(con, Caja(con.informe, "BARRIL_ENSERES", 9, 28), OlivaEnseres), 60);
    // Away from the pieces, the two grounds show the same quay.
    int fuera = 0;
    const CajaEnseres fila = Caja(con.informe, "CAJA_ENSERES", 0, 0);
    for (int y = fila.y1 + 40; y < 300; y++)
        for (int x = 0; x < kAnchoEnseres; x++) {
            const size_t i = size_t(y) * kAnchoEnseres + size_t(x);
            fuera += con.pixeles[i] != sin.pixeles[i];
        }
    EXPECT_EQ(fuera, 0);
}

TEST_F(EnseresDibujoLinea, ElAspectoCambiaConElEstado) {
    const CapturaEnseres antes = Captura("ENSERES", 40);
    ASSERT_EQ(antes.pixeles.size(), size_t(kAnchoEnseres) * kAltoEnseres);
    const CajaEnseres caja = Caja(antes.informe, "CAJA_ENSERES", 12, 24);
    const CajaEnseres farola = Caja(antes.informe, "FAROL_ENSERES", 10, 95, kFarolaDesdeFarol);
    const CajaEnseres palanca = Caja(antes.informe, "SW_ENSERES", 6, 26);
    const CajaEnseres baliza = Caja(antes.informe, "LUZ_ALARMA_ENSERES", 10, 20);
    {
        SCOPED_TRACE("the bomb");
        const CapturaEnseres despues = Captura("ENSERES", 40, "5 EVENTO BOOM\n");
        ASSERT_EQ(despues.pixeles.size(), antes.pixeles.size());
        EXPECT_GT(Distintos(antes, despues, caja), 100);
        // The crate's sides are gone: its wood lies low, in planks.
        const CajaEnseres alto = {caja.x0, caja.y0, caja.x1, caja.y1 - 20};
        EXPECT_GT(DeColor(antes, alto, MaderaEnseres), 20);
        EXPECT_LT(DeColor(despues, alto, MaderaEnseres), 5);
        // The street lamp's post and lantern are gone from above its foot.
        const CajaEnseres arriba = {farola.x0, farola.y0, farola.x1, farola.y1 - 30};
        EXPECT_GT(Distintos(antes, despues, arriba), 60);
    }
    {
        SCOPED_TRACE("the switch");
        const CapturaEnseres despues = Captura("ENSERES", 40, "5 MENSAJE SW_ENSERES 46\n");
        EXPECT_GT(Distintos(antes, despues, palanca), 10);
        EXPECT_EQ(Distintos(antes, despues, caja), 0);
        // The lamp switched off casts no more light round its foot.
        const CajaEnseres charco = Caja(antes.informe, "FAROL_ENSERES", 26, 10);
        EXPECT_GT(DeColor(antes, charco, LuzEnseres), 40);
        EXPECT_EQ(DeColor(despues, charco, LuzEnseres), 0);
        EXPECT_GT(Distintos(antes, despues, charco), 100);
    }
    {
        SCOPED_TRACE("the beacon");
        const CapturaEnseres despues = Captura("ENSERES", 40, "5 MENSAJE LUZ_ALARMA_ENSERES 227\n");
        EXPECT_GT(Distintos(antes, despues, baliza), 20);
        EXPECT_EQ(Distintos(antes, despues, caja), 0);
    }
}

// Drawn or not, the world runs the same: with the switch and the beacon the saves are the same
// bytes; with the bomb too the world's part is (its blast opens the dramatic viewer, which takes the
// mission's last camera that only a drawn frame keeps in the options: the interface's part differs).
TEST_F(EnseresDibujoLinea, DibujadoYSinDibujarGuardanLoMismo) {
    const struct {
        const char* pasos;
        bool todo;
    } casos[] = {{"8 MENSAJE SW_ENSERES 46\n10 MENSAJE LUZ_ALARMA_ENSERES 227\n", true},
                 {"5 EVENTO BOOM\n8 MENSAJE SW_ENSERES 46\n", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pasos);
        ASSERT_TRUE(EscribeFichero(dir_ / "p.pas", c.pasos));
        std::vector<std::string> partidas;
        // The drawn run last: it keeps its camera in the options, which the other would start from.
        for (const bool dibuja : {false, true}) {
            std::vector<std::string> args = {"-Warp",  "ENSERES", "-Pasos",        "p.pas",
                                             "-Ticks", "60",      "-GrabaPartida", "g.sav"};
            args.push_back(dibuja ? "-DibujaCadaFrame" : "-NoDraw");
            const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir_.Ruta(), entorno_, 0, 15, 300);
            EXPECT_EQ(r.codigo, 0) << r.salida;
            partidas.push_back(LeeFichero(dir_ / "g.sav"));
        }
        ASSERT_GT(partidas[0].size(), 1000u);
        if (!c.todo) {
            // Up to the interface's part.
            const size_t k = partidas[0].find("SUPR");
            ASSERT_NE(k, std::string::npos);
            ASSERT_EQ(partidas[1].find("SUPR"), k);
            for (std::string& p : partidas) p.resize(k);
        }
        // The first byte that differs, when any (the saves are too long to print).
        const auto d = std::mismatch(partidas[0].begin(), partidas[0].end(), partidas[1].begin(), partidas[1].end());
        EXPECT_EQ(partidas[0].size(), partidas[1].size());
        EXPECT_TRUE(d.first == partidas[0].end()) << "first difference at byte " << (d.first - partidas[0].begin());
    }
}

// A game saved and loaded draws the street lamp again as it stood: standing, its lit lantern; knocked
// down, its stump alone, as a run that went straight on shows it.
TEST_F(EnseresDibujoLinea, LaFarolaCargadaSeVeComoSeGuardo) {
    const struct {
        const char* pasos;
        bool derribada;
    } casos[] = {{"", false}, {"5 EVENTO BOOM\n", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.derribada ? "knocked down" : "standing");
        const CapturaEnseres seguida = Captura("ENSERES", 40, c.pasos);
        ASSERT_EQ(seguida.pixeles.size(), size_t(kAnchoEnseres) * kAltoEnseres);
        std::vector<std::string> args = {"-Warp", "ENSERES", "-Ticks", "30", "-NoDraw", "-GrabaPartida", "g.sav"};
        if (c.pasos[0]) {
            ASSERT_TRUE(EscribeFichero(dir_ / "p.pas", c.pasos));
            args.insert(args.end(), {"-Pasos", "p.pas"});
        }
        ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir_.Ruta(), entorno_, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        r = EjecutaProceso(KSTV_BINARIO, {"-CargaPartida", "g.sav", "-Ticks", "10", "-Invisible", "-Captura", "c.bmp"},
                           dir_.Ruta(), entorno_, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const CapturaEnseres cargada{PixelsCapturaBmp(LeeFichero(dir_ / "c.bmp"), kAnchoEnseres, kAltoEnseres), ""};
        ASSERT_EQ(cargada.pixeles.size(), seguida.pixeles.size());
        const CajaEnseres farola = Caja(seguida.informe, "FAROL_ENSERES", 10, 95, kFarolaDesdeFarol);
        EXPECT_EQ(DeColor(cargada, farola, CristalEnseres) > 20, !c.derribada);
        EXPECT_EQ(DeColor(seguida, farola, CristalEnseres) > 20, !c.derribada);
        // The iron at its foot (the post or the stump) as the run that went on draws it; the blast's
        // scorch round it is not kept by the save.
        const CajaEnseres pie = {farola.x0, farola.y1 - 16, farola.x1, farola.y1 - 6};
        const int hierro = DeColor(seguida, pie, HierroEnseres);
        EXPECT_GT(hierro, 10);
        EXPECT_GE(DeColor(cargada, pie, HierroEnseres), hierro * 3 / 4);
    }
}
