// The demo's barracks yard: its soldier stands at his post, armed and in uniform, as the report
// shows it.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::vector<std::string>> LineasBicho(const std::string& informe) {
    std::vector<std::vector<std::string>> r;
    std::istringstream in(informe);
    for (std::string l; std::getline(in, l);) {
        std::istringstream campos(l);
        std::vector<std::string> p;
        for (std::string w; campos >> w;) p.push_back(w);
        if (p.size() == 11 && p[0] == "BICHO") r.push_back(p);
    }
    return r;
}

} // namespace

// After 200 ticks SOLDADO3 is still where he started, south of the yard's block, facing it, alive,
// and holds the two items of his model, the rifle (A_) and the uniform (U_), there with him.
TEST(PatioCuartelLinea, ElSoldadoDelPatioSigueEnSuPuestoArmadoYUniformado) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Ticks", "200", "-Informe", "i.txt"},
                                              dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir / "i.txt");
    const std::vector<std::vector<std::string>> bichos = LineasBicho(informe);
    auto linea = [&](const std::string& token) -> std::vector<std::string> {
        for (const auto& p : bichos)
            if (p[1] == token) return p;
        return {};
    };
    const std::vector<std::string> soldado = linea("SOLDADO3");
    ASSERT_FALSE(soldado.empty()) << informe;
    EXPECT_EQ(soldado[2], "PUERTO3");
    EXPECT_LT(std::hypot(std::stod(soldado[3]) - 300.0, std::stod(soldado[4]) - 75.0), 1.0) << informe;
    EXPECT_EQ(soldado[6], "1073741824") << "a quarter turn: north, at the block";
    EXPECT_EQ(soldado[7], "100") << "alive and unhurt";
    for (const char* objeto : {"A_SOLDADO3", "U_SOLDADO3"}) {
        SCOPED_TRACE(objeto);
        const std::vector<std::string> o = linea(objeto);
        ASSERT_FALSE(o.empty()) << informe;
        EXPECT_EQ(o[2], "PUERTO3");
        EXPECT_EQ(o[3], soldado[3]);
        EXPECT_EQ(o[4], soldado[4]);
    }
}

namespace {

// The trace's lines after tick "desde", the end-of-run FLAG and INFO lines left out, and the VE
// lines too: the trace reports each pair's first sighting of its own run, so a loaded game reports
// the sightings again.
std::string PatioCuartelLineasTras(const std::string& traza, int64_t desde) {
    std::string r;
    std::istringstream in(traza);
    for (std::string l; std::getline(in, l);) {
        int64_t tick = -1;
        std::string clase;
        std::istringstream w(l);
        if (w >> tick >> clase && tick > desde && clase != "VE") r += l + "\n";
    }
    return r;
}

} // namespace

// In the calm yard the mission trace follows the soldiers and the patrol: each soldier's first
// values at tick 1, PAT1's route steps in order with its five members' places beside each step and
// every 25 ticks; two runs write the same trace, and a game saved at tick 300 and loaded writes the
// straight run's lines after it.
TEST(PatioCuartelLinea, LaTrazaSigueALosSoldadosYALaPatrullaTambienTrasCargar) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    auto corre = [&](const std::vector<std::string>& extra, const std::string& traza) {
        std::vector<std::string> args = {"-TrazaMision", traza};
        args.insert(args.end(), extra.begin(), extra.end());
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        return LeeFichero(dir / traza);
    };
    const std::string a = corre({"-Warp", "PUERTO", "-Ticks", "600"}, "a.txt");
    EXPECT_EQ(corre({"-Warp", "PUERTO", "-Ticks", "600"}, "b.txt"), a) << "two runs, one trace";

    const auto soldado3 = LineasInforme(a, "", 2, "SOLDADO3");
    ASSERT_FALSE(soldado3.empty()) << a;
    EXPECT_EQ(soldado3[0][0], "1");
    EXPECT_EQ(soldado3[0][1], "SOLDADO");
    EXPECT_EQ(soldado3[0].size(), 8u) << "token, mode, action, phase, instruction, alerted";

    // The route's steps: 42 (go to a point) is started again at each point, then 43 and 44.
    std::vector<std::string> pasos;
    std::map<std::string, int> posPorTick;
    for (const auto& p : LineasInforme(a, "", 2, "PAT1")) pasos.push_back(p[3]);
    for (const char* m : {"PAT1_S", "PAT1_0_0", "PAT1_0_1", "PAT1_1_0", "PAT1_1_1"})
        for (const auto& p : LineasInforme(a, "", 2, m))
            if (p[1] == "POS") ++posPorTick[p[0]];
    const auto primero = [&](const std::string& e) { return std::find(pasos.begin(), pasos.end(), e) - pasos.begin(); };
    EXPECT_GE(std::count(pasos.begin(), pasos.end(), "42"), 4) << a;
    EXPECT_LT(primero("42"), primero("43"));
    EXPECT_LT(primero("43"), primero("44"));
    EXPECT_LT(primero("44"), std::ptrdiff_t(pasos.size()));
    for (int t = 25; t <= 600; t += 25) EXPECT_EQ(posPorTick[std::to_string(t)], 5) << "tick " << t;
    for (const auto& p : LineasInforme(a, "", 2, "PAT1")) EXPECT_EQ(posPorTick[p[0]], 5) << "tick " << p[0];

    corre({"-Warp", "PUERTO", "-Ticks", "300", "-GrabaPartida", "m.sav"}, "c.txt");
    const std::string d = corre({"-CargaPartida", "m.sav", "-Ticks", "300"}, "d.txt");
    EXPECT_EQ(PatioCuartelLineasTras(d, 300), PatioCuartelLineasTras(a, 300));
    EXPECT_FALSE(PatioCuartelLineasTras(a, 300).empty());
}

