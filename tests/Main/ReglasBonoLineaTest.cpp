// The bonus mission's rule set headless: every rule condition and operation the harbour does not use
// fires its rule in one run; and a game loaded on the way counts in the won mission's statistics.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

class ReglasBonoLinea : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PreparaJuego(dir, entorno)); }
    std::string Corre(std::vector<std::string> args) {
        args.insert(args.end(), {"-TrazaMision", "m.txt"});
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        return LeeFichero(dir / "m.txt");
    }
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
};

TEST_F(ReglasBonoLinea, CadaCondicionYOperacionDisparaSuRegla) {
    ASSERT_TRUE(EscribeFichero(dir / "p.txt", "1 IR COMANDO 230 430 0 PUERTO1\n5 EVENTO LE01\n6 EVENTO LE02\n"
                                              "10 EVENTO NA10\n12 EVENTO VA12\n14 EVENTO LV13\n20 MATA SOLDADO1\n"
                                              "25 MATA SOLDADO2\n30 EVENTO O001\n40 EVENTO O002\n50 EVENTO O003\n"
                                              "60 EVENTO O004\n70 EVENTO O005\n80 EVENTO O006\n90 EVENTO O007\n"
                                              "100 EVENTO O008\n"));
    const std::string m = Corre({"-Invisible", "-Warp", "PUERTO_B", "-Pasos", "p.txt", "-Ticks", "400"});
    std::vector<std::string> reglas;
    for (const std::string& e : EventosTraza(m))
        if (e.find(" C0") != std::string::npos || e.find(" P0") != std::string::npos) reglas.push_back(e);
    // Each once, when its condition first holds or its event comes; SOLDADO1, killed at 20, is dead
    // once his 14-tick fall has played.
    const std::vector<std::string> esperadas = {"0 C009",   "6 C006",   "10 C010", "12 C012", "14 C013",  "20 C002",
                                                "25 C011",  "30 P001",  "34 C001", "40 P002", "50 P003",  "60 P004",
                                                "61 C008",  "70 P005",  "80 P006", "90 P007", "100 P008", "224 C003",
                                                "224 C005", "224 C007", "225 C004"};
    EXPECT_EQ(reglas, esperadas) << m;
}

TEST_F(ReglasBonoLinea, UnaCargaRapidaCuentaEnLasEstadisticasDelFinal) {
    ASSERT_TRUE(EscribeFichero(dir / "p.txt", "1 IR COMANDO 230 430 0 PUERTO1\n"));
    ASSERT_TRUE(EscribeFichero(dir / "e.txt", "TICK 50\nACCION QUICK_SAVE 1\nACCION QUICK_SAVE 0\n"
                                              "TICK 60\nACCION QUICK_LOAD 1\nACCION QUICK_LOAD 0\n"));
    const std::string m = Corre({"-Warp", "PUERTO", "-Pasos", "p.txt", "-Entrada", "e.txt", "-Ticks", "3000"});
    EXPECT_NE(m.find("225 FIN 2 "), std::string::npos) << m;
    EXPECT_NE(m.find("ESTADISTICAS TIEMPO 00:00:09 TICKS 226 CARGAS 1 VECES_VISTO "), std::string::npos) << m;
}

} // namespace
