// The depot's items drawn where they lie: a capture of DEPOSITO differs from one of ENTRENO (the
// same ground without the items) around each item's screen point and nowhere far from them or the
// squad, and the bear trap's picture changes when it is armed.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kAnchoSuelo = 640, kAltoSuelo = 480;

const char* const kObjetosSuelo[] = {
    "LLAVE1",         "GANZUA1",           "PRISMATICOS1",   "SILBATO1",       "SOPLETE1",     "BOTELLA1",
    "COMIDA_PECES1",  "JERINGUILLA_SUELO", "TENAZAS1",       "PALA1",          "TRAPO1",       "MOCHILA1",
    "CAJA1",          "CAJAFUERTE1",       "ESPEJO1",        "CEPO1",          "AMPOLLA1",     "ARPON1",
    "BAZOOKA1",       "BOMBAGAS1",         "LANZALLAMAS1",   "LATA1",          "MINACC1",      "MOLOTOV1",
    "TIRACHINAS1",    "TRAMPA_FOSO1",      "CAJA_GRANADAS1", "CAJA_BOTELLAS1", "DOCS_ENIGMA1", "SANTO_Y_SENA1",
    "CODIGOS_RADIO1", "MAPA_INV1",         "DOCS_ZEZIDIV1",  "MUNECO1",        "PISTA1",       "CAJA_ORO1",
    "MONO_ORO1",      "GENERICO1",         "CHICHINABO1",    "ENIGMA1"};

class ObjetosSueloLinea : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PreparaJuego(dir_, entorno_)); }
    // The capture at tick 20 of a mission, with its report in "informe" and the steps file if any.
    std::vector<uint32_t> Captura(const std::string& mision, std::string& informe, const std::string& pasos = "") {
        std::vector<std::string> args = {"-Warp",    mision,  "-Ticks",   "20",   "-Invisible",
                                         "-Informe", "i.txt", "-Captura", "c.bmp"};
        if (!pasos.empty()) {
            EXPECT_TRUE(EscribeFichero(dir_ / "p.pas", pasos));
            args.insert(args.end(), {"-Pasos", "p.pas"});
        }
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir_.Ruta(), entorno_, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        informe = LeeFichero(dir_ / "i.txt");
        return PixelsCapturaBmp(LeeFichero(dir_ / "c.bmp"), kAnchoSuelo, kAltoSuelo);
    }
    // The screen point "-Informe" gives an entity; false when it has none on screen.
    static bool Punto(const std::string& informe, const char* token, int& x, int& y) {
        const auto l = LineasInforme(informe, "BICHO", 1, token);
        if (l.size() != 1 || l[0].size() < 13) return false;
        x = std::stoi(l[0][11]), y = std::stoi(l[0][12]);
        return x >= 0 && y >= 0 && x < kAnchoSuelo && y < kAltoSuelo;
    }
    // Pixels that differ within r of (x, y).
    static int Cambios(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int x, int y, int r) {
        int n = 0;
        for (int j = std::max(0, y - r); j <= std::min(kAltoSuelo - 1, y + r); j++)
            for (int i = std::max(0, x - r); i <= std::min(kAnchoSuelo - 1, x + r); i++)
                n += a[size_t(j) * kAnchoSuelo + size_t(i)] != b[size_t(j) * kAnchoSuelo + size_t(i)];
        return n;
    }
    DirTemporal dir_;
    std::map<std::string, std::string> entorno_;
};

} // namespace

