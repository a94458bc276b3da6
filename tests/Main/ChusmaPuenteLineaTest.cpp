// The quay mission's crowd person carries out the demo's orders file headless: each order starts the
// action mode, the walks reach their points, the radio is used and acted on, the ladder is climbed
// and the store room's door opened and walked through. Left alone, it walks its group's script.
// The yard's tied prisoner is freed and its wounded man healed.
// The quay mission's guard dog and shark walk their rounds and the squad dog keeps near the commando;
// the basin mission's sea animals and its parrot take up their lives, and the parrot's perch wakes the
// co-pilot in the lorry.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lineas = std::vector<std::vector<std::string>>;

} // namespace

// Report words: COMPOR tick token mode task; ORDEN tick token type. Trace words: tick token
// scenario x y z pedstate ... Mission trace: tick EVENTO code.
TEST(ChusmaPuenteLinea, CivilCumpleLasOrdenesDelFichero) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const ResultadoProceso r =
        EjecutaJuegoInvisible({"-Warp", "MUELLE", "-Ordenes", "DATA/PRUEBAS/CIVIL.ORD", "-Traza", "t.txt", "-Informe",
                               "i.txt", "-TrazaMision", "m.txt", "-Estado", "e.txt", "-Ticks", "480"},
                              dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir / "i.txt");

    // Every order of the file reaches CIVIL1 and starts the action mode's task on that tick.
    const Lineas ordenes = LineasInforme(informe, "ORDEN", 2, "CIVIL1");
    const Lineas modos = LineasInforme(informe, "COMPOR", 2, "CIVIL1");
    std::vector<std::string> tipos;
    for (const auto& o : ordenes) {
        tipos.push_back(o[3]);
        bool entra = false;
        for (const auto& m : modos) entra = entra || (m[1] == o[1] && m[3] == "4" && m[4] == "1");
        EXPECT_TRUE(entra) << "order " << o[3] << " at " << o[1];
    }
    EXPECT_EQ(tipos, (std::vector<std::string>{"20", "25", "20", "25", "221", "341", "63", "218", "20"}));
    // After the last walk the person goes back to its own life.
    ASSERT_FALSE(modos.empty());
    EXPECT_EQ(modos.back()[3], "3");
    EXPECT_GT(std::stoi(modos.back()[1]), 420);

    const Lineas traza = LineasInforme(LeeFichero(dir / "t.txt"), "", 1, "CIVIL1");
    ASSERT_EQ(traza.size(), 480u);
    const auto en = [&](size_t tick, float x, float y, float z) {
        SCOPED_TRACE(tick);
        const auto& l = traza[tick];
        EXPECT_EQ(l[2], "PUERTO1");
        EXPECT_LT(std::hypot(std::stof(l[3]) - x, std::stof(l[4]) - y), 2.0f);
        EXPECT_NEAR(std::stof(l[5]), z, 0.5f);
    };
    // Both walks end on their points; the ladder leaves the person on the step east of it, 40 up.
    en(35, 160, 160, 0);
    en(105, 130, 190, 0);
    EXPECT_GT(std::stof(traza[339][3]), 200.0f);
    EXPECT_NEAR(std::stof(traza[339][5]), 40.0f, 0.5f);
    // Sent to the store room's door north of the step, it walks to the door's near side and opens it
    // from the step (y below 200); the last walk ends in the room beyond it.
    for (size_t t = 340; t < 420; t++) EXPECT_LT(std::stof(traza[t][4]), 200.0f) << t;
    en(479, 230, 240, 40);
    const Lineas puerta = LineasInforme(LeeFichero(dir / "e.txt"), "BICHO", 1, "PS_TRASTERO");
    ASSERT_EQ(puerta.size(), 1u);
    EXPECT_EQ(puerta[0].back(), "ABIERTA");

    // The radio is used, then acted on: each time it raises its event.
    const Lineas radio = LineasInforme(LeeFichero(dir / "m.txt"), "", 2, "RADI");
    ASSERT_EQ(radio.size(), 2u);
    EXPECT_GT(std::stoi(radio[0][0]), 130);
    EXPECT_LT(std::stoi(radio[0][0]), 170);
    EXPECT_GE(std::stoi(radio[1][0]), 170);
    EXPECT_LT(std::stoi(radio[1][0]), 210);
}

