// The training ground's moves, as the program runs them headless from an orders file: COMANDO
// parachutes onto the quay (RARUVU, whose list has no parachute jump, is refused the same order)
// and climbs a pole and slides down it; a game saved halfway loads and runs on to the same end
// bytes.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// The orders run straight to the end and saved there, and saved at "mitad", loaded and run on to
// the end: both saves hold the same bytes.
void MismoFinTrasCargar(const DirTemporal& dir, const std::map<std::string, std::string>& entorno, int mitad, int fin) {
    const ResultadoProceso a = EjecutaProceso(KSTV_BINARIO,
                                              {"-Invisible", "-Warp", "ENTRENO", "-Ordenes", "p.ord", "-Ticks",
                                               std::to_string(fin), "-GrabaPartida", "a.sav"},
                                              dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(a.codigo, 0) << a.salida;
    const ResultadoProceso m = EjecutaProceso(KSTV_BINARIO,
                                              {"-Invisible", "-Warp", "ENTRENO", "-Ordenes", "p.ord", "-Ticks",
                                               std::to_string(mitad), "-GrabaPartida", "m.sav"},
                                              dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(m.codigo, 0) << m.salida;
    const ResultadoProceso b = EjecutaProceso(KSTV_BINARIO,
                                              {"-Invisible", "-CargaPartida", "m.sav", "-Ordenes", "p.ord", "-Ticks",
                                               std::to_string(fin - mitad), "-GrabaPartida", "b.sav"},
                                              dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(b.codigo, 0) << b.salida;
    const std::string bytes = LeeFichero(dir / "a.sav");
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == LeeFichero(dir / "b.sav")) << "the reloaded run ends on other bytes";
}

// The trace's lines of one character over a run of the orders, each checked for its 15 words:
// tick token scenario x y z pedstate flags life held action w11 w13 w20 w76.
std::vector<std::vector<std::string>> Traza(const DirTemporal& dir, const std::map<std::string, std::string>& entorno,
                                            int ticks, const std::string& token) {
    const ResultadoProceso r = EjecutaProceso(
        KSTV_BINARIO,
        {"-Invisible", "-Warp", "ENTRENO", "-Ordenes", "p.ord", "-Ticks", std::to_string(ticks), "-Traza", "t.txt"},
        dir.Ruta(), entorno, 0, 15, 300);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    auto traza = LineasTraza(LeeFichero(dir / "t.txt"), token);
    for (const auto& l : traza) EXPECT_EQ(l.size(), 15u);
    return traza;
}

} // namespace

// Down from 500 above the point with the jump's action (90) on, 5.5 a tick, to land and stand.
TEST(EntrenoLinea, ElComandoCaeEnParacaidasYRaruvuNoPuede) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "p.ord", "5 COMANDO 313 0 PUERTO1 600 300 0\n5 RARUVU 313 0 PUERTO1 700 300 0\n"));
    const auto traza = Traza(dir, entorno, 120, "COMANDO");
    ASSERT_EQ(traza.size(), 120u);
    size_t aterriza = traza.size();
    for (size_t i = 5; i < traza.size(); ++i) {
        if (traza[i][6] != "177") {
            aterriza = i;
            break;
        }
        EXPECT_EQ(traza[i][3] + " " + traza[i][4], "600.00 300.00");
        EXPECT_EQ(traza[i][10], "90");
        if (i > 5) {
            EXPECT_LT(std::stof(traza[i][5]), std::stof(traza[i - 1][5])) << traza[i][0];
        }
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
    MismoFinTrasCargar(dir, entorno, 40, 120);
}

// Onto the pole, up it to 70 above the quay, held there, and down again to stand beside it.
TEST(EntrenoLinea, ElComandoSubeAlPosteYSeDejaCaer) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "p.ord", "5 COMANDO 105 0 POSTE1\n80 COMANDO 114 0\n140 COMANDO 115 0\n"));
    const auto traza = Traza(dir, entorno, 200, "COMANDO");
    ASSERT_EQ(traza.size(), 200u);
    // The pedestrian states passed, in order, and the highest point reached.
    std::vector<std::string> estados;
    float cima = 0;
    for (const auto& l : traza) {
        if (estados.empty() || estados.back() != l[6]) estados.push_back(l[6]);
        cima = std::max(cima, std::stof(l[5]));
    }
    const std::vector<std::string> esperados = {"0", "36", "38", "80", "81", "84", "85", "84", "83", "0"};
    EXPECT_EQ(estados, esperados);
    EXPECT_FLOAT_EQ(cima, 70.0f);
    EXPECT_EQ(traza[130][10], "61");
    const auto& fin = traza.back();
    EXPECT_EQ(fin[3] + " " + fin[4] + " " + fin[5], "682.00 300.00 0.00");
    EXPECT_EQ(fin[10], "0");
    MismoFinTrasCargar(dir, entorno, 100, 200);
}
