// The campaign's goals that ask for the commando's specialities, headless: PUENTE's goal counts only
// once the commando has swum the river (its bridge is blown up), FORTIN's gate only passed in the
// hut's uniform, NIEVE's goal only once the officer is knifed. The demo order files achieve the
// objectives unseen; the same walks without the speciality are refused, seen or not won.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Lineas = std::vector<std::vector<std::string>>;

ResultadoProceso JuegaEspecialidadesCampana(const std::vector<std::string>& args, const DirTemporal& dir,
                                            const std::map<std::string, std::string>& entorno) {
    return EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
}

struct Caso {
    const char* mision;
    const char* objetivo; // the speciality's objective entry
    const char* flag;
    const char* sinEspecialidad; // the walk without the speciality
};

const Caso kCasos[] = {
    // The old walk over the bridge: the walk onto the far bank is refused across the gap, and the
    // commando stays at the bridge's foot.
    {"PUENTE", "NADAR", "FL_NADAR",
     "150 COMANDO 20 0 PUENTE1 880 240 0\n230 COMANDO 20 0 PUENTE1 880 440 0\n330 COMANDO 20 0 PUENTE1 800 470 0\n"
     "380 COMANDO 20 0 PUENTE1 800 680 0\n480 COMANDO 20 0 PUENTE1 880 860 0\n"},
    // The old way in past the guard's back, with no uniform: the sentry at the gate sees him.
    {"FORTIN", "UNIFORME", "FL_UNIFORME",
     "150 COMANDO 20 0 FORTIN1 900 200 0\n220 COMANDO 20 0 FORTIN1 900 480 0\n330 COMANDO 20 0 FORTIN1 440 580 0\n"
     "450 COMANDO 20 0 FORTIN1 440 660 0\n480 COMANDO 20 0 FORTIN1 600 660 0\n530 COMANDO 20 0 FORTIN1 600 800 0\n"},
    // Straight to the radio tent's back, the officer left alive: the goal reached, nothing won.
    {"NIEVE", "OFICIAL", "FL_OFICIAL",
     "20 COMANDO 20 0 NIEVE1 60 600 0\n300 COMANDO 20 0 NIEVE1 60 860 0\n400 COMANDO 20 0 NIEVE1 480 880 0\n"},
};

} // namespace

// -TrazaMision words: INFO name visible achieved; FLAG name value; tick VE who whom; tick FIN state.
TEST(EspecialidadesCampanaLinea, ElObjetivoPideLaEspecialidad) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    for (const Caso& c : kCasos) {
        const std::string m = c.mision;
        SCOPED_TRACE(m);
        ASSERT_EQ(JuegaEspecialidadesCampana({"-Warp", m, "-Ordenes", "DATA/PRUEBAS/" + m + ".ORD", "-Ticks", "1500",
                                              "-TrazaMision", "gana.txt"},
                                             dir, entorno)
                      .codigo,
                  0);
        const std::string gana = LeeFichero(dir / "gana.txt");
        EXPECT_NE(gana.find(std::string("INFO ") + c.objetivo + " 1 1"), std::string::npos) << gana;
        EXPECT_NE(gana.find(std::string("FLAG ") + c.flag + " 1"), std::string::npos) << gana;
        EXPECT_NE(gana.find(" FIN 2 "), std::string::npos) << gana;
        EXPECT_EQ(gana.find(" VE "), std::string::npos) << gana;

        ASSERT_TRUE(EscribeFichero(dir / "sin.ord", c.sinEspecialidad));
        ASSERT_EQ(JuegaEspecialidadesCampana(
                      {"-Warp", m, "-Ordenes", "sin.ord", "-Ticks", "1500", "-TrazaMision", "sin.txt"}, dir, entorno)
                      .codigo,
                  0);
        const std::string sin = LeeFichero(dir / "sin.txt");
        EXPECT_NE(sin.find(std::string("INFO ") + c.objetivo + " 1 0"), std::string::npos) << sin;
        EXPECT_NE(sin.find("INFO SALIR 1 0"), std::string::npos) << sin;
        EXPECT_EQ(sin.find(" FIN 2 "), std::string::npos) << sin;
    }
}

// Without the uniform the sentry sees the commando at the gate and shoots.
TEST(EspecialidadesCampanaLinea, SinUniformeElCentinelaLoVe) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "sin.ord", kCasos[1].sinEspecialidad));
    ASSERT_EQ(JuegaEspecialidadesCampana(
                  {"-Warp", "FORTIN", "-Ordenes", "sin.ord", "-Ticks", "1500", "-TrazaMision", "t.txt"}, dir, entorno)
                  .codigo,
              0);
    const std::string t = LeeFichero(dir / "t.txt");
    EXPECT_NE(t.find(" VE CENTINELA COMANDO"), std::string::npos) << t;
    EXPECT_NE(t.find(" DISPARO CENTINELA COMANDO"), std::string::npos) << t;
}

// PUENTE's shortest loss: the commando swims at once, before the guard on the bridge's south foot
// has turned away; he is seen on the way into the river, shot, and the mission fails, the swim's
// objective achieved all the same.
TEST(EspecialidadesCampanaLinea, NadarAntesDeTiempoPierdePuente) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "pronto.ord", "1 COMANDO 74 0 PUENTE1 800 540 -45\n"));
    ASSERT_EQ(
        JuegaEspecialidadesCampana(
            {"-Warp", "PUENTE", "-Ordenes", "pronto.ord", "-Ticks", "1500", "-TrazaMision", "t.txt"}, dir, entorno)
            .codigo,
        0);
    const std::string t = LeeFichero(dir / "t.txt");
    EXPECT_NE(t.find("\n130 VE SOLDADO1 COMANDO\n"), std::string::npos) << t;
    EXPECT_NE(t.find(" DISPARO SOLDADO1 COMANDO"), std::string::npos) << t;
    EXPECT_NE(t.find("\n403 FIN 0 "), std::string::npos) << t;
    EXPECT_NE(t.find("INFO NADAR 1 1"), std::string::npos) << t;
}
