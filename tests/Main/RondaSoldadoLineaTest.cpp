// The demo's soldier on the quay walks his patrol round by himself, as the trace switch shows it.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct PuntoRonda {
    int32_t tick = 0;
    float x = 0, y = 0;
};

// SOLDADO1's lines of a trace: tick, token, scenario, x, y, ...
std::vector<PuntoRonda> RondaDe(const std::string& traza) {
    std::vector<PuntoRonda> r;
    std::istringstream in(traza);
    for (std::string l; std::getline(in, l);) {
        std::istringstream campos(l);
        std::string tick, token, escenario, x, y;
        if (!(campos >> tick >> token >> escenario >> x >> y) || token != "SOLDADO1") continue;
        r.push_back(PuntoRonda{std::stoi(tick), std::stof(x), std::stof(y)});
    }
    return r;
}

float DistanciaARondaSoldado(const PuntoRonda& p, float x, float y) { return std::hypot(p.x - x, p.y - y); }

} // namespace

// He starts at his place on the quay and, untold, walks his round: its first point (40, 60), then
// its second (160, 60).
TEST(RondaSoldadoLinea, ElSoldadoDelMuelleRecorreSuRonda) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const ResultadoProceso r =
        EjecutaJuegoInvisible({"-Warp", "PUERTO", "-Traza", "t.txt", "-Ticks", "400"}, dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::vector<PuntoRonda> ronda = RondaDe(LeeFichero(dir / "t.txt"));
    ASSERT_EQ(ronda.size(), 400u);
    EXPECT_NEAR(ronda.front().x, 190.0f, 1.0f);
    EXPECT_NEAR(ronda.front().y, 160.0f, 1.0f);
    size_t primero = ronda.size(), segundo = ronda.size();
    for (size_t i = 0; i < ronda.size(); ++i) {
        if (primero == ronda.size() && DistanciaARondaSoldado(ronda[i], 40, 60) < 10.0f) primero = i;
        if (primero < i && segundo == ronda.size() && DistanciaARondaSoldado(ronda[i], 160, 60) < 10.0f) segundo = i;
    }
    ASSERT_LT(primero, ronda.size()) << "never near (40, 60); last at " << ronda.back().x << " " << ronda.back().y;
    EXPECT_LT(segundo, ronda.size()) << "never near (160, 60) after it; last at " << ronda.back().x << " "
                                     << ronda.back().y;
}
