// The harbour's own scenery drawn where it stands, the view scrolled to the quay's south-west
// corner: the lamp on its post, its lever switch, and the barrel and crate of the yard brought there;
// each one's box differs from the same view with the piece moved away. The switch pulled drops its
// handle and puts out the lamp's pool of light; the alarm beacon lit shows its glow; and a drawn run
// and a -NoDraw run save the same bytes.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kAnchoMuelle = 640, kAltoMuelle = 480;

// The view held scrolled west from tick 5 to 60: the quay's corner comes into sight.
constexpr const char* kScrollMuelle = "TICK 5\nACCION SCROLL_LEFT 1\nTICK 60\nACCION SCROLL_LEFT 0\n";

struct CapturaMuelle {
    std::vector<uint32_t> pixeles;
    std::string informe;
};

struct CajaMuelle {
    int x0, y0, x1, y1;
};

bool RojoMuelle(int r, int g, int b) { return r > 90 && r > 2 * g && r > 2 * b; }
bool OlivaMuelle(int r, int g, int b) { return g > r && g > b && g > 45; }
bool MaderaMuelle(int r, int g, int b) { return r > g && g > b && r - b > 60 && r > 90; }
bool CristalMuelle(int r, int g, int b) { return r > 150 && g > 140 && r - b > 50; }
// The lamplight's warm yellow on the quay.
bool LuzMuelle(int r, int g, int b) { return r > 200 && g > 185 && b < 150; }

class MuelleDibujoLinea : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PreparaJuego(dir_, entorno_)); }
    CapturaMuelle Captura(const std::string& pasos = "") {
        EXPECT_TRUE(EscribeFichero(dir_ / "e.txt", kScrollMuelle));
        std::vector<std::string> args = {"-Warp", "PUERTO",   "-Ticks", "70",       "-Invisible", "-Entrada",
                                         "e.txt", "-Informe", "i.txt",  "-Captura", "c.bmp"};
        if (!pasos.empty()) {
            EXPECT_TRUE(EscribeFichero(dir_ / "p.pas", pasos));
            args.insert(args.end(), {"-Pasos", "p.pas"});
        }
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir_.Ruta(), entorno_, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        return {PixelsCapturaBmp(LeeFichero(dir_ / "c.bmp"), kAnchoMuelle, kAltoMuelle), LeeFichero(dir_ / "i.txt")};
    }
    // The box over an entity's screen point: half a width to each side, a height above, 6 below.
    static CajaMuelle Caja(const std::string& informe, const char* token, int medio, int alto) {
        const auto l = LineasInforme(informe, "BICHO", 1, token);
        if (l.size() != 1 || l[0].size() < 13 || l[0][11] == "-1") return {0, 0, -1, -1};
        const int x = std::stoi(l[0][11]), y = std::stoi(l[0][12]);
        return {std::max(0, x - medio), std::max(0, y - alto), std::min(kAnchoMuelle - 1, x + medio),
                std::min(kAltoMuelle - 1, y + 6)};
    }
    static int Distintos(const CapturaMuelle& a, const CapturaMuelle& b, const CajaMuelle& c) {
        int n = 0;
        for (int y = c.y0; y <= c.y1; y++)
            for (int x = c.x0; x <= c.x1; x++) {
                const size_t i = size_t(y) * kAnchoMuelle + size_t(x);
                n += a.pixeles[i] != b.pixeles[i];
            }
        return n;
    }
    template <typename F> static int DeColor(const CapturaMuelle& a, const CajaMuelle& c, F color) {
        int n = 0;
        for (int y = c.y0; y <= c.y1; y++)
            for (int x = c.x0; x <= c.x1; x++) {
                const uint32_t p = a.pixeles[size_t(y) * kAnchoMuelle + size_t(x)];
                n += color(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF));
            }
        return n;
    }
    DirTemporal dir_;
    std::map<std::string, std::string> entorno_;
};

// The yard's barrel and crate are brought to the quay's corner, where the view scrolled west shows
// them beside the lamp.
constexpr const char* kPatioAlMuelle =
    "2 TELEPORTA BARRIL_PATIO 90 80 0 PUERTO1\n2 TELEPORTA CAJA_PATIO 120 80 0 PUERTO1\n";

} // namespace

