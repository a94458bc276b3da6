// The commando walks to the pistol lying on the quay, picks it up and fires it, as the program
// runs the demo headless from an orders file; his panel shows the pistol once he holds it.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> PalabrasDe(const std::string& linea) {
    std::vector<std::string> p;
    std::istringstream in(linea);
    for (std::string w; in >> w;) p.push_back(w);
    return p;
}

// The words of each line whose second word is the token.
std::vector<std::vector<std::string>> LineasDe(const std::string& texto, const std::string& primera,
                                               const std::string& token) {
    std::vector<std::vector<std::string>> r;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);) {
        std::vector<std::string> p = PalabrasDe(l);
        if (p.size() > 1 && p[1] == token && (primera.empty() || p[0] == primera)) r.push_back(p);
    }
    return r;
}

// A binary angle (2^32 a turn) in degrees, 0 to 360.
double Grados(uint32_t angulo) { return double(angulo) * 360.0 / 4294967296.0; }

double DiferenciaGrados(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

constexpr float kPistolaX = 615, kPistolaY = 20, kCargadorX = 640, kCargadorY = 20;
constexpr float kBlancoX = 615, kBlancoY = 200;

struct Corrida {
    std::vector<std::vector<std::string>> trazaComando;
    std::string informe;
};

Corrida Ejecuta(const std::string& ordenes, int32_t ticks) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    Corrida c;
    EXPECT_TRUE(PreparaJuego(dir, entorno));
    EXPECT_TRUE(EscribeFichero(dir / "o.txt", ordenes));
    const ResultadoProceso r = EjecutaJuegoInvisible({"-Warp", "PUERTO", "-Ordenes", "o.txt", "-Traza", "t.txt",
                                                      "-Informe", "i.txt", "-Ticks", std::to_string(ticks)},
                                                     dir.Ruta(), entorno, 0, 15, 300);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    c.trazaComando = LineasDe(LeeFichero(dir / "t.txt"), "", "COMANDO");
    c.informe = LeeFichero(dir / "i.txt");
    return c;
}

} // namespace

// Trace words: tick token scenario x y z pedstate flags life held action w11 w13 w20 w76.
// Report words: BICHO token scenario x y z heading life side carrier motorstate.
TEST(CogerLinea, ElComandoCogeLaPistolaDelMuelleYDispara) {
    const Corrida c = Ejecuta("2 COMANDO 44 0 PISTOLA_MUELLE\n80 COMANDO 8 0 PUERTO1 615 200 0\n", 120);
    ASSERT_EQ(c.trazaComando.size(), 120u) << c.informe;
    for (const auto& l : c.trazaComando) ASSERT_EQ(l.size(), 15u);
    // He holds only his knife, mine detector and first-aid kit until the pick, walks with the pick
    // action on (6), and ends it holding one more item, within reach of where the pistol lay, before
    // the fire order.
    EXPECT_EQ(c.trazaComando[0][9], "3");
    EXPECT_EQ(c.trazaComando[5][10], "6");
    size_t cogida = c.trazaComando.size();
    for (size_t i = 0; i < c.trazaComando.size() && cogida == c.trazaComando.size(); ++i)
        if (c.trazaComando[i][9] == "4") cogida = i;
    ASSERT_LT(cogida, 80u) << "the pistol was never taken";
    EXPECT_GT(cogida, 20u) << "taken before walking there";
    const auto& alCoger = c.trazaComando[cogida];
    EXPECT_LT(std::hypot(std::stof(alCoger[3]) - kPistolaX, std::stof(alCoger[4]) - kPistolaY), 17.5f);
    EXPECT_EQ(c.trazaComando[79][10], "0") << "the pick action still runs";
    EXPECT_EQ(c.trazaComando[79][9], "4");

    // The pistol goes with him; the spare magazine still lies where it was.
    const auto comando = LineasDe(c.informe, "BICHO", "COMANDO");
    const auto pistola = LineasDe(c.informe, "BICHO", "PISTOLA_MUELLE");
    const auto cargador = LineasDe(c.informe, "BICHO", "CARGADOR_MUELLE");
    ASSERT_EQ(comando.size(), 1u) << c.informe;
    ASSERT_EQ(pistola.size(), 1u) << c.informe;
    ASSERT_EQ(cargador.size(), 1u) << c.informe;
    EXPECT_EQ(pistola[0][3], comando[0][3]);
    EXPECT_EQ(pistola[0][4], comando[0][4]);
    EXPECT_NEAR(std::stof(cargador[0][3]), kCargadorX, 0.01f);
    EXPECT_NEAR(std::stof(cargador[0][4]), kCargadorY, 0.01f);

    // The fire order starts the pistol action (3) on its tick, and he ends facing the point.
    EXPECT_EQ(c.trazaComando[80][10], "3");
    const double rumbo =
        std::atan2(double(kBlancoY) - std::stod(comando[0][4]), double(kBlancoX) - std::stod(comando[0][3])) * 180.0 /
        3.14159265358979323846;
    EXPECT_LT(DiferenciaGrados(Grados(uint32_t(std::stoul(comando[0][6]))), rumbo < 0 ? rumbo + 360 : rumbo), 5.0)
        << comando[0][6];

    // His panel: the pistol button available with one round of the eight gone, the knife too.
    const auto panel = LineasDe(c.informe, "PANEL", "COMANDO");
    ASSERT_EQ(panel.size(), 1u) << c.informe;
    EXPECT_EQ(panel[0][5], "PISTOLA:1,0,0,7");
    EXPECT_EQ(panel[0][6], "CUCHILLO:1,0,0,-1");
}

// Without the pistol in hand the same fire order is refused: no action, no turn.
TEST(CogerLinea, SinPistolaLaOrdenDeDisparoSeRechaza) {
    const Corrida c = Ejecuta("80 COMANDO 8 0 PUERTO1 615 200 0\n", 100);
    ASSERT_EQ(c.trazaComando.size(), 100u) << c.informe;
    for (const auto& l : c.trazaComando) {
        ASSERT_EQ(l.size(), 15u);
        EXPECT_EQ(l[9], "3") << l[0];
        EXPECT_EQ(l[10], "0") << l[0];
    }
    const auto comando = LineasDe(c.informe, "BICHO", "COMANDO");
    ASSERT_EQ(comando.size(), 1u) << c.informe;
    EXPECT_EQ(comando[0][6], "1073741824");
    const auto pistola = LineasDe(c.informe, "BICHO", "PISTOLA_MUELLE");
    ASSERT_EQ(pistola.size(), 1u) << c.informe;
    EXPECT_NEAR(std::stof(pistola[0][3]), kPistolaX, 0.01f);
    EXPECT_NEAR(std::stof(pistola[0][4]), kPistolaY, 0.01f);

    // His panel (walking, token action "1"): crouching offered, standing up and the pistol not,
    // the knife he holds, the food tin not; the bars, the life bar, the batch buttons idle.
    const auto panel = LineasDe(c.informe, "PANEL", "COMANDO");
    ASSERT_EQ(panel.size(), 1u) << c.informe;
    EXPECT_EQ(panel[0], (std::vector<std::string>{"PANEL", "COMANDO", "1", "AGACHARSE:1,0,0,-1",
                                                  "LEVANTARSE_NORMAL:0,0,0,-1", "PISTOLA:0,0,0,-1", "CUCHILLO:1,0,0,-1",
                                                  "LATA_COMIDA:0,0,0,-1", "TRIBARRAS:100,100,100", "BARRA_VIDA:100",
                                                  "RECBATCH:1,0,0,-1", "PLAYBATCH:0,0,0,-1"}));
}
