// The commando climbs the quay's ladder up onto the step, as the program runs the demo headless
// from an orders file.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// Trace words: tick token scenario x y z pedstate flags life held action w11 w13 w20 w76.
// Set down west of the ladder's foot, he walks to it with the ladder action on (13), mounts, rises
// on the ladder (pedestrian state 53) and gets off at the top onto the step, 40 up, the action over.
TEST(EscalaLinea, ElComandoSubePorLaEscalaDelMuelleAlEscalon) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "p.txt", "1 TELEPORTA COMANDO 150 100 0 PUERTO1\n"));
    ASSERT_TRUE(EscribeFichero(dir / "o.txt", "3 COMANDO 63 0 ESCALA_MUELLE\n"));
    const ResultadoProceso r = EjecutaProceso(
        KSTV_BINARIO, {"-Warp", "PUERTO", "-Ordenes", "o.txt", "-Pasos", "p.txt", "-Traza", "t.txt", "-Ticks", "150"},
        dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const auto traza = LineasTraza(LeeFichero(dir / "t.txt"), "COMANDO");
    ASSERT_EQ(traza.size(), 150u);
    for (const auto& l : traza) ASSERT_EQ(l.size(), 15u);
    EXPECT_EQ(traza[4][10], "13");

    // On the ladder the height only grows, from the quay to the step.
    size_t primero = traza.size(), ultimo = 0;
    for (size_t i = 0; i < traza.size(); ++i)
        if (traza[i][6] == "53") {
            if (primero == traza.size()) primero = i;
            ultimo = i;
        }
    ASSERT_LT(primero, traza.size()) << "never climbed";
    for (size_t i = primero + 1; i <= ultimo; ++i)
        EXPECT_GE(std::stof(traza[i][5]), std::stof(traza[i - 1][5])) << traza[i][0];
    EXPECT_LT(std::stof(traza[primero][5]), 10.0f);
    EXPECT_GT(std::stof(traza[ultimo][5]), 30.0f);
    // Off at the top: standing on the step east of the ladder, the action over.
    const auto& fin = traza.back();
    EXPECT_EQ(fin[2], "PUERTO1");
    EXPECT_FLOAT_EQ(std::stof(fin[5]), 40.0f);
    EXPECT_GT(std::stof(fin[3]), 200.0f);
    EXPECT_EQ(fin[6], "0");
    EXPECT_EQ(fin[10], "0");
}