TEST_F(MuelleDibujoLinea, CadaPiezaSeDibujaDondeEsta) {
    const CapturaMuelle con = Captura(kPatioAlMuelle);
    // The same pieces moved east along the quay, out of the view's corner.
    const CapturaMuelle sin =
        Captura("2 TELEPORTA FAROL_MUELLE 600 120 0 PUERTO1\n2 TELEPORTA SW_FAROL 620 120 0 PUERTO1\n");
    ASSERT_EQ(con.pixeles.size(), size_t(kAnchoMuelle) * kAltoMuelle);
    ASSERT_EQ(sin.pixeles.size(), con.pixeles.size());
    const struct {
        const char* token;
        int medio, alto;
        const char* que;
    } piezas[] = {{"FAROL_MUELLE", 8, 70, "lamp"},
                  {"SW_FAROL", 6, 26, "switch"},
                  {"BARRIL_PATIO", 9, 28, "barrel"},
                  {"CAJA_PATIO", 12, 24, "crate"}};
    for (const auto& p : piezas) {
        SCOPED_TRACE(p.que);
        const CajaMuelle c = Caja(con.informe, p.token, p.medio, p.alto);
        ASSERT_LE(c.x0, c.x1) << con.informe;
        EXPECT_GT(Distintos(con, sin, c), (c.x1 - c.x0) * (c.y1 - c.y0) / 8);
    }
    // Their own colours: the lamp's lit glass, the switch's red handle, the barrel's olive drum, the
    // crate's wood.
    EXPECT_GT(DeColor(con, Caja(con.informe, "FAROL_MUELLE", 8, 70), CristalMuelle), 20);
    EXPECT_GT(DeColor(con, Caja(con.informe, "SW_FAROL", 6, 26), RojoMuelle), 4);
    EXPECT_GT(DeColor(con, Caja(con.informe, "BARRIL_PATIO", 9, 28), OlivaMuelle), 60);
    EXPECT_GT(DeColor(con, Caja(con.informe, "CAJA_PATIO", 12, 24), MaderaMuelle), 100);
}

TEST_F(MuelleDibujoLinea, ElAspectoCambiaConElEstado) {
    const CapturaMuelle antes = Captura();
    ASSERT_EQ(antes.pixeles.size(), size_t(kAnchoMuelle) * kAltoMuelle);
    const CajaMuelle palanca = Caja(antes.informe, "SW_FAROL", 6, 26);
    const CajaMuelle baliza = Caja(antes.informe, "LUZ_ALARMA_PUERTO", 10, 20);
    const CajaMuelle charco = Caja(antes.informe, "FAROL_MUELLE", 26, 10);
    ASSERT_LE(palanca.x0, palanca.x1) << antes.informe;
    ASSERT_LE(baliza.x0, baliza.x1) << antes.informe;
    {
        SCOPED_TRACE("the switch");
        const CapturaMuelle despues = Captura("5 MENSAJE SW_FAROL 46\n");
        EXPECT_GT(Distintos(antes, despues, palanca), 10);
        // The lamp switched off casts no more light round its foot.
        EXPECT_GT(DeColor(antes, charco, LuzMuelle), 40);
        EXPECT_EQ(DeColor(despues, charco, LuzMuelle), 0);
        EXPECT_GT(Distintos(antes, despues, charco), 100);
        EXPECT_EQ(Distintos(antes, despues, baliza), 0);
    }
    {
        SCOPED_TRACE("the beacon");
        const CapturaMuelle despues = Captura("5 MENSAJE LUZ_ALARMA_PUERTO 227\n");
        EXPECT_GT(Distintos(antes, despues, baliza), 20);
        EXPECT_EQ(Distintos(antes, despues, palanca), 0);
    }
}

// Drawn or not, the harbour runs the same with its lamp switched off and its beacon lit.
TEST_F(MuelleDibujoLinea, DibujadoYSinDibujarGuardanLoMismo) {
    ASSERT_TRUE(EscribeFichero(dir_ / "p.pas", "8 MENSAJE SW_FAROL 46\n10 MENSAJE LUZ_ALARMA_PUERTO 227\n"));
    std::vector<std::string> partidas;
    for (const bool dibuja : {false, true}) {
        std::vector<std::string> args = {"-Warp",  "PUERTO", "-Pasos",        "p.pas",
                                         "-Ticks", "60",     "-GrabaPartida", "g.sav"};
        args.push_back(dibuja ? "-DibujaCadaFrame" : "-NoDraw");
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir_.Ruta(), entorno_, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        partidas.push_back(LeeFichero(dir_ / "g.sav"));
    }
    ASSERT_GT(partidas[0].size(), 1000u);
    const auto d = std::mismatch(partidas[0].begin(), partidas[0].end(), partidas[1].begin(), partidas[1].end());
    EXPECT_EQ(partidas[0].size(), partidas[1].size());
    EXPECT_TRUE(d.first == partidas[0].end()) << "first difference at byte " << (d.first - partidas[0].begin());
}
