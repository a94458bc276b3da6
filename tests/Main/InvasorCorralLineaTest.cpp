// The invader of the pen beyond the barracks yard: his group sends him over the pen's invasion
// network; he cuts the barbed wire that bars it and walks on south of it, in the invasion mode.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

// Unseen, the squad is left alone and the run plays its 300 ticks (seen, the platform's patrol shoots
// the commando and the mission ends first).
TEST(InvasorCorralLinea, ElInvasorCortaLaAlambradaYSigueSuRed) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const ResultadoProceso r =
        EjecutaJuegoInvisible({"-Warp", "PUERTO", "-Ticks", "300", "-Informe", "i.txt", "-TrazaMision", "t.txt"},
                              dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir / "i.txt");
    const std::string traza = LeeFichero(dir / "t.txt");
    EXPECT_EQ(LineasInforme(informe, "TICK", 0, "TICK"), (std::vector<std::vector<std::string>>{{"TICK", "300"}}))
        << "the run ended early";

    // He walks the network in mode 5 from early on, and never leaves it.
    std::vector<int> modos;
    std::istringstream in(traza);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        long tick = 0;
        std::string clase, quien;
        int modo = 0;
        if (w >> tick >> clase >> quien >> modo && clase == "SOLDADO" && quien == "INVASOR1") modos.push_back(modo);
    }
    ASSERT_FALSE(modos.empty()) << traza;
    EXPECT_EQ(modos.back(), 5) << traza;

    // The wire's strip (y 460 to 480) stays shut to walkers until it is cut: he stands south of it.
    const auto bichos = LineasInforme(informe, "BICHO", 1, "INVASOR1");
    ASSERT_EQ(bichos.size(), 1u) << informe;
    const std::vector<std::string>& b = bichos[0];
    EXPECT_EQ(b[2], "PUERTO3");
    const double x = std::stod(b[3]), y = std::stod(b[4]);
    EXPECT_LT(y, 460.0) << informe;
    EXPECT_GE(y, 420.0) << informe;
    EXPECT_GE(x, 0.0);
    EXPECT_LE(x, 120.0);
    EXPECT_EQ(b[7], "100") << "unhurt";
}

// At tick 20 he kneels at the wire's cutting point, north of its strip, playing the cut.
TEST(InvasorCorralLinea, AlTicVeinteCortaEnElPuntoDeCorte) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Ticks", "20", "-Informe", "i.txt"},
                                              dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir / "i.txt");
    const auto bichos = LineasInforme(informe, "BICHO", 1, "INVASOR1");
    ASSERT_EQ(bichos.size(), 1u) << informe;
    EXPECT_NEAR(std::stod(bichos[0][3]), 30.0, 1.0) << informe;
    EXPECT_NEAR(std::stod(bichos[0][4]), 495.0, 1.0) << informe;
    // "SOLDADO token mode instruction phase animation": the walk's mode and an action animation.
    const auto soldado = LineasInforme(informe, "SOLDADO", 1, "INVASOR1");
    ASSERT_EQ(soldado.size(), 1u) << informe;
    EXPECT_EQ(soldado[0][2], "5");
    EXPECT_NE(soldado[0][5], "-1") << "the cut plays";
}
