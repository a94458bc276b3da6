// The demo's scripted plane run headless: when its activation event fires it appears at its
// activation point above the harbour and flies VUELO1 of the mission's ZEROS.MSB; sabotaging the
// quay's helm fires its event once, which switches the plane off where it is. Its shadow is an
// object of its own on the ground below it, drawn smaller the higher it flies.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The words of the report's SOMBRA line of that entity; empty when there is none.
std::vector<std::string> LineaSombraAvion(const std::string& informe, const std::string& token) {
    std::istringstream in(informe);
    for (std::string l; std::getline(in, l);) {
        std::vector<std::string> p;
        std::istringstream palabras(l);
        for (std::string w; palabras >> w;) p.push_back(w);
        if (p.size() == 10 && p[0] == "SOMBRA" && p[1] == token) return p;
    }
    return {};
}

constexpr int kAnchoAvion = 640, kAltoAvion = 480;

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
    // The report and the capture of a run of that many ticks, the plane's event fired or not.
    std::pair<std::string, std::vector<uint32_t>> Captura(int ticks, bool activa) {
        Corre(ticks, {"-Captura", "c.bmp"}, activa);
        return {LeeFichero(dir / "i.txt"), PixelsCapturaBmp(LeeFichero(dir / "c.bmp"), kAnchoAvion, kAltoAvion)};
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

// SOMBRA words: token x y z scale px py w h.
TEST_F(AvionPuertoLinea, SuSombraSeDibujaEnElSueloBajoElYMenguaAlSubir) {
    // Hidden with the plane until its event.
    const auto [informeSin, sin] = Captura(5, false);
    const std::vector<std::string> oculta = LineaSombraAvion(informeSin, "AVION1");
    ASSERT_EQ(oculta.size(), 10u) << informeSin;
    EXPECT_EQ(oculta[8] + " " + oculta[9], "0 0");

    // At its point 700 up: the shadow on the ground below it, at 1 - 700 x 0.001 of its size.
    const auto [informeCon, con] = Captura(5, true);
    const std::vector<std::string> s = LineaSombraAvion(informeCon, "AVION1");
    ASSERT_EQ(s.size(), 10u) << informeCon;
    EXPECT_EQ(s[3] + " " + s[4] + " " + s[5], "300.000 0.000 0.300");
    EXPECT_GT(std::stof(s[2]), 400.0f) << "it flies east";
    const int px = std::stoi(s[6]), py = std::stoi(s[7]), w = std::stoi(s[8]), h = std::stoi(s[9]);
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    ASSERT_EQ(con.size(), size_t(kAnchoAvion) * kAltoAvion);
    ASSERT_EQ(sin.size(), con.size());
    // Around its point the water is darker than without the plane.
    int distintos = 0, oscuros = 0;
    for (int y = std::max(0, py - h / 2); y <= std::min(kAltoAvion - 1, py + h / 2); y++)
        for (int x = std::max(0, px - w / 2); x <= std::min(kAnchoAvion - 1, px + w / 2); x++) {
            const uint32_t a = con[size_t(y) * kAnchoAvion + size_t(x)], b = sin[size_t(y) * kAnchoAvion + size_t(x)];
            auto suma = [](uint32_t c) { return int(c >> 16 & 0xFF) + int(c >> 8 & 0xFF) + int(c & 0xFF); };
            distintos += a != b;
            oscuros += suma(a) + 30 < suma(b);
        }
    // The picture is drawn at 0.3 of its size: a plane some 18 by 14 pixels.
    EXPECT_GT(distintos, 60);
    EXPECT_GT(oscuros, 60);

    // Climbing, it shrinks.
    const std::vector<std::string> alta = LineaSombraAvion(Captura(200, true).first, "AVION1");
    ASSERT_EQ(alta.size(), 10u);
    EXPECT_LT(std::stof(alta[5]), 0.2f);
}

TEST_F(AvionPuertoLinea, UnaPartidaCargadaEnVueloPoneLaSombraDondeEstaba) {
    Corre(40, {"-GrabaPartida", "m.sav"});
    const std::vector<std::string> seguida = LineaSombraAvion(LeeFichero(dir / "i.txt"), "AVION1");
    ASSERT_EQ(seguida.size(), 10u);
    const ResultadoProceso r = EjecutaProceso(
        KSTV_BINARIO, {"-CargaPartida", "m.sav", "-Ticks", "0", "-Informe", "j.txt"}, dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::vector<std::string> cargada = LineaSombraAvion(LeeFichero(dir / "j.txt"), "AVION1");
    ASSERT_EQ(cargada.size(), 10u);
    // The place and the scale; the drawn size too, the same picture.
    for (size_t i : {2u, 3u, 4u, 5u, 8u, 9u}) EXPECT_EQ(cargada[i], seguida[i]) << i;
}
