// The torturer of TORTURA at his prisoner, seen (no -Invisible), as the program runs him headless:
// his group's script puts him to his work, and his two animations follow each other with their
// pauses. The run's mid-way save loads and runs on to the same end bytes.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

ResultadoProceso JuegaTortura(const DirTemporal& dir, const std::map<std::string, std::string>& entorno,
                              std::vector<std::string> argumentos) {
    return EjecutaProceso(KSTV_BINARIO, argumentos, dir.Ruta(), entorno, 0, 15, 300);
}

// The -Informe line "SOLDADO VERDUGO_CUARTEL mode instruction phase animation" after "ticks".
std::string EstadoVerdugo(const DirTemporal& dir, const std::map<std::string, std::string>& entorno, int ticks) {
    if (JuegaTortura(dir, entorno, {"-Warp", "TORTURA", "-Ticks", std::to_string(ticks), "-Informe", "j.txt"}).codigo !=
        0)
        return "failed";
    const auto l = LineasInforme(LeeFichero(dir / "j.txt"), "SOLDADO", 1, "VERDUGO_CUARTEL");
    if (l.size() != 1 || l[0].size() != 6) return "none";
    return l[0][2] + " " + l[0][3] + " " + l[0][5];
}

} // namespace

// From his first tick he is in the script mode (3) with the torturer's instruction (15); at the
// second he plays TORTURAR_1 (592) for its 20 frames and a random pause, to tick 66, then
// TORTURAR_2 (593); he says AL06 once, at 86, on the tick his countdown stands at 50.
TEST(TorturaLinea, ElVerdugoTorturaASuPresoPorTurnos) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const ResultadoProceso r = JuegaTortura(
        dir, entorno, {"-Warp", "TORTURA", "-Ticks", "300", "-TrazaMision", "t.txt", "-GrabaPartida", "a.sav"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string t = "\n" + LeeFichero(dir / "t.txt");
    EXPECT_NE(t.find("\n1 SOLDADO VERDUGO_CUARTEL 3 0 0 15 0\n"), std::string::npos);
    EXPECT_NE(t.find("\n86 VOZ VERDUGO_CUARTEL AL06\n"), std::string::npos);
    EXPECT_EQ(t.find("VOZ VERDUGO_CUARTEL", t.find("\n86 VOZ") + 5), std::string::npos) << "a second voice";
    EXPECT_EQ(t.find("SOLDADO VERDUGO_CUARTEL", t.find("\n1 SOLDADO VERDUGO_CUARTEL") + 5), std::string::npos)
        << "he left his work";
    struct Caso {
        int tick;
        const char* estado;
    };
    for (const Caso& c : {Caso{1, "3 15 -1"}, Caso{2, "3 15 592"}, Caso{66, "3 15 592"}, Caso{67, "3 15 593"}})
        EXPECT_EQ(EstadoVerdugo(dir, entorno, c.tick), c.estado) << c.tick;

    ASSERT_EQ(JuegaTortura(dir, entorno, {"-Warp", "TORTURA", "-Ticks", "120", "-GrabaPartida", "m.sav"}).codigo, 0);
    ASSERT_EQ(JuegaTortura(dir, entorno, {"-CargaPartida", "m.sav", "-Ticks", "180", "-GrabaPartida", "b.sav"}).codigo,
              0);
    const std::string bytes = LeeFichero(dir / "a.sav");
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == LeeFichero(dir / "b.sav")) << "the reloaded run ends on other bytes";
}
