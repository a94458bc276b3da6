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
        if (p.size() >= 11 && p[0] == "BICHO") r.push_back(p);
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
    const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, {"-Warp", "ANDEN", "-Ticks", "200", "-Informe", "i.txt"},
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

// The trace's lines after tick "desde", the end-of-run FLAG and INFO lines left out, and the VE lines:
// a first sighting is first in its run, and a saved game does not carry the sightings made before it.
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

// With COMANDO put down in the yard for a few ticks, and kept out of PAT1's round, the mission trace
// follows the soldiers and the patrol: each soldier's first values at tick 1, PAT1's route steps in
// order with its five members' places beside each step and every 25 ticks; two runs write the same
// trace, and a game saved at tick 300 and loaded writes the straight run's lines after it.
TEST(PatioCuartelLinea, LaTrazaSigueALosSoldadosYALaPatrullaTambienTrasCargar) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "patio.txt", "1 TELEPORTA COMANDO 100 100 0 PUERTO2\n"
                                                  "100 TELEPORTA COMANDO 330 140 0 PUERTO3 0\n"
                                                  "106 TELEPORTA COMANDO 100 100 0 PUERTO2\n"));
    auto corre = [&](const std::vector<std::string>& extra, const std::string& traza) {
        std::vector<std::string> args = {"-Pasos", "patio.txt", "-TrazaMision", traza};
        args.insert(args.end(), extra.begin(), extra.end());
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        return LeeFichero(dir / traza);
    };
    const std::string a = corre({"-Warp", "ANDEN", "-Ticks", "600"}, "a.txt");
    EXPECT_EQ(corre({"-Warp", "ANDEN", "-Ticks", "600"}, "b.txt"), a) << "two runs, one trace";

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

    corre({"-Warp", "ANDEN", "-Ticks", "300", "-GrabaPartida", "m.sav"}, "c.txt");
    const std::string d = corre({"-CargaPartida", "m.sav", "-Ticks", "300"}, "d.txt");
    EXPECT_EQ(PatioCuartelLineasTras(d, 300), PatioCuartelLineasTras(a, 300));
    EXPECT_FALSE(PatioCuartelLineasTras(a, 300).empty());
}

