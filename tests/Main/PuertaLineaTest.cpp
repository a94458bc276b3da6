// The commando passes the quay door into the warehouse and the warehouse door back, as the program
// runs the demo headless from an orders file.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct CorridaPuerta {
    std::vector<std::vector<std::string>> traza;
    std::string informe;
};

CorridaPuerta EjecutaPuerta(const std::string& ordenes, int32_t ticks) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    CorridaPuerta c;
    EXPECT_TRUE(PreparaJuego(dir, entorno));
    EXPECT_TRUE(EscribeFichero(dir / "o.txt", ordenes));
    const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO,
                                              {"-Warp", "PUERTO", "-Ordenes", "o.txt", "-Traza", "t.txt", "-Informe",
                                               "i.txt", "-Ticks", std::to_string(ticks)},
                                              dir.Ruta(), entorno, 0, 15, 300);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    c.traza = LineasTraza(LeeFichero(dir / "t.txt"), "COMANDO");
    c.informe = LeeFichero(dir / "i.txt");
    return c;
}

// The first tick from 'desde' on which the commando stands in the scenario, or the line count.
size_t PrimerTickEn(const CorridaPuerta& c, const std::string& escenario, size_t desde) {
    for (size_t i = desde; i < c.traza.size(); ++i)
        if (c.traza[i][2] == escenario) return i;
    return c.traza.size();
}

float DistanciaA(const std::vector<std::string>& l, float x, float y) {
    return std::hypot(std::stof(l[3]) - x, std::stof(l[4]) - y);
}

} // namespace

// Trace words: tick token scenario x y z pedstate flags life held action w11 w13 w20 w76.
// The door order starts the door action (5); he walks to the quay door and comes out inside the
// store at the door's far-side point, the action over; the store door's order brings him back onto
// the quay at its own far-side point.
TEST(PuertaLinea, ElComandoEntraEnElAlmacenYVuelveAlMuelle) {
    const CorridaPuerta c = EjecutaPuerta("2 COMANDO 43 0 PU_MUELLE\n60 COMANDO 43 0 PU_ALMACEN\n", 150);
    ASSERT_EQ(c.traza.size(), 150u) << c.informe;
    for (const auto& l : c.traza) ASSERT_EQ(l.size(), 15u);
    EXPECT_EQ(c.traza[1][10], "0");
    EXPECT_EQ(c.traza[3][10], "5");

    const size_t dentro = PrimerTickEn(c, "PUERTO2", 0);
    ASSERT_LT(dentro, 60u) << "never passed the quay door";
    EXPECT_GT(dentro, 5u) << "crossed without walking to the door";
    // Walking up to the door on the quay, nearer it each few ticks.
    EXPECT_LT(DistanciaA(c.traza[dentro - 1], 698, 200), DistanciaA(c.traza[3], 698, 200));
    EXPECT_LT(DistanciaA(c.traza[dentro], 75, 25), 1.0f);
    EXPECT_EQ(c.traza[59][2], "PUERTO2");
    EXPECT_EQ(c.traza[59][10], "0") << "the door action still runs";

    const size_t fuera = PrimerTickEn(c, "PUERTO1", 60);
    ASSERT_LT(fuera, 150u) << "never passed the store door back";
    EXPECT_EQ(c.traza[62][10], "5");
    EXPECT_LT(DistanciaA(c.traza[fuera], 680, 200), 1.0f);
    for (size_t i = fuera; i < c.traza.size(); ++i) ASSERT_EQ(c.traza[i][2], "PUERTO1") << i;
    EXPECT_EQ(c.traza.back()[10], "0");

    std::istringstream in(c.informe);
    bool visto = false;
    for (std::string l; std::getline(in, l);)
        if (l.rfind("BICHO COMANDO ", 0) == 0) {
            visto = true;
            EXPECT_NE(l.find(" PUERTO1 680.000 200.000 "), std::string::npos) << l;
        }
    EXPECT_TRUE(visto) << c.informe;
}
