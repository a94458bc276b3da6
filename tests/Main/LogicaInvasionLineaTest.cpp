// The mission INVASION headless: under the invasion release's logic the event IINV moves the loose
// soldiers into the group INVASION_BICHOS_SUELTOS, whose program then takes SOLDADO1 off his round.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

class LogicaInvasionLinea : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PreparaJuego(dir, entorno)); }
    void Corre(std::vector<std::string> args) {
        args.insert(args.end(),
                    {"-Invisible", "-Warp", "INVASION", "-Ticks", "200", "-TrazaMision", "m.txt", "-Traza", "t.txt"});
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        mision = LeeFichero(dir / "m.txt");
        traza = LeeFichero(dir / "t.txt");
    }
    // "X Y" of SOLDADO1 at tick 199.
    std::string Final() const {
        for (const std::vector<std::string>& l : LineasTraza(traza, "SOLDADO1"))
            if (l.size() > 4 && l[0] == "199") return l[3] + " " + l[4];
        return {};
    }
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    std::string mision, traza;
};

TEST_F(LogicaInvasionLinea, LosSoldadosSueltosPasanAlGrupoDeLaInvasion) {
    ASSERT_TRUE(EscribeFichero(dir / "p.txt", "40 EVENTO IINV\n"));
    Corre({"-Pasos", "p.txt"});
    const std::vector<std::string> esperados = {"0 BRFN", "40 IINV", "40 IIBS", "41 RENE"};
    EXPECT_EQ(EventosTraza(mision), esperados) << mision;
    EXPECT_EQ(Final(), "100.00 100.00") << traza;
}

TEST_F(LogicaInvasionLinea, SinIinvSigueSuRonda) {
    Corre({});
    const std::vector<std::string> esperados = {"0 BRFN"};
    EXPECT_EQ(EventosTraza(mision), esperados) << mision;
    EXPECT_EQ(Final(), "40.00 60.00") << traza;
}

} // namespace