// Report words: COMPOR tick token mode task. Trace words: tick token scenario x y z ...
// Left alone, CIVIL1 walks its group's script from the mission's start: the script mode (2), its
// tasks a walk (3) and a wait (2) in turn, between its two points.
TEST(ChusmaPuenteLinea, CivilSigueElGuionDeSuGrupo) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const ResultadoProceso r = EjecutaJuegoInvisible(
        {"-Warp", "MUELLE", "-Ticks", "600", "-Informe", "i.txt", "-Traza", "t.txt"}, dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;

    // From the second tick on every change is the script's, a walk after a wait and a wait after a walk.
    std::string tareas;
    for (const auto& l : LineasInforme(LeeFichero(dir / "i.txt"), "COMPOR", 2, "CIVIL1")) {
        if (std::stoi(l[1]) < 2) continue;
        EXPECT_EQ(l[3], "2") << l[1];
        tareas += l[4];
    }
    ASSERT_GE(tareas.size(), 8u) << tareas;
    for (size_t i = 0; i < tareas.size(); i++) EXPECT_EQ(tareas[i], i % 2 ? '2' : '3') << tareas;

    // Its walks take it to the script's first point and back to its place, more than once.
    const Lineas traza = LineasInforme(LeeFichero(dir / "t.txt"), "", 1, "CIVIL1");
    ASSERT_EQ(traza.size(), 600u);
    int llegadas = 0;
    bool enPrimero = false;
    for (const auto& l : traza) {
        const float x = std::stof(l[3]), y = std::stof(l[4]);
        const bool primero = std::hypot(x - 100, y - 140) < 5, segundo = std::hypot(x - 120, y - 160) < 5;
        if ((primero && !enPrimero) || (segundo && enPrimero)) llegadas++;
        if (primero || segundo) enPrimero = primero;
    }
    EXPECT_GE(llegadas, 4);
}

// Report words: COMPOR tick token mode task. Mission trace: tick EVENTO code.
// MUELLE's prisoners lie tied (task 10) and its wounded man lies dying (task 5) from the first tick.
// The liberation request (205) raises PRESO1's event on its tick; freed, PRESO1 walks to PRESO2,
// which it sees, and frees it (LIB2). The first-aid kit (111) heals HERIDO1 (task 6), raising his
// event, and he goes back to his own life (task 1).
TEST(ChusmaPuenteLinea, PresoLiberadoYHeridoCurado) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const ResultadoProceso r = EjecutaJuegoInvisible({"-Warp", "MUELLE", "-Pasos", "DATA/PRUEBAS/PRESOS.PAS", "-Ticks",
                                                      "300", "-Informe", "i.txt", "-TrazaMision", "m.txt"},
                                                     dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir / "i.txt");
    const auto tareas = [&](const char* token) {
        std::vector<std::pair<int, std::string>> t;
        for (const auto& l : LineasInforme(informe, "COMPOR", 2, token))
            if (l[3] == "3") t.emplace_back(std::stoi(l[1]), l[4]);
        return t;
    };
    using Tareas = std::vector<std::pair<int, std::string>>;
    const Tareas preso2 = tareas("PRESO2");
    ASSERT_GE(preso2.size(), 2u);
    EXPECT_EQ(preso2[1], (std::pair<int, std::string>{1, "10"}));
    const Tareas preso = tareas("PRESO1");
    ASSERT_GE(preso.size(), 2u);
    EXPECT_EQ(preso[1], (std::pair<int, std::string>{1, "10"}));
    const Tareas herido = tareas("HERIDO1");
    ASSERT_EQ(herido.size(), 4u);
    EXPECT_EQ(herido[1], (std::pair<int, std::string>{1, "5"}));
    EXPECT_EQ(herido[2], (std::pair<int, std::string>{150, "6"}));
    EXPECT_EQ(herido[3].second, "1");
    EXPECT_GT(herido[3].first, 150);

    const std::string mision = LeeFichero(dir / "m.txt");
    EXPECT_EQ(LineasInforme(mision, "", 2, "LIB1"), (Lineas{{"20", "EVENTO", "LIB1"}}));
    // Freed by PRESO1 once: each prisoner's event is raised once, PRESO2's after the walk.
    const Lineas lib2 = LineasInforme(mision, "", 2, "LIB2");
    ASSERT_EQ(lib2.size(), 1u) << mision;
    EXPECT_GT(std::stoi(lib2[0][0]), 40);
    // Both end free, out of the tied task.
    for (const Tareas* t : {&preso, &preso2}) EXPECT_NE(t->back().second, "10");
    EXPECT_EQ(LineasInforme(mision, "", 2, "CURA"), (Lineas{{"150", "EVENTO", "CURA"}}));
}