// COMANDO put down against SOLDADO3's side, out of his sight: the touch makes the calm guard attack
// (action 1: he may leave his post) and, turned to him, warn him (AL01) before he is alerted; put
// in front of him, COMANDO is shot at, the yard hears the alarm voice (AL02) and an alarm zone is
// raised. Then PAT1 sees him at his start and fires. Two runs write the same trace; a
// game saved 20 ticks after the first alarm zone loads to the same bytes and writes the straight
// run's lines after it, the patrol's fire included.
TEST(PatioCuartelLinea, ElGuardiaQueVeAlComandoDaLaAlarmaYDisparaTambienTrasCargar) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    constexpr int kTicks = 400;
    auto corre = [&](const std::vector<std::string>& args) {
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
    };
    const std::vector<std::string> pasos = {"-Pasos", "DATA/PRUEBAS/PATIO_ALARMA.TXT"};
    auto seguida = [&](int ticks, const std::string& traza, std::vector<std::string> extra) {
        std::vector<std::string> args = {"-Warp", "ANDEN", "-Ticks", std::to_string(ticks), "-TrazaMision", traza};
        args.insert(args.end(), pasos.begin(), pasos.end());
        args.insert(args.end(), extra.begin(), extra.end());
        corre(args);
        return LeeFichero(dir / traza);
    };
    const std::string a = seguida(kTicks, "a.txt", {});
    EXPECT_EQ(seguida(kTicks, "b.txt", {}), a) << "two runs, one trace";

    // SOLDADO3's attack: started calm by the touch, it warns (phase 7, not alerted) before it shoots
    // (phase 5, alerted); no other action comes between.
    const auto soldado3 = LineasInforme(a, "", 2, "SOLDADO3");
    int64_t aviso = -1, tiro = -1, al01 = -1, al02 = -1, disparo = -1;
    for (const auto& p : soldado3) {
        const int64_t t = std::stoll(p[0]);
        if (p[1] == "SOLDADO" && p.size() == 8 && p[3] == "2" && p[4] == "1" && p[5] == "7" && p[7] == "0" && aviso < 0)
            aviso = t;
        if (p[1] == "SOLDADO" && p.size() == 8 && p[3] == "2" && p[4] == "1" && p[5] == "5" && tiro < 0) {
            tiro = t;
            EXPECT_EQ(p[7], "1") << "alerted when he shoots";
        }
        if (p[1] == "VOZ" && p.size() == 4 && p[3] == "AL01" && al01 < 0) al01 = t;
        if (p[1] == "VOZ" && p.size() == 4 && p[3] == "AL02" && al02 < 0) al02 = t;
        if (p[1] == "DISPARO" && p.size() == 4 && p[3] == "COMANDO" && disparo < 0) disparo = t;
    }
    ASSERT_GT(aviso, 0) << "the warning phase of the attack\n" << a;
    EXPECT_GT(tiro, aviso) << a;
    for (const auto& p : soldado3) {
        const int64_t t = std::stoll(p[0]);
        if (p[1] == "SOLDADO" && p.size() == 8 && t >= aviso && t <= tiro) {
            EXPECT_EQ(p[4], "1") << "still attacking at " << t;
        }
    }
    // A SOLDADO line shows a tick's change after that tick; the voice is heard within it.
    EXPECT_EQ(al01, aviso - 1) << "the warning voice as he takes aim\n" << a;
    EXPECT_GT(al02, al01) << a;
    EXPECT_GE(disparo, al02) << a;
    int64_t primeraAlarma = -1, primerAL01 = -1, primerAL02 = -1;
    std::istringstream in(a);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        std::vector<std::string> p;
        for (std::string x; w >> x;) p.push_back(x);
        if (p.size() == 4 && p[1] == "VOZ" && p[3] == "AL01" && primerAL01 < 0) primerAL01 = std::stoll(p[0]);
        if (p.size() == 4 && p[1] == "VOZ" && p[3] == "AL02" && primerAL02 < 0) primerAL02 = std::stoll(p[0]);
        if (p.size() == 6 && p[1] == "ALARMA" && p[4] == "PUERTO3" && primeraAlarma < 0) {
            primeraAlarma = std::stoll(p[0]);
            EXPECT_EQ(p[5], "800.0") << l;
        }
    }
    EXPECT_EQ(primerAL01, al01) << "SOLDADO3's warning is the run's first\n" << a;
    EXPECT_GT(primerAL02, primerAL01) << "the alarm voice AL02 after the warning\n" << a;
    ASSERT_GT(primeraAlarma, 0) << "an alarm zone in the yard\n" << a;

    // Back at his start, COMANDO comes into PAT1's sight: the patrol is alerted (4), attacks (5) and
    // one of its soldiers fires at him, after the yard's alarm.
    std::vector<std::string> estados;
    for (const auto& p : LineasInforme(a, "", 2, "PAT1"))
        if (p[1] == "PATRULLA" && (estados.empty() || estados.back() != p[3])) estados.push_back(p[3]);
    const auto estado = [&](const std::string& x) {
        return std::find(estados.begin(), estados.end(), x) - estados.begin();
    };
    ASSERT_LT(estado("4"), std::ptrdiff_t(estados.size())) << a;
    EXPECT_EQ(estado("5"), estado("4") + 1) << a;
    int64_t disparoPatrulla = -1;
    std::istringstream lineas(a);
    for (std::string l; std::getline(lineas, l) && disparoPatrulla < 0;) {
        std::istringstream w(l);
        int64_t tick = 0;
        std::string clase, quien, blanco;
        if (w >> tick >> clase >> quien >> blanco && clase == "DISPARO" && quien.rfind("PAT1_", 0) == 0 &&
            blanco == "COMANDO")
            disparoPatrulla = tick;
    }
    EXPECT_GT(disparoPatrulla, primeraAlarma) << "a PAT1 soldier fires at COMANDO\n" << a;

    const int64_t n = primeraAlarma + 20;
    seguida(int(n), "c.txt", {"-GrabaPartida", "a.sav"});
    corre({"-CargaPartida", "a.sav", "-Ticks", "0", "-GrabaPartida", "b.sav"});
    const std::string grabada = LeeFichero(dir / "a.sav"), otra = LeeFichero(dir / "b.sav");
    ASSERT_FALSE(grabada.empty());
    EXPECT_TRUE(grabada == otra) << "a save of the loaded game differs from the save it loaded";
    std::vector<std::string> carga = {"-CargaPartida", "a.sav", "-Ticks", std::to_string(kTicks - n),
                                      "-TrazaMision",  "d.txt"};
    carga.insert(carga.end(), pasos.begin(), pasos.end());
    corre(carga);
    EXPECT_EQ(PatioCuartelLineasTras(LeeFichero(dir / "d.txt"), n), PatioCuartelLineasTras(a, n));
}
