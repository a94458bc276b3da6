// The demo's yard guard group GUARDIA run from the command line: its program launches the round,
// waits 200 ticks and raises GRDA, in one run and across a saved game.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The ticks of the trace's "T EVENTO GRDA" lines.
std::vector<int64_t> TicksGrda(const std::string& traza) {
    std::vector<int64_t> r;
    std::istringstream in(traza);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        int64_t tick = -1;
        std::string que, codigo, resto;
        if (w >> tick >> que >> codigo && que == "EVENTO" && codigo == "GRDA" && !(w >> resto)) r.push_back(tick);
    }
    return r;
}

} // namespace

// The event comes once, at tick 201, whether the run goes straight on or is saved at tick 150 and
// loaded: the group's wait is restored with the game.
TEST(GuardiaPatioLinea, ElProgramaDelGrupoEsperaYLanzaSuEventoTambienTrasCargar) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Ticks", "300", "-TrazaMision", "a.txt"},
                                        dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    EXPECT_EQ(r.salida.find("GUARDIA"), std::string::npos) << "the group does not fail: " << r.salida;
    EXPECT_EQ(TicksGrda(LeeFichero(dir / "a.txt")), std::vector<int64_t>{201});

    r = EjecutaProceso(KSTV_BINARIO,
                       {"-Warp", "PUERTO", "-Ticks", "150", "-TrazaMision", "b.txt", "-GrabaPartida", "m.sav"},
                       dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    EXPECT_TRUE(TicksGrda(LeeFichero(dir / "b.txt")).empty()) << "still waiting at tick 150";
    r = EjecutaProceso(KSTV_BINARIO, {"-CargaPartida", "m.sav", "-Ticks", "150", "-TrazaMision", "c.txt"}, dir.Ruta(),
                       entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    EXPECT_EQ(TicksGrda(LeeFichero(dir / "c.txt")), std::vector<int64_t>{201});
}
