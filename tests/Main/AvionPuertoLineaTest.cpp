// The demo's scripted plane run headless: when its activation event fires it appears at its
// activation point above the harbour and flies VUELO1 of the mission's ZEROS.MSB; sabotaging the
// quay's helm fires its event once, which switches the plane off where it is.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The words of the report's line for that entity; empty when there is none.
std::vector<std::string> LineaAvion(const std::string& informe, const std::string& token) {
    std::istringstream in(informe);
    for (std::string l; std::getline(in, l);) {
        std::vector<std::string> p;
        std::istringstream palabras(l);
        for (std::string w; palabras >> w;) p.push_back(w);
        if (p.size() >= 7 && p[0] == "BICHO" && p[1] == token) return p;
    }
    return {};
}

// The mission trace's lines of that event code.
int CuentaEventosAvion(const std::string& traza, const std::string& codigo) {
    std::istringstream in(traza);
    int n = 0;
    for (std::string l; std::getline(in, l);) {
        std::vector<std::string> p;
        std::istringstream palabras(l);
        for (std::string w; palabras >> w;) p.push_back(w);
        n += p.size() >= 3 && p[1] == "EVENTO" && p[2] == codigo;
    }
    return n;
}

class AvionPuertoLinea : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PreparaJuego(dir, entorno));
        ASSERT_TRUE(EscribeFichero(dir / "p.txt", "1 EVENTO AVON\n"));
    }
    // The plane's report line after that many ticks, its event fired on tick 1 unless told not to.
    std::vector<std::string> Corre(int ticks, std::vector<std::string> extra = {}, bool activa = true) {
        std::vector<std::string> args = {"-Warp", "PUERTO", "-Ticks", std::to_string(ticks), "-Informe", "i.txt"};
        if (activa) args.insert(args.end(), {"-Pasos", "p.txt"});
        args.insert(args.end(), extra.begin(), extra.end());
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        const std::string informe = LeeFichero(dir / "i.txt");
        std::vector<std::string> l = LineaAvion(informe, "AVION1");
        EXPECT_FALSE(l.empty()) << informe;
        return l;
    }
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
};

} // namespace

// Report words: BICHO token scenario x y z heading ...
TEST_F(AvionPuertoLinea, ApareceEnSuPuntoYVuelaSusOrdenes) {
    // Without its event it stays hidden where it was placed.
    const std::vector<std::string> quieto = Corre(3, {}, false);
    ASSERT_GE(quieto.size(), 7u);
    EXPECT_EQ(quieto[3] + " " + quieto[4], "400.000 300.000");
    EXPECT_NE(quieto[5], "700.000");
    // Fired on tick 1: far away on the next tick, at its point on the one after.
    const std::vector<std::string> a = Corre(3);
    ASSERT_GE(a.size(), 7u);
    EXPECT_EQ(a[2], "PUERTO1");
    EXPECT_EQ(a[3] + " " + a[4] + " " + a[5], "400.000 300.000 700.000");

    // Level along its heading for the first order, then the turn and the climb.
    const std::vector<std::string> b = Corre(30);
    ASSERT_GE(b.size(), 7u);
    EXPECT_GT(std::stod(b[3]), 600.0);
    EXPECT_EQ(b[4] + " " + b[5], "300.000 700.000");
    const std::vector<std::string> c = Corre(200);
    ASSERT_GE(c.size(), 7u);
    EXPECT_NE(c[6], "0");
    EXPECT_GT(std::stod(c[5]), 800.0);
}

TEST_F(AvionPuertoLinea, ElTimonSaboteadoApagaElAvionUnaVez) {
    ASSERT_TRUE(EscribeFichero(dir / "m.msj", "30 MENSAJE TIMON1 46\n32 MENSAJE TIMON1 46\n"));
    const std::vector<std::string> antes = Corre(40, {"-Mensajes", "m.msj", "-TrazaMision", "t.txt"});
    EXPECT_EQ(CuentaEventosAvion(LeeFichero(dir / "t.txt"), "SABO"), 1);
    const std::vector<std::string> despues = Corre(80, {"-Mensajes", "m.msj"});
    ASSERT_GE(antes.size(), 7u);
    ASSERT_GE(despues.size(), 7u);
    EXPECT_EQ(antes[3] + " " + antes[4] + " " + antes[5], despues[3] + " " + despues[4] + " " + despues[5]);
    EXPECT_NE(antes[3], "400.000");
}
