// The soldier of PUESTO whose post is a node of the position bank, seen (no -Invisible), as the
// program runs him headless: taken up at once at his first tick, called away and walking back to it.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

ResultadoProceso JuegaPuesto(const DirTemporal& dir, const std::map<std::string, std::string>& entorno,
                             std::vector<std::string> argumentos) {
    return EjecutaProceso(KSTV_BINARIO, argumentos, dir.Ruta(), entorno, 0, 15, 300);
}

// The x and y of his -Traza line at a tick; empty when there is none.
std::string PosicionPuesto(const std::vector<std::vector<std::string>>& lineas, const std::string& tick) {
    for (const auto& l : lineas)
        if (l.size() > 4 && l[0] == tick) return l[3] + " " + l[4];
    return {};
}

} // namespace

// He starts 50 east of the node facing west and is set on it (400 470) at once; called to run east
// (message 160, mode 14) he stops short and, back in his routine, walks back to the node and turns to
// its heading, east. The run saved on the way back loads to the same end bytes.
TEST(PuestoSoldadoLinea, ElCentinelaTomaSuPuestoYVuelveAEl) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "p.txt", "20 MENSAJEPOS CENTINELA_CUARTEL 160 600 470 0 PUERTO1\n"));
    const ResultadoProceso r = JuegaPuesto(dir, entorno,
                                           {"-Warp", "PUESTO", "-Pasos", "p.txt", "-Ticks", "200", "-Traza", "tr.txt",
                                            "-TrazaMision", "t.txt", "-Informe", "i.txt", "-GrabaPartida", "a.sav"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const auto lineas = LineasTraza(LeeFichero(dir / "tr.txt"), "CENTINELA_CUARTEL");
    EXPECT_EQ(PosicionPuesto(lineas, "1"), "400.00 470.00");
    EXPECT_EQ(PosicionPuesto(lineas, "44"), "526.50 470.00");
    EXPECT_EQ(PosicionPuesto(lineas, "110"), "400.00 470.00");
    EXPECT_EQ(PosicionPuesto(lineas, "199"), "400.00 470.00");
    const std::string t = LeeFichero(dir / "t.txt");
    for (const char* l : {"\n1 SOLDADO CENTINELA_CUARTEL 8 0 0 0 0\n", "\n21 SOLDADO CENTINELA_CUARTEL 14 0 0 0 0\n",
                          "\n44 SOLDADO CENTINELA_CUARTEL 8 0 0 0 0\n"})
        EXPECT_NE(("\n" + t).find(l), std::string::npos) << l;
    // At the end he faces the node's heading (0), not the one he started with (180).
    const auto fin = LineasInforme(LeeFichero(dir / "i.txt"), "BICHO", 1, "CENTINELA_CUARTEL");
    ASSERT_EQ(fin.size(), 1u);
    ASSERT_GT(fin[0].size(), 6u);
    EXPECT_EQ(fin[0][6], "0");

    ASSERT_EQ(
        JuegaPuesto(dir, entorno, {"-Warp", "PUESTO", "-Pasos", "p.txt", "-Ticks", "60", "-GrabaPartida", "m.sav"})
            .codigo,
        0);
    ASSERT_EQ(JuegaPuesto(dir, entorno,
                          {"-CargaPartida", "m.sav", "-Pasos", "p.txt", "-Ticks", "140", "-GrabaPartida", "b.sav"})
                  .codigo,
              0);
    const std::string bytes = LeeFichero(dir / "a.sav");
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == LeeFichero(dir / "b.sav")) << "the reloaded run ends on other bytes";
}
