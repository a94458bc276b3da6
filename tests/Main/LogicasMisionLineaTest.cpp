// Missions on the harbour's map under a mission logic of their own, headless: NOCTURNA's two events
// that bar each other, ALMU's ending event and SUBMARINO's sailors and departure.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The trace's events and endings, "TICK EVENTO CODE" and "TICK FIN KIND", in their order, and the
// closing line of the flag FL_CHUSMA_MUERTOS.
std::vector<std::string> EventosLogica(const std::string& traza) {
    std::vector<std::string> r;
    std::istringstream in(traza);
    for (std::string l; std::getline(in, l);) {
        std::istringstream p(l);
        std::string tick, que, codigo;
        if (p >> tick >> que >> codigo && (que == "EVENTO" || que == "FIN" || que == "FL_CHUSMA_MUERTOS"))
            r.push_back(tick + " " + que + " " + codigo);
    }
    return r;
}

class LogicasMisionLinea : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PreparaJuego(dir, entorno)); }
    std::string Corre(const char* mision, const std::string& pasos, int ticks) {
        EXPECT_TRUE(EscribeFichero(dir / "p.txt", pasos));
        const std::vector<std::string> args = {
            "-Invisible", "-Warp", mision, "-Pasos", "p.txt", "-Ticks", std::to_string(ticks), "-TrazaMision", "m.txt"};
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        return LeeFichero(dir / "m.txt");
    }
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
};

TEST_F(LogicasMisionLinea, CadaLogicaHaceLoSuyo) {
    struct Caso {
        const char* mision;
        const char* pasos;
        int ticks;
        std::vector<std::string> esperados;
    };
    const Caso casos[] = {
        // The first of RALA and RANA bars the other for the rest of the mission; itself goes again.
        {"NOCTURNA",
         "10 EVENTO RANA\n20 EVENTO RALA\n30 EVENTO RANA\n",
         40,
         {"0 EVENTO BRFN", "10 EVENTO RANA", "30 EVENTO RANA"}},
        {"NOCTURNA",
         "10 EVENTO RALA\n20 EVENTO RANA\n30 EVENTO RALA\n",
         40,
         {"0 EVENTO BRFN", "10 EVENTO RALA", "30 EVENTO RALA"}},
        // ALMU ends the mission, lost, after the ending's 100-tick delay: the guard group's GRDA at
        // 201 never comes.
        {"ALMU", "10 EVENTO ALMU\n", 300, {"0 EVENTO BRFN", "10 EVENTO ALMU", "109 FIN 0"}},
        {"ALMU", "", 300, {"0 EVENTO BRFN", "201 EVENTO GRDA"}},
        // A sailor's death (SOLDADO1, of the list MARINEROS) sets FL_CHUSMA_MUERTOS, another's does
        // not; SUAC sends the submarine off and launches ABSU.
        {"SUBMARINO",
         "10 MATA SOLDADO3\n20 MATA SOLDADO1\n30 EVENTO SUAC\n",
         40,
         {"0 EVENTO BRFN", "30 EVENTO SUAC", "30 EVENTO ABSU", "FLAG FL_CHUSMA_MUERTOS 1"}},
        {"SUBMARINO", "10 MATA SOLDADO3\n", 40, {"0 EVENTO BRFN", "FLAG FL_CHUSMA_MUERTOS 0"}},
    };
    for (const Caso& c : casos) {
        const std::string m = Corre(c.mision, c.pasos, c.ticks);
        EXPECT_EQ(EventosLogica(m), c.esperados) << c.mision << " " << c.pasos << m;
    }
}

} // namespace