// Saved while CIVIL1 walks in the action mode: loading and saving gives the same bytes, and the
// loaded walk ends on the tick the unbroken run ends it, at the same point.
TEST(ChusmaPuenteLinea, GrabadoEnModoAccionSigueIgual) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const auto corre = [&](std::vector<std::string> args) {
        const ResultadoProceso r = EjecutaJuegoInvisible(args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
    };
    corre({"-Warp", "MUELLE", "-Ordenes", "DATA/PRUEBAS/CIVIL.ORD", "-Ticks", "100", "-Informe", "entero.txt"});
    corre({"-Warp", "MUELLE", "-Ordenes", "DATA/PRUEBAS/CIVIL.ORD", "-Ticks", "70", "-Informe", "antes.txt",
           "-GrabaPartida", "a.sav"});
    corre({"-CargaPartida", "a.sav", "-Ticks", "0", "-GrabaPartida", "b.sav"});
    corre({"-CargaPartida", "a.sav", "-Ordenes", "DATA/PRUEBAS/CIVIL.ORD", "-Ticks", "30", "-Informe", "despues.txt"});
    const std::string a = LeeFichero(dir / "a.sav");
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == LeeFichero(dir / "b.sav"));

    const Lineas antes = LineasInforme(LeeFichero(dir / "antes.txt"), "COMPOR", 2, "CIVIL1");
    ASSERT_FALSE(antes.empty());
    EXPECT_EQ(antes.back()[3], "4");
    EXPECT_EQ(antes.back()[4], "1");
    // The first change after tick 70 in the unbroken run is the one the loaded run makes.
    Lineas entero;
    for (const auto& l : LineasInforme(LeeFichero(dir / "entero.txt"), "COMPOR", 2, "CIVIL1"))
        if (std::stoi(l[1]) > 70) entero.push_back(l);
    const Lineas despues = LineasInforme(LeeFichero(dir / "despues.txt"), "COMPOR", 2, "CIVIL1");
    ASSERT_FALSE(entero.empty());
    EXPECT_EQ(despues, entero);
}

