// The demo's yard guard group GUARDIA run from the command line: its program launches the round,
// which SOLDADO2 walks, waits 200 ticks and raises GRDA, in one run and across a saved game.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The words of the report's line about SOLDADO2: BICHO token scenario x y z heading ...
std::vector<std::string> InformeSoldado2(const std::string& informe) {
    std::istringstream in(informe);
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("BICHO SOLDADO2 ", 0) != 0) continue;
        std::istringstream w(l);
        std::vector<std::string> p;
        for (std::string x; w >> x;) p.push_back(x);
        return p;
    }
    return {};
}

// SOLDADO2 stands at the round's end, on the yard's north side, facing west.
void ExpectFinDeRonda(const std::string& informe) {
    const std::vector<std::string> p = InformeSoldado2(informe);
    ASSERT_GE(p.size(), 7u) << informe;
    EXPECT_EQ(p[2], "PUERTO3");
    EXPECT_NEAR(std::stof(p[3]), 110.0f, 3.0f) << "walked west from x 170";
    EXPECT_NEAR(std::stof(p[4]), 340.0f, 3.0f);
    const uint32_t rumbo = uint32_t(std::stoul(p[6]));
    EXPECT_LT(std::min(rumbo - 0x80000000u, 0x80000000u - rumbo), 0x02000000u) << "faces west: " << rumbo;
}

} // namespace

// The event comes once, at tick 201, whether the run goes straight on or is saved at tick 150 and
// loaded: the group's wait and the soldier's script are restored with the game.
TEST(GuardiaPatioLinea, ElProgramaDelGrupoEsperaYLanzaSuEventoTambienTrasCargar) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ResultadoProceso r = EjecutaProceso(
        KSTV_BINARIO, {"-Warp", "PUERTO", "-Ticks", "300", "-TrazaMision", "a.txt", "-Informe", "ia.txt"}, dir.Ruta(),
        entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    EXPECT_EQ(r.salida.find("GUARDIA"), std::string::npos) << "the group does not fail: " << r.salida;
    EXPECT_EQ(TicksGrda(LeeFichero(dir / "a.txt")), std::vector<int64_t>{201});
    ExpectFinDeRonda(LeeFichero(dir / "ia.txt"));

    r = EjecutaProceso(KSTV_BINARIO,
                       {"-Warp", "PUERTO", "-Ticks", "150", "-TrazaMision", "b.txt", "-GrabaPartida", "m.sav"},
                       dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    EXPECT_TRUE(TicksGrda(LeeFichero(dir / "b.txt")).empty()) << "still waiting at tick 150";
    r = EjecutaProceso(KSTV_BINARIO,
                       {"-CargaPartida", "m.sav", "-Ticks", "150", "-TrazaMision", "c.txt", "-Informe", "ic.txt"},
                       dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    EXPECT_EQ(TicksGrda(LeeFichero(dir / "c.txt")), std::vector<int64_t>{201});
    ExpectFinDeRonda(LeeFichero(dir / "ic.txt"));
}
