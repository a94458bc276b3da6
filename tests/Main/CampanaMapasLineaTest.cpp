// The campaign's missions on maps of their own, headless: each demo order file wins its mission
// unseen (FIN state 2, never seen), a game saved half way loads and runs on to the same end, the
// squad left standing at its start is not found in 1500 ticks (and the panel has each map's mini
// map), and waiting by the bridge's south
// foot for the guard's way back loses PUENTE.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Lineas = std::vector<std::vector<std::string>>;

const char* const kMisiones[] = {"PUENTE", "FORTIN", "NIEVE"};

// The ESTADISTICAS line's count after VECES_VISTO in a -TrazaMision file; -1 without one.
int VecesVisto(const std::string& traza) {
    const size_t i = traza.find("VECES_VISTO ");
    return i == std::string::npos ? -1 : std::stoi(traza.substr(i + 12));
}

// The game as a player runs it: the guards see the squad (no "-Invisible").
ResultadoProceso Juega(const std::vector<std::string>& args, const DirTemporal& dir,
                       const std::map<std::string, std::string>& entorno) {
    return EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
}

} // namespace

// Report words: FIN tick state; BICHO token scenario x y z ...
TEST(CampanaMapasLinea, CadaMisionSeGanaSinSerVistoEnSuMapa) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    for (const std::string m : kMisiones) {
        SCOPED_TRACE(m);
        const std::string ordenes = "DATA/PRUEBAS/" + m + ".ORD";
        const ResultadoProceso r = Juega(
            {"-Warp", m, "-Ordenes", ordenes, "-Ticks", "1500", "-Informe", m + ".txt", "-TrazaMision", m + "_m.txt"},
            dir, entorno);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const std::string informe = LeeFichero(dir / (m + ".txt"));
        const Lineas fin = LineasInforme(informe, "FIN", 0, "FIN");
        ASSERT_EQ(fin.size(), 1u) << "the mission did not end";
        EXPECT_EQ(fin[0][2], "2") << "not won";
        // The commando stands on the mission's own scenario, not the harbour's.
        const Lineas comando = LineasInforme(informe, "BICHO", 1, "COMANDO");
        ASSERT_EQ(comando.size(), 1u);
        EXPECT_EQ(comando[0][2], m + "1");
        const std::string traza = LeeFichero(dir / (m + "_m.txt"));
        EXPECT_EQ(VecesVisto(traza), 0) << "seen on the way";
        // The one scenario, where the squad started, counts as visited on the end screen.
        EXPECT_NE(traza.find(" ESCENARIOS 1/1"), std::string::npos) << traza;

        // Saved half way, the game loads and plays on to the same end.
        ASSERT_EQ(
            Juega({"-Warp", m, "-Ordenes", ordenes, "-Ticks", "260", "-GrabaPartida", "a.sav"}, dir, entorno).codigo,
            0);
        const ResultadoProceso c =
            Juega({"-CargaPartida", "a.sav", "-Ordenes", ordenes, "-Ticks", "1500", "-Informe", "c.txt"}, dir, entorno);
        ASSERT_EQ(c.codigo, 0) << c.salida;
        const Lineas finCargada = LineasInforme(LeeFichero(dir / "c.txt"), "FIN", 0, "FIN");
        ASSERT_EQ(finCargada.size(), 1u) << "the loaded game did not end";
        // The straight run's frames count from its briefing; the loaded game's from its play.
        const Lineas juego = LineasInforme(informe, "ESTADO", 2, "EstadoJuego");
        ASSERT_FALSE(juego.empty());
        EXPECT_EQ(std::stoi(finCargada[0][1]) + 260, std::stoi(fin[0][1]) - std::stoi(juego[0][1]));
        EXPECT_EQ(finCargada[0][2], "2");
    }
}

TEST(CampanaMapasLinea, NadieVeAlGrupoQuietoEnSuSalida) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    for (const std::string m : kMisiones) {
        SCOPED_TRACE(m);
        const ResultadoProceso r =
            Juega({"-Warp", m, "-Ticks", "1500", "-Informe", "i.txt", "-TrazaMision", "t.txt"}, dir, entorno);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        // The map has its mini map: the panel makes its control.
        EXPECT_EQ(r.salida.find("LIBRETA"), std::string::npos) << r.salida;
        const std::string informe = LeeFichero(dir / "i.txt");
        EXPECT_EQ(LineasInforme(informe, "TICK", 0, "TICK"), Lineas({{"TICK", "1500"}})) << "the run ended early";
        EXPECT_TRUE(LineasInforme(informe, "FIN", 0, "FIN").empty());
        EXPECT_EQ(VecesVisto(LeeFichero(dir / "t.txt")), 0);
        // The guard stands on the mission's own scenario.
        const Lineas soldado = LineasInforme(informe, "BICHO", 1, "SOLDADO1");
        ASSERT_EQ(soldado.size(), 1u);
        EXPECT_EQ(soldado[0][2], m + "1");
    }
}

TEST(CampanaMapasLinea, EsperarJuntoAlPuentePierdePuente) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(
        EscribeFichero(dir / "pierde.ord", "1 COMANDO 20 0 PUENTE1 880 240 0\n60 COMANDO 20 0 PUENTE1 880 440 0\n"));
    const ResultadoProceso r = Juega(
        {"-Warp", "PUENTE", "-Ordenes", "pierde.ord", "-Ticks", "1500", "-Informe", "i.txt", "-TrazaMision", "t.txt"},
        dir, entorno);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const Lineas fin = LineasInforme(LeeFichero(dir / "i.txt"), "FIN", 0, "FIN");
    ASSERT_EQ(fin.size(), 1u);
    EXPECT_EQ(fin[0][2], "0") << "not lost";
    const std::string traza = LeeFichero(dir / "t.txt");
    EXPECT_NE(traza.find(" VE SOLDADO1 COMANDO"), std::string::npos);
    EXPECT_NE(traza.find(" DISPARO SOLDADO1 COMANDO"), std::string::npos);
}