// Report words: COMPOR tick token state 0. Trace words: tick token scenario x y z ...
TEST(AnimalesPuenteLinea, PerroYTiburonRecorrenSusRondas) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const ResultadoProceso r = EjecutaJuegoInvisible(
        {"-Warp", "MUELLE", "-Ticks", "600", "-Informe", "i.txt", "-Traza", "t.txt"}, dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir / "i.txt");
    const std::string trazas = LeeFichero(dir / "t.txt");

    // Both keep their round (state 1) from the second tick on; the dog may first try for the
    // quay's dog food, out of its reach in the water.
    for (const char* token : {"PERRO1", "TIBURON1"}) {
        SCOPED_TRACE(token);
        const Lineas estados = LineasInforme(informe, "COMPOR", 2, token);
        ASSERT_FALSE(estados.empty());
        EXPECT_EQ(estados.back()[3], "1");
        EXPECT_LE(std::stoi(estados.back()[1]), 2);
    }

    // Each passes its round's points again and again to the end: the dog's four corners, the
    // shark's three points in the basin.
    struct Ronda {
        const char* token;
        std::vector<std::pair<float, float>> puntos;
        int veces;
    };
    for (const Ronda& ronda : {Ronda{"PERRO1", {{20, 75}, {140, 75}, {140, 95}, {20, 95}}, 4},
                               Ronda{"TIBURON1", {{40, 300}, {170, 285}, {160, 360}}, 2}}) {
        SCOPED_TRACE(ronda.token);
        const Lineas traza = LineasInforme(trazas, "", 1, ronda.token);
        ASSERT_EQ(traza.size(), 600u);
        std::vector<int> veces(ronda.puntos.size(), 0);
        int ultimo = -1, tickUltimo = 0;
        for (const auto& l : traza)
            for (size_t k = 0; k < ronda.puntos.size(); ++k)
                if (std::hypot(std::stof(l[3]) - ronda.puntos[k].first, std::stof(l[4]) - ronda.puntos[k].second) <
                        10.0f &&
                    ultimo != int(k)) {
                    veces[k]++;
                    ultimo = int(k);
                    tickUltimo = std::stoi(l[0]);
                }
        for (size_t k = 0; k < veces.size(); ++k) EXPECT_GE(veces[k], ronda.veces) << k;
        EXPECT_GT(tickUltimo, 450);
    }

    // The squad dog keeps near the commando, waiting, playing, sitting, coming closer: within the
    // reach of its play round him (75 + 275), the open sand round the walk's start included.
    const Lineas perro = LineasInforme(informe, "COMPOR", 2, "VAZIRI");
    EXPECT_GE(perro.size(), 3u);
    const Lineas traza = LineasInforme(trazas, "", 1, "VAZIRI");
    ASSERT_EQ(traza.size(), 600u);
    for (const auto& l : traza) EXPECT_LT(std::hypot(std::stof(l[3]) - 650, std::stof(l[4]) - 150), 350.0f) << l[0];
}

