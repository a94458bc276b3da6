// On the training ground COMANDO parachutes onto the quay, as the program runs it headless from an
// orders file; RARUVU, whose list has no parachute jump, is refused the same order; a game saved
// halfway down loads and runs on to the same end bytes.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// Trace words: tick token scenario x y z pedstate flags life held action w11 w13 w20 w76.
TEST(ParacaidasEntrenoLinea, ElComandoCaeEnParacaidasYUnaPartidaAMitadAcabaIgual) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "p.ord", "5 COMANDO 313 0 PUERTO1 600 300 0\n5 RARUVU 313 0 PUERTO1 700 300 0\n"));
    const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO,
                                              {"-Invisible", "-Warp", "ENTRENO", "-Ordenes", "p.ord", "-Ticks", "120",
                                               "-Traza", "t.txt", "-GrabaPartida", "a.sav"},
                                              dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const auto traza = LineasTraza(LeeFichero(dir / "t.txt"), "COMANDO");
    ASSERT_EQ(traza.size(), 120u);
    for (const auto& l : traza) ASSERT_EQ(l.size(), 15u);
    // Down from 500 above the point with the jump's action (90) on, the height only falling.
    size_t aterriza = traza.size();
    for (size_t i = 5; i < traza.size(); ++i) {
        if (traza[i][6] != "177") {
            aterriza = i;
            break;
        }
        EXPECT_EQ(traza[i][3] + " " + traza[i][4], "600.00 300.00");
        EXPECT_EQ(traza[i][10], "90");
        if (i > 5) EXPECT_LT(std::stof(traza[i][5]), std::stof(traza[i - 1][5])) << traza[i][0];
    }
    EXPECT_GT(std::stof(traza[5][5]), 450.0f);
    ASSERT_LT(aterriza, traza.size());
    EXPECT_EQ(traza[aterriza][6], "137");
    EXPECT_EQ(traza[aterriza][5], "0.00");
    const auto& fin = traza.back();
    EXPECT_EQ(fin[3] + " " + fin[4] + " " + fin[5], "600.00 300.00 0.00");
    EXPECT_EQ(fin[6], "0");
    EXPECT_EQ(fin[10], "0");
    // Refused: RARUVU never leaves his place nor starts an action.
    for (const auto& l : LineasTraza(LeeFichero(dir / "t.txt"), "RARUVU")) {
        EXPECT_EQ(l[3] + " " + l[4] + " " + l[5], "720.00 150.00 0.00") << l[0];
        EXPECT_EQ(l[10], "0") << l[0];
    }

    const ResultadoProceso m = EjecutaProceso(
        KSTV_BINARIO, {"-Invisible", "-Warp", "ENTRENO", "-Ordenes", "p.ord", "-Ticks", "40", "-GrabaPartida", "m.sav"},
        dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(m.codigo, 0) << m.salida;
    const ResultadoProceso b = EjecutaProceso(
        KSTV_BINARIO,
        {"-Invisible", "-CargaPartida", "m.sav", "-Ordenes", "p.ord", "-Ticks", "80", "-GrabaPartida", "b.sav"},
        dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(b.codigo, 0) << b.salida;
    const std::string a = LeeFichero(dir / "a.sav");
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == LeeFichero(dir / "b.sav")) << "the reloaded run ends on other bytes";
}