// Every item shows at its own point; what differs lies near the items (within 40 pixels of one).
TEST_F(ObjetosSueloLinea, CadaObjetoSeDibujaDondeYace) {
    std::string conInforme, sinInforme;
    const std::vector<uint32_t> con = Captura("DEPOSITO", conInforme);
    const std::vector<uint32_t> sin = Captura("ENTRENO", sinInforme);
    ASSERT_EQ(con.size(), size_t(kAnchoSuelo) * kAltoSuelo);
    ASSERT_EQ(sin.size(), con.size());
    std::vector<std::pair<int, int>> puntos;
    for (const char* t : kObjetosSuelo) {
        SCOPED_TRACE(t);
        int x = 0, y = 0;
        ASSERT_TRUE(Punto(conInforme, t, x, y)) << conInforme;
        EXPECT_GT(Cambios(con, sin, x, y, 4), 0);
        puntos.push_back({x, y});
    }
    // The squad stands in both missions, but dressed otherwise in the depot: a figure's box (30 to
    // each side, 100 above and 15 below its point) may differ too.
    std::vector<std::pair<int, int>> figuras;
    std::istringstream lineas(conInforme);
    for (std::string l; std::getline(lineas, l);) {
        std::istringstream w(l);
        std::vector<std::string> p;
        for (std::string s; w >> s;) p.push_back(s);
        if (p.size() < 13 || p[0] != "BICHO" ||
            std::find(std::begin(kObjetosSuelo), std::end(kObjetosSuelo), p[1]) != std::end(kObjetosSuelo))
            continue;
        int x = 0, y = 0;
        if (Punto(conInforme, p[1].c_str(), x, y)) figuras.push_back({x, y});
    }
    int lejos = 0, total = 0;
    for (int y = 0; y < kAltoSuelo; y++)
        for (int x = 0; x < kAnchoSuelo; x++) {
            const size_t i = size_t(y) * kAnchoSuelo + size_t(x);
            if (con[i] == sin[i]) continue;
            total++;
            const bool objeto = std::any_of(puntos.begin(), puntos.end(), [x, y](const std::pair<int, int>& p) {
                return std::abs(p.first - x) <= 40 && std::abs(p.second - y) <= 40;
            });
            const bool figura = std::any_of(figuras.begin(), figuras.end(), [x, y](const std::pair<int, int>& p) {
                return std::abs(p.first - x) <= 30 && y >= p.second - 100 && y <= p.second + 15;
            });
            lejos += !objeto && !figura;
        }
    EXPECT_GT(total, 0);
    EXPECT_EQ(lejos, 0);
    // The key's gold (235, 190, 40, through the screen's 16-bit colours) is among its pixels.
    int x = 0, y = 0;
    ASSERT_TRUE(Punto(conInforme, "LLAVE1", x, y));
    auto Oro = [](uint32_t c) {
        const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
        return std::abs(r - 235) <= 8 && std::abs(g - 190) <= 8 && std::abs(b - 40) <= 8;
    };
    int oro = 0;
    for (int j = std::max(0, y - 10); j <= std::min(kAltoSuelo - 1, y + 10); j++)
        for (int i = std::max(0, x - 12); i <= std::min(kAnchoSuelo - 1, x + 12); i++)
            oro += Oro(con[size_t(j) * kAnchoSuelo + size_t(i)]) && !Oro(sin[size_t(j) * kAnchoSuelo + size_t(i)]);
    EXPECT_GT(oro, 0);
}

// Armed (message 185), the bear trap shows its open jaws instead of the closed ones.
TEST_F(ObjetosSueloLinea, ElCepoArmadoCambiaDeAspecto) {
    std::string cerrado, abierto;
    const std::vector<uint32_t> antes = Captura("DEPOSITO", cerrado);
    const std::vector<uint32_t> despues = Captura("DEPOSITO", abierto, "1 MENSAJE CEPO1 185\n");
    ASSERT_EQ(antes.size(), size_t(kAnchoSuelo) * kAltoSuelo);
    ASSERT_EQ(despues.size(), antes.size());
    int x = 0, y = 0;
    ASSERT_TRUE(Punto(cerrado, "CEPO1", x, y));
    EXPECT_GT(Cambios(antes, despues, x, y, 8), 0);
    // Nothing else changes: the other items keep their pictures.
    int otros = 0;
    for (const char* t : {"LLAVE1", "CAJA1", "ENIGMA1"}) {
        int i = 0, j = 0;
        ASSERT_TRUE(Punto(cerrado, t, i, j)) << t;
        otros += Cambios(antes, despues, i, j, 2);
    }
    EXPECT_EQ(otros, 0);
}
