// The station mission ESTACION played headless: the train leaves on its mission event and runs to
// its end point with its wagons in tow, and the rail tank's driver, riding in it from the start,
// runs it along his route; a game saved on the way plays on to the same end bytes.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Lineas = std::vector<std::vector<std::string>>;

float XEstacion(const std::string& informe, const std::string& token) {
    const Lineas l = LineasInforme(informe, "BICHO", 1, token);
    return l.empty() ? -1.0f : std::stof(l.back()[3]);
}

} // namespace

// Report words: BICHO token scenario x y z ...; VEHICULO token scenario x y z motorstate engine
// driver occupants history. Trace words: tick token scenario x y z ...
TEST(EstacionLinea, TrenYTanqueDeRailes) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "tren.pas", "10 EVENTO TREN\n"));
    // Without its event the train stays at its start; with it, it runs on past.
    for (const int ticks : {40, 200}) {
        SCOPED_TRACE(ticks);
        const ResultadoProceso q =
            EjecutaJuegoInvisible({"-Warp", "ESTACION", "-Ticks", std::to_string(ticks), "-Informe", "q.txt"},
                                  dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(q.codigo, 0) << q.salida;
        EXPECT_FLOAT_EQ(XEstacion(LeeFichero(dir / "q.txt"), "TREN1"), 640.0f);
    }
    float antes = 640.0f;
    for (const int ticks : {40, 60, 200}) {
        SCOPED_TRACE(ticks);
        const ResultadoProceso r =
            EjecutaJuegoInvisible({"-Warp", "ESTACION", "-Pasos", "tren.pas", "-Ticks", std::to_string(ticks),
                                   "-Informe", "i.txt", "-Traza", "t.txt"},
                                  dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const std::string informe = LeeFichero(dir / "i.txt");
        // 4 a tick from the tick after the event, stopping within 15 of x 860; the wagons in tow.
        const float tren = XEstacion(informe, "TREN1");
        EXPECT_GT(tren, antes);
        EXPECT_LE(tren, 860.0f);
        EXPECT_FLOAT_EQ(XEstacion(informe, "VAGON1"), tren - 50.0f);
        EXPECT_FLOAT_EQ(XEstacion(informe, "VAGON2"), tren - 100.0f);
        if (ticks == 40) {
            EXPECT_FLOAT_EQ(tren, 640.0f + 4.0f * 29.0f);
        }
        if (ticks == 200) {
            EXPECT_GT(tren, 845.0f);
        }
        antes = tren;
        if (ticks != 200) continue;

        // The rail tank carries its driver east along both stretches and stops at 0.8 of the second.
        const Lineas conductor = LineasTraza(LeeFichero(dir / "t.txt"), "CONDUCTOR_RAIL1");
        ASSERT_EQ(conductor.size(), 200u);
        float previo = 0.0f;
        for (size_t i = 0; i < 60; i++) {
            const float x = std::stof(conductor[i][3]);
            EXPECT_GE(x, previo) << i;
            EXPECT_EQ(conductor[i][4], "720.00") << i;
            previo = x;
        }
        EXPECT_GT(std::stof(conductor[59][3]) - std::stof(conductor[9][3]), 200.0f);
        const Lineas v = LineasInforme(informe, "VEHICULO", 1, "TANQUE_RAIL1");
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0][3], "840.000");
        EXPECT_EQ(v[0][8], "CONDUCTOR_RAIL1");
    }
}

// Saved while the rail tank runs with its start sound's handle and the train is on its way, the
// game loads and plays on to the same end as the game that went on.
TEST(EstacionLinea, PartidaGrabadaEnMarchaSigueIgual) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "tren.pas", "10 EVENTO TREN\n"));
    auto juega = [&](std::vector<std::string> args) {
        const ResultadoProceso r = EjecutaJuegoInvisible(args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
    };
    juega({"-Warp", "ESTACION", "-Pasos", "tren.pas", "-Ticks", "200", "-GrabaPartida", "a.sav"});
    juega({"-Warp", "ESTACION", "-Pasos", "tren.pas", "-Ticks", "30", "-GrabaPartida", "m.sav"});
    juega({"-CargaPartida", "m.sav", "-Pasos", "tren.pas", "-Ticks", "170", "-GrabaPartida", "b.sav"});
    const std::string a = LeeFichero(dir / "a.sav");
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == LeeFichero(dir / "b.sav"));
}
