// The buoys mission BOYAS played headless: the sea mine, disarmed, drifts on the water to its tow
// point through the mine motor and goes; the goods train's engine places its flat car, which wears
// the object motor, 50 behind itself all along; games saved before the train leaves and while the
// mine drifts play on to the same end bytes.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using LineasBoyas = std::vector<std::vector<std::string>>;

// The x of TOKEN's last BICHO line (-1 when it has none): "BICHO token scenario x ..." in a
// report, "BICHO token kind scenario x ..." in a state dump.
float XBoyas(const std::string& texto, const std::string& token, size_t columnaX) {
    const LineasBoyas l = LineasInforme(texto, "BICHO", 1, token);
    return l.empty() ? -1.0f : std::stof(l.back()[columnaX]);
}

} // namespace

TEST(BoyasLinea, MinaQueDerivaYVagonColocadoPorSuMotor) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "boyas.pas", "10 EVENTO TREN\n40 MENSAJE MINA_DERIVA1 125\n"));
    auto juega = [&](std::vector<std::string> args) {
        const ResultadoProceso r = EjecutaJuegoInvisible(args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
    };
    juega({"-Warp", "BOYAS", "-Pasos", "boyas.pas", "-Ticks", "120", "-Informe", "i.txt", "-TrazaMision", "m.txt",
           "-GrabaPartida", "a.sav"});
    const std::string informe = LeeFichero(dir / "i.txt");
    for (const std::string clase : {"MotorMina", "MotorObjeto"}) {
        const LineasBoyas c = LineasInforme(informe, "CLASE", 2, clase);
        ASSERT_EQ(c.size(), 1u) << clase;
        EXPECT_EQ(c[0][1], "Motores");
    }
    const std::string mision = LeeFichero(dir / "m.txt");
    EXPECT_NE(mision.find("10 EVENTO TREN"), std::string::npos);
    EXPECT_NE(mision.find("40 EVENTO MINA"), std::string::npos);
    // The engine stops within 15 of x 860; the flat car stands where the engine put it.
    EXPECT_FLOAT_EQ(XBoyas(informe, "TREN_BOYAS", 3), 848.0f);
    EXPECT_FLOAT_EQ(XBoyas(informe, "PLATAFORMA1", 3), 798.0f);

    // The mine stays put until told, then drifts east along y 300 and is let go at its tow point.
    float antes = 0.0f;
    for (const int tick : {40, 45, 50, 60, 70, 76}) {
        SCOPED_TRACE(tick);
        juega({"-Warp", "BOYAS", "-Pasos", "boyas.pas", "-Ticks", std::to_string(tick), "-Estado", "e.txt"});
        const std::string estado = LeeFichero(dir / "e.txt");
        const float x = XBoyas(estado, "MINA_DERIVA1", 4);
        if (tick == 40) {
            EXPECT_FLOAT_EQ(x, 90.0f);
        } else {
            EXPECT_GT(x, antes);
            EXPECT_LT(x, 150.0f);
            EXPECT_EQ(LineasInforme(estado, "BICHO", 1, "MINA_DERIVA1").back()[5], "300.000");
        }
        if (tick == 60) {
            EXPECT_FLOAT_EQ(x, 114.188f);
        }
        // While the car is drawn along, it stays 50 behind the engine.
        const float motor = XBoyas(estado, "TREN_BOYAS", 4);
        EXPECT_FLOAT_EQ(XBoyas(estado, "PLATAFORMA1", 4), motor - 50.0f);
        antes = x;
    }
    juega({"-Warp", "BOYAS", "-Pasos", "boyas.pas", "-Ticks", "80", "-Estado", "e.txt"});
    EXPECT_TRUE(LineasInforme(LeeFichero(dir / "e.txt"), "BICHO", 1, "MINA_DERIVA1").empty());

    // Saved before the train leaves, and (the train left standing) while the mine drifts.
    juega({"-Warp", "BOYAS", "-Pasos", "boyas.pas", "-Ticks", "5", "-GrabaPartida", "m.sav"});
    juega({"-CargaPartida", "m.sav", "-Pasos", "boyas.pas", "-Ticks", "115", "-GrabaPartida", "b.sav"});
    const std::string a = LeeFichero(dir / "a.sav");
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == LeeFichero(dir / "b.sav"));
    ASSERT_TRUE(EscribeFichero(dir / "mina.pas", "40 MENSAJE MINA_DERIVA1 125\n"));
    juega({"-Warp", "BOYAS", "-Pasos", "mina.pas", "-Ticks", "120", "-GrabaPartida", "c.sav"});
    juega({"-Warp", "BOYAS", "-Pasos", "mina.pas", "-Ticks", "60", "-GrabaPartida", "n.sav"});
    juega({"-CargaPartida", "n.sav", "-Pasos", "mina.pas", "-Ticks", "60", "-GrabaPartida", "d.sav"});
    const std::string c = LeeFichero(dir / "c.sav");
    ASSERT_FALSE(c.empty());
    EXPECT_TRUE(c == LeeFichero(dir / "d.sav"));
}
