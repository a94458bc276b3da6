// The river bank mission RIBERA played headless: the enemy lorry's driver runs it along the yard's
// track from the start, the patrol boat's pilot waits for the mission event RIOS and then runs the
// boat up the basin, and the shark swims its round wearing its own figure. A game saved while the
// pilot waits, treading water in the boat, plays on to the same end bytes.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using LineasRibera = std::vector<std::vector<std::string>>;

// The VEHICULO line of TOKEN: x y z motor-state engine driver.
std::vector<std::string> VehiculoRibera(const std::string& informe, const std::string& token) {
    const LineasRibera l = LineasInforme(informe, "VEHICULO", 1, token);
    return l.size() == 1 ? l[0] : std::vector<std::string>{};
}

} // namespace

// Report words: CLASE layer class; VEHICULO token scenario x y z motorstate engine driver ...
// Trace words: tick token scenario x y z ...
TEST(RiberaLinea, CamionYPatrulleraEnSusPatrullasYElTiburonConSuFigura) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "rios.pas", "10 EVENTO RIOS\n"));

    // Without RIOS the boat stays at its mooring while the lorry runs its patrol.
    const ResultadoProceso q = EjecutaJuegoInvisible({"-Warp", "RIBERA", "-Ticks", "100", "-Informe", "q.txt"},
                                                     dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(q.codigo, 0) << q.salida;
    const std::vector<std::string> quieta = VehiculoRibera(LeeFichero(dir / "q.txt"), "PATRULLERA1");
    ASSERT_GE(quieta.size(), 9u);
    EXPECT_EQ(quieta[3], "100.000");
    EXPECT_EQ(quieta[4], "250.000");
    EXPECT_EQ(quieta[8], "PILOTO1");

    const ResultadoProceso r = EjecutaJuegoInvisible({"-Warp", "RIBERA", "-Pasos", "rios.pas", "-Ticks", "200",
                                                      "-Informe", "i.txt", "-Traza", "t.txt", "-TrazaMision", "m.txt"},
                                                     dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir / "i.txt");
    const std::string traza = LeeFichero(dir / "t.txt");
    for (const auto& [capa, clase] : std::vector<std::pair<std::string, std::string>>{
             {"Compor", "ComporConductorAleman"}, {"Compor", "ComporConductorPatrullera"}, {"Modelos3d", "TIBURON"}}) {
        const LineasRibera c = LineasInforme(informe, "CLASE", 2, clase);
        ASSERT_EQ(c.size(), 1u) << clase;
        EXPECT_EQ(c[0][1], capa) << clase;
    }
    EXPECT_NE(LeeFichero(dir / "m.txt").find("10 EVENTO RIOS"), std::string::npos);

    // The pilot starts the boat on RIOS and runs it north to the end of its stretch: from rest its
    // speed closes half the gap to 1 a tick each tick (1 from the fourth tick).
    const LineasRibera piloto = LineasTraza(traza, "PILOTO1");
    ASSERT_EQ(piloto.size(), 200u);
    const float rampa[3] = {250.55f, 251.33f, 252.22f};
    for (size_t i = 0; i < piloto.size(); i++) {
        SCOPED_TRACE(i);
        const float y = std::stof(piloto[i][4]);
        EXPECT_EQ(piloto[i][3], "100.00");
        if (i < 10)
            EXPECT_FLOAT_EQ(y, 250.0f);
        else if (i < 13)
            EXPECT_NEAR(y, rampa[i - 10], 0.015f);
        else if (i < 90)
            EXPECT_NEAR(y, 240.22f + float(i), 0.015f);
        else
            EXPECT_FLOAT_EQ(y, 330.0f);
    }
    const std::vector<std::string> barco = VehiculoRibera(informe, "PATRULLERA1");
    ASSERT_GE(barco.size(), 9u);
    EXPECT_EQ(barco[4], "330.000");
    EXPECT_EQ(barco[8], "PILOTO1");

    // The driver runs the lorry east along the yard's track, 3 a tick, to 0.8 of its second stretch.
    const LineasRibera conductor = LineasTraza(traza, "CONDUCTOR_CAMION1");
    ASSERT_EQ(conductor.size(), 200u);
    float previo = 500.0f;
    for (size_t i = 0; i < 100; i++) {
        const float x = std::stof(conductor[i][3]);
        EXPECT_GT(x, previo) << i;
        EXPECT_EQ(conductor[i][4], "720.00") << i;
        previo = x;
    }
    const std::vector<std::string> camion = VehiculoRibera(informe, "CAMION_RAIL1");
    ASSERT_GE(camion.size(), 9u);
    EXPECT_EQ(camion[3], "840.000");
    EXPECT_EQ(camion[8], "CONDUCTOR_CAMION1");

    // The shark swims its round east from its start.
    const LineasRibera tiburon = LineasTraza(traza, "TIBURON1");
    ASSERT_EQ(tiburon.size(), 200u);
    EXPECT_GT(std::stof(tiburon[50][3]), 150.0f);
    EXPECT_FLOAT_EQ(std::stof(tiburon[50][5]), -44.73f);
}

// The pilot waits in the boat treading water, his paddling splash made once; saved then (tick 5,
// before RIOS) or with the boat under way (tick 30), the game loads with his splash as it was and
// plays on to the same end.
TEST(RiberaLinea, PartidaGrabadaConElPilotoEsperandoSigueIgual) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "rios.pas", "10 EVENTO RIOS\n"));
    auto juega = [&](std::vector<std::string> args) {
        const ResultadoProceso r = EjecutaJuegoInvisible(args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
    };
    juega({"-Warp", "RIBERA", "-Pasos", "rios.pas", "-Ticks", "200", "-GrabaPartida", "a.sav"});
    const std::string a = LeeFichero(dir / "a.sav");
    ASSERT_FALSE(a.empty());
    for (const int tick : {5, 30}) {
        SCOPED_TRACE(tick);
        juega({"-Warp", "RIBERA", "-Pasos", "rios.pas", "-Ticks", std::to_string(tick), "-GrabaPartida", "m.sav"});
        juega({"-CargaPartida", "m.sav", "-Pasos", "rios.pas", "-Ticks", std::to_string(200 - tick), "-GrabaPartida",
               "b.sav"});
        EXPECT_TRUE(a == LeeFichero(dir / "b.sav"));
    }
}