namespace {

// The first line of the trace, at or after tick "desde", for which "cumple" holds; -1 when none.
template <typename F>
int64_t PatioCuartelPrimerTick(const std::vector<std::vector<std::string>>& lineas, int64_t desde, F cumple) {
    for (const auto& p : lineas) {
        const int64_t tick = std::stoll(p[0]);
        if (tick >= desde && cumple(p)) return tick;
    }
    return -1;
}

} // namespace

// COMANDO put down in front of SOLDADO3: the guard sees him, waits the sighting delay of the easy
// game (action 33) without being alerted yet, is alerted, attacks (action 1) and gives the alarm
// round the yard; two runs write the same trace.
TEST(PatioCuartelLinea, ElGuardaQueVeAlComandoEsperaAtacaYDaLaAlarma) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    auto corre = [&](const std::string& traza) {
        const ResultadoProceso r = EjecutaProceso(
            KSTV_BINARIO,
            {"-Warp", "PUERTO", "-Pasos", "DATA/PRUEBAS/PATIO_ALARMA.TXT", "-TrazaMision", traza, "-Ticks", "1200"},
            dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        return LeeFichero(dir / traza);
    };
    const std::string a = corre("a.txt");
    EXPECT_EQ(corre("b.txt"), a) << "two runs, one trace";

    const auto ve = LineasInforme(a, "", 1, "VE");
    const int64_t visto = PatioCuartelPrimerTick(
        ve, 100, [](const auto& p) { return p.size() == 4 && p[2] == "SOLDADO3" && p[3] == "COMANDO"; });
    ASSERT_GE(visto, 100) << a;

    // token, mode, action, phase, instruction, alerted
    std::vector<std::vector<std::string>> soldado3;
    for (const auto& p : LineasInforme(a, "", 2, "SOLDADO3"))
        if (p.size() == 8 && p[1] == "SOLDADO") soldado3.push_back(p);
    const int64_t espera = PatioCuartelPrimerTick(soldado3, visto, [](const auto& p) { return p[4] == "33"; });
    ASSERT_EQ(espera, visto) << "the sighting delay starts with the sighting\n" << a;
    for (const auto& p : soldado3) {
        if (p[0] == std::to_string(espera)) {
            EXPECT_EQ(p[7], "0") << "not alerted while the delay starts";
        }
    }
    const int64_t ataque = PatioCuartelPrimerTick(
        soldado3, espera, [](const auto& p) { return p[3] == "2" && p[4] == "1" && p[7] == "1"; });
    ASSERT_GT(ataque, espera) << a;
    EXPECT_EQ(PatioCuartelPrimerTick(soldado3, espera + 1, [](const auto& p) { return p[4] != "33"; }), ataque)
        << "from the delay straight to the attack";

    // The alarm zone round the guard, in the yard's scenario, once the attack starts.
    const auto alarmas = LineasInforme(a, "", 1, "ALARMA");
    const int64_t alarma = PatioCuartelPrimerTick(alarmas, visto, [](const auto& p) { return p[4] == "PUERTO3"; });
    ASSERT_GE(alarma, espera) << a;
    EXPECT_LE(alarma, ataque + 5);
    const auto ruidos = LineasInforme(a, "", 1, "RUIDO");
    EXPECT_GE(PatioCuartelPrimerTick(ruidos, visto, [](const auto& p) { return p[2] == "ALAR" && p[3] == "SOLDADO3"; }),
              visto)
        << "the alarm is shouted\n"
        << a;
    EXPECT_GE(
        PatioCuartelPrimerTick(ruidos, ataque, [](const auto& p) { return p[2] == "DISP" && p[3] == "SOLDADO3"; }),
        ataque)
        << "he fires\n"
        << a;
}
