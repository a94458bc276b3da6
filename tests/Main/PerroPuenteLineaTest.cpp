// The quay mission's runs headless: the guard dog finds the commando on its round (PERRO.PAS), sees him,
// chases him and bites him, and his life falls; the shot file (DISPARO.ORD) reaches the commando,
// who shoots SOLDADO1 dead where CIVIL1 sees the body and escapes across the bridge.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using LineasPerroPuente = std::vector<std::vector<std::string>>;

} // namespace

// Report words: COMPOR tick token state 0. Trace words: tick token scenario x y z pedstate flags
// life ...
TEST(PerroPuenteLinea, VeAlComandoLoPersigueYLoMuerde) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO,
                                              {"-Warp", "MUELLE", "-Pasos", "DATA/PRUEBAS/PERRO.PAS", "-Ticks", "600",
                                               "-Informe", "i.txt", "-Traza", "t.txt"},
                                              dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;

    // The dog's states in order: its round (1) before the commando comes, then the chase (2) and the
    // bite (5).
    const LineasPerroPuente estados = LineasInforme(LeeFichero(dir / "i.txt"), "COMPOR", 2, "PERRO1");
    ASSERT_FALSE(estados.empty());
    std::vector<std::string> orden;
    for (const auto& e : estados) orden.push_back(e[3]);
    const auto primero = [&](const std::string& estado) {
        return std::find(orden.begin(), orden.end(), estado) - orden.begin();
    };
    ASSERT_LT(size_t(primero("1")), orden.size());
    EXPECT_LE(std::stoi(estados[size_t(primero("1"))][1]), 2);
    ASSERT_LT(size_t(primero("2")), orden.size()) << "never chased";
    ASSERT_LT(size_t(primero("5")), orden.size()) << "never bit";
    EXPECT_LT(primero("1"), primero("2"));
    EXPECT_LT(primero("2"), primero("5"));
    EXPECT_GE(std::stoi(estados[size_t(primero("2"))][1]), 20) << "chased before the commando came";

    // The commando's life falls under the bites (the mission may end with him before the last tick).
    const LineasPerroPuente comando = LineasTraza(LeeFichero(dir / "t.txt"), "COMANDO");
    ASSERT_GT(comando.size(), size_t(primero("5")));
    EXPECT_LT(std::stoi(comando.back()[8]), std::stoi(comando.front()[8]));
}

// Report words: ORDEN tick token type; COMPOR tick token mode task. Trace words: tick token scenario
// x y z pedstate flags life. The orders reach COMANDO on their ticks: the pistol taken, his place on
// the quay, three shots at SOLDADO1. SOLDADO1 dies; CIVIL1, walking its group's script until then
// (mode 2), escapes (mode 3, task 11) only after that, runs across the bridge and leaves the map at
// the escape point on the far bank, unhurt. Unseen, the commando lives on and the run plays all its
// ticks, so the civilian's end is the one it keeps.
TEST(PerroPuenteLinea, ElDisparoHaceHuirAlCivil) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const ResultadoProceso r =
        EjecutaJuegoInvisible({"-Warp", "MUELLE", "-Ordenes", "DATA/PRUEBAS/DISPARO.ORD", "-Ticks", "900", "-Informe",
                               "i.txt", "-Traza", "t.txt", "-Estado", "e.txt"},
                              dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir / "i.txt");
    EXPECT_EQ(LineasInforme(informe, "TICK", 0, "TICK"), LineasPerroPuente({{"TICK", "900"}})) << "the run ended early";
    EXPECT_EQ(informe.find("\nFIN "), std::string::npos) << "the mission ended";
    const LineasPerroPuente ordenes = LineasInforme(informe, "ORDEN", 2, "COMANDO");
    const LineasPerroPuente esperadas = {{"ORDEN", "2", "COMANDO", "44"},
                                         {"ORDEN", "70", "COMANDO", "26"},
                                         {"ORDEN", "80", "COMANDO", "5"},
                                         {"ORDEN", "95", "COMANDO", "5"},
                                         {"ORDEN", "110", "COMANDO", "5"}};
    EXPECT_EQ(ordenes, esperadas);

    const std::string traza = LeeFichero(dir / "t.txt");
    const LineasPerroPuente soldado = LineasTraza(traza, "SOLDADO1");
    const auto muerto = std::find_if(soldado.begin(), soldado.end(), [](const auto& l) { return l[8] == "0"; });
    ASSERT_NE(muerto, soldado.end()) << "SOLDADO1 never died";
    const int tickMuerte = std::stoi((*muerto)[0]);

    const LineasPerroPuente modos = LineasInforme(informe, "COMPOR", 2, "CIVIL1");
    const auto huida =
        std::find_if(modos.begin(), modos.end(), [](const auto& l) { return l[3] == "3" && l[4] == "11"; });
    ASSERT_NE(huida, modos.end()) << "CIVIL1 never escaped";
    EXPECT_GE(std::stoi((*huida)[1]), tickMuerte) << "escaped before the body lay there";
    // Its own life starts on the first tick, where its group hands it the script; the script mode
    // lasts until the escape's tick.
    for (auto l = modos.begin(); l != huida; ++l)
        EXPECT_TRUE(std::stoi((*l)[1]) <= 1 || (*l)[1] == (*huida)[1] || (*l)[3] == "2")
            << "no other mode before the escape: " << (*l)[1];
    EXPECT_EQ(huida + 1, modos.end()) << "the escape is its last task";

    // It runs north over the bridge and ends on the far bank (y 400 to 460), unhurt.
    const LineasPerroPuente civil = LineasTraza(traza, "CIVIL1");
    ASSERT_FALSE(civil.empty());
    const auto& fin = civil.back();
    EXPECT_GT(std::stof(fin[4]), 400.0f);
    EXPECT_LT(std::stof(fin[4]), 460.0f);
    EXPECT_EQ(fin[8], civil.front()[8]);
    bool enElPuente = false;
    for (const auto& l : civil) enElPuente = enElPuente || (std::stof(l[4]) > 250.0f && std::stof(l[4]) < 350.0f);
    EXPECT_TRUE(enElPuente) << "never crossed the bridge";

    // At the escape point it has left the map: no longer drawn. Estado words: BICHO token type
    // scenario x y z visible carrier info.
    const LineasPerroPuente estado = LineasInforme(LeeFichero(dir / "e.txt"), "BICHO", 1, "CIVIL1");
    ASSERT_EQ(estado.size(), 1u);
    EXPECT_EQ(estado[0][4], "40.000");
    EXPECT_EQ(estado[0][5], "440.000");
    EXPECT_EQ(estado[0][7], "0") << "still drawn";
}