// Report words: COMPOR tick token state 0. Trace words: tick token scenario x y z ...
TEST(AnimalesFortinLinea, AnimalesDelPuertoEmpiezanSusVidas) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const ResultadoProceso r = EjecutaJuegoInvisible(
        {"-Warp", "DARSENA", "-Ticks", "600", "-Informe", "i.txt", "-Traza", "t.txt", "-TrazaMision", "m.txt"},
        dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir / "i.txt");

    // Each starts at once: the penguin stands (2), the walrus rests (2), the crocodile keeps its
    // round (1).
    struct Caso {
        const char* token;
        const char* estado;
    };
    for (const Caso& c : {Caso{"PINGUINO1", "2"}, Caso{"MORSA1", "2"}, Caso{"COCODRILO1", "1"}}) {
        SCOPED_TRACE(c.token);
        const Lineas estados = LineasInforme(informe, "COMPOR", 2, c.token);
        ASSERT_FALSE(estados.empty());
        EXPECT_EQ(estados[0][3], c.estado);
        EXPECT_LE(std::stoi(estados[0][1]), 2);
    }
    // The penguin takes flight (4) from what comes near, and calms down (5) after.
    bool huye = false, calma = false;
    for (const auto& l : LineasInforme(informe, "COMPOR", 2, "PINGUINO1")) {
        huye = huye || l[3] == "4";
        calma = calma || (huye && l[3] == "5");
    }
    EXPECT_TRUE(huye);
    EXPECT_TRUE(calma);

    // The crocodile swims both ends of its round and comes back.
    const Lineas traza = LineasInforme(LeeFichero(dir / "t.txt"), "", 1, "COCODRILO1");
    ASSERT_EQ(traza.size(), 600u);
    size_t este = traza.size(), vuelta = traza.size();
    for (size_t i = 0; i < traza.size(); ++i) {
        const float x = std::stof(traza[i][3]);
        EXPECT_NEAR(std::stof(traza[i][4]), 215.0f, 10.0f) << i;
        if (este == traza.size() && x > 140.0f) este = i;
        if (este < i && vuelta == traza.size() && x < 60.0f) vuelta = i;
    }
    EXPECT_LT(este, traza.size());
    EXPECT_LT(vuelta, traza.size());

    // The parrot flies (2) from the start, lands (6) on its perch, sits (1) and flies on, more
    // than once in 600 ticks; reaching the perch raises LORO.
    const Lineas pajaro = LineasInforme(informe, "COMPOR", 2, "PAJARO1");
    ASSERT_FALSE(pajaro.empty());
    EXPECT_EQ(pajaro[0][3], "2");
    EXPECT_LE(std::stoi(pajaro[0][1]), 2);
    std::string estados;
    for (const auto& l : pajaro) estados += l[3];
    EXPECT_NE(estados.find("2612"), std::string::npos) << estados;
    EXPECT_NE(estados.find("2612612"), std::string::npos) << estados;
    const Lineas loro = LineasInforme(LeeFichero(dir / "m.txt"), "", 2, "LORO");
    ASSERT_GE(loro.size(), 2u);
    for (const auto& l : pajaro)
        if (l[3] == "6") {
            EXPECT_LE(std::stoi(loro[0][0]), std::stoi(l[1]));
            break;
        }
    // The co-pilot rides in the lorry; a ghost at first, LORO woke him and he watches (1).
    const Lineas copiloto = LineasInforme(informe, "COPILOTO", 1, "COPILOTO1");
    ASSERT_EQ(copiloto.size(), 1u);
    EXPECT_EQ(copiloto[0][2], "1");
    EXPECT_EQ(copiloto[0][3], "CAMION2");
    const Lineas bicho = LineasInforme(informe, "BICHO", 1, "COPILOTO1");
    ASSERT_EQ(bicho.size(), 1u);
    EXPECT_EQ(bicho[0][9], "CAMION2");
}

// The radio approach of a person that stays crouched (it crouches, walks crouched and is sent to
// the radio without standing up) arrives like a standing one: the radio raises its event on the
// same tick.
TEST(ChusmaPuenteLinea, RadioAgachadoLlegaComoDePie) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const std::string comun = "5 CIVIL1 20 0 PUERTO1 160 160 0\n40 CIVIL1 25 0\n60 CIVIL1 20 0 PUERTO1 130 190 0\n";
    ASSERT_TRUE(EscribeFichero(dir / "DATA/PRUEBAS/AGACHADO.ORD", comun + "130 CIVIL1 221 0 RADIO1\n"));
    ASSERT_TRUE(EscribeFichero(dir / "DATA/PRUEBAS/DEPIE.ORD", comun + "110 CIVIL1 25 0\n130 CIVIL1 221 0 RADIO1\n"));
    const auto evento = [&](const std::string& ordenes) {
        const ResultadoProceso p = EjecutaJuegoInvisible({"-Warp", "MUELLE", "-Ordenes", "DATA/PRUEBAS/" + ordenes,
                                                          "-Traza", "t.txt", "-TrazaMision", "m.txt", "-Ticks", "200"},
                                                         dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(p.codigo, 0) << p.salida;
        const Lineas radio = LineasInforme(LeeFichero(dir / "m.txt"), "", 2, "RADI");
        return radio.empty() ? -1 : std::stoi(radio[0][0]);
    };
    const int agachado = evento("AGACHADO.ORD");
    // Still crouched when the order comes.
    const Lineas traza = LineasInforme(LeeFichero(dir / "t.txt"), "", 1, "CIVIL1");
    ASSERT_GT(traza.size(), 130u);
    EXPECT_TRUE(std::stoul(traza[130][7], nullptr, 16) & 0x80u) << traza[130][7];
    const int dePie = evento("DEPIE.ORD");
    EXPECT_GT(agachado, 130);
    EXPECT_EQ(agachado, dePie);
}
