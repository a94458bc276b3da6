// Polygon closings and saved games in the demo: the ramp gate bars the floor under it from the
// mission's first tick, and the office door shut on the commando moves him off its polygon and
// closes in the same tick, so no closing waits at the end of a tick. A game saved after either,
// loaded and run on, saves what the same game run straight on does.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

namespace {

// The count of closings still waiting in a save's "APLZ" part; -1 without one.
int32_t CierresQueEsperan(const std::string& partida) {
    const size_t i = partida.rfind("APLZ");
    if (i == std::string::npos || i + 12 > partida.size()) return -1;
    int32_t n = 0;
    std::memcpy(&n, partida.data() + i + 8, 4);
    return n;
}

TEST(PortonLinea, GrabadaCargadaYSeguidaGrabaComoLaCorridaSeguida) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    // The first run keeps the mission's camera in the settings; the compared runs come after it.
    ResultadoProceso r =
        EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Ticks", "1"}, dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const struct {
        const char* caso;
        const char* pasos;
        int grabada, total, esperan;
    } casos[] = {
        {"the gate's closing taken", "", 10, 20, 0},
        {"the office door shut on the commando",
         "5 MENSAJE PS_OFICINA 142\n20 TELEPORTA COMANDO 75 125 0 PUERTO2\n22 MENSAJE PS_OFICINA 143\n"
         "45 TELEPORTA COMANDO 75 60 0 PUERTO2\n",
         40, 60, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(EscribeFichero(dir / "p.txt", c.pasos));
        r = EjecutaProceso(
            KSTV_BINARIO,
            {"-Warp", "PUERTO", "-Pasos", "p.txt", "-Ticks", std::to_string(c.total), "-GrabaPartida", "s.sav"},
            dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        r = EjecutaProceso(
            KSTV_BINARIO,
            {"-Warp", "PUERTO", "-Pasos", "p.txt", "-Ticks", std::to_string(c.grabada), "-GrabaPartida", "a.sav"},
            dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        r = EjecutaProceso(KSTV_BINARIO,
                           {"-CargaPartida", "a.sav", "-Pasos", "p.txt", "-Ticks", std::to_string(c.total - c.grabada),
                            "-GrabaPartida", "b.sav"},
                           dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        EXPECT_EQ(CierresQueEsperan(LeeFichero(dir / "a.sav")), c.esperan);
        const std::string s = LeeFichero(dir / "s.sav"), b = LeeFichero(dir / "b.sav");
        ASSERT_NE(s.find("PC_PORTON"), std::string::npos);
        EXPECT_EQ(CierresQueEsperan(s), 0);
        EXPECT_EQ(b.size(), s.size());
        EXPECT_TRUE(b == s) << "the loaded run saves otherwise than the straight one";
    }
}

} // namespace
