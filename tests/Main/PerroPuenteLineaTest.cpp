// The bridge's runs headless: the guard dog finds the commando on its round (PERRO.PAS), sees him,
// chases him and bites him, and his life falls; the shot file (DISPARO.ORD) reaches the commando.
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
                                              {"-Warp", "PUENTE", "-Pasos", "DATA/PRUEBAS/PERRO.PAS", "-Ticks", "600",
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

// Report words: ORDEN tick token type. Both orders reach COMANDO on their ticks: the pistol taken,
// then the shot at SOLDADO1.
TEST(PerroPuenteLinea, LasOrdenesDelDisparoLleganAlComando) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const ResultadoProceso r = EjecutaProceso(
        KSTV_BINARIO, {"-Warp", "PUENTE", "-Ordenes", "DATA/PRUEBAS/DISPARO.ORD", "-Ticks", "900", "-Informe", "i.txt"},
        dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const LineasPerroPuente ordenes = LineasInforme(LeeFichero(dir / "i.txt"), "ORDEN", 2, "COMANDO");
    ASSERT_EQ(ordenes.size(), 2u);
    EXPECT_EQ(ordenes[0], (std::vector<std::string>{"ORDEN", "2", "COMANDO", "44"}));
    EXPECT_EQ(ordenes[1], (std::vector<std::string>{"ORDEN", "120", "COMANDO", "5"}));
}
