// The demo's yard sentry ESCOLTA1 run from the command line: his group GUARDIA_PATIO's looping script
// marches him to the block's north face, plays his smoke there, looks through his binoculars, waits
// and starts again.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The words of the report's line that starts with these two words.
std::vector<std::string> Linea(const std::string& informe, const std::string& inicio) {
    std::istringstream in(informe);
    for (std::string l; std::getline(in, l);) {
        if (l.rfind(inicio + " ", 0) != 0) continue;
        std::istringstream w(l);
        std::vector<std::string> p;
        for (std::string x; w >> x;) p.push_back(x);
        return p;
    }
    return {};
}

} // namespace

TEST(EscoltaPatioLinea, MarchaALaCasetaFumaMiraConPrismaticosEsperaYVuelveAEmpezar) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    struct Paso {
        int ticks;
        int instruccion; // 1 walking, 20 the everyday animation, 3 the binocular watch, 2 waiting
        bool enLaCaseta;
    };
    // He arrives after some 95 ticks; his smoke runs some 55 ticks; the watch takes some 210 (its 200
    // ticks, taking the binoculars out and putting them away) and the wait 100.
    for (const Paso p :
         {Paso{50, 1, false}, Paso{110, 20, true}, Paso{300, 3, true}, Paso{420, 2, true}, Paso{490, 20, true}}) {
        const std::string informe = "i" + std::to_string(p.ticks) + ".txt";
        ResultadoProceso r =
            EjecutaJuegoInvisible({"-Warp", "PUERTO", "-Ticks", std::to_string(p.ticks), "-Informe", informe},
                                  dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        EXPECT_EQ(r.salida.find("GUARDIA_PATIO"), std::string::npos) << "the group does not fail: " << r.salida;
        const std::string texto = LeeFichero(dir / informe);
        const std::vector<std::string> b = Linea(texto, "BICHO ESCOLTA1");
        const std::vector<std::string> s = Linea(texto, "SOLDADO ESCOLTA1");
        ASSERT_GE(b.size(), 5u) << texto;
        ASSERT_EQ(s.size(), 6u) << texto;
        EXPECT_EQ(b[2], "PUERTO3");
        const float x = std::stof(b[3]), y = std::stof(b[4]);
        if (p.enLaCaseta) {
            EXPECT_NEAR(x, 300.0f, 3.0f) << p.ticks;
            EXPECT_NEAR(y, 275.0f, 3.0f) << p.ticks;
        } else {
            EXPECT_TRUE(x > 310.0f && x < 495.0f) << "on his way west from x 500: " << x;
        }
        EXPECT_EQ(s[2], "3") << "following his script at tick " << p.ticks;
        EXPECT_EQ(std::stoi(s[3]), p.instruccion) << "at tick " << p.ticks;
        if (p.instruccion == 20 || p.instruccion == 3)
            EXPECT_NE(s[5], "-1") << "an animation of his smoke or binoculars plays at tick " << p.ticks;
        else
            EXPECT_EQ(s[5], "-1") << "at tick " << p.ticks;
    }
}
