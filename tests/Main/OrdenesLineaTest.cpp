// The orders, trace and report switches as the program runs them over the demo without a player.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> LineasOrdenes(const std::string& texto) {
    std::vector<std::string> r;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);) r.push_back(l);
    return r;
}

std::vector<std::string> Palabras(const std::string& linea) {
    std::vector<std::string> p;
    std::istringstream in(linea);
    for (std::string w; in >> w;) p.push_back(w);
    return p;
}

// The lines that start with that word.
std::vector<std::string> ConPrimera(const std::string& texto, const std::string& primera) {
    std::vector<std::string> r;
    for (const std::string& l : LineasOrdenes(texto))
        if (!Palabras(l).empty() && Palabras(l)[0] == primera) r.push_back(l);
    return r;
}

const char* const kOrdenes = "# the walk, then crouch and stab together\n"
                             "5 COMANDO 20 0 PUERTO1 700 150 0\n"
                             "\n"
                             "30 COMANDO 23 0\n"
                             "30 COMANDO 19 0 SOLDADO1\n";

// Orders reach the dispatcher on their ticks; the trace has one line per squad member or walker
// and tick; the report ends with the tick count and every entity.
TEST(OrdenesLinea, OrdenesTrazaEInformeDeUnaCorrida) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    // File names with '-' are taken whole.
    ASSERT_TRUE(EscribeFichero(dir / "o-1.txt", kOrdenes));
    const ResultadoProceso r = EjecutaProceso(
        KSTV_BINARIO,
        {"-Warp", "PUERTO", "-Ordenes", "o-1.txt", "-Traza", "t-1.txt", "-Informe", "i.txt", "-Ticks", "40"},
        dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir / "i.txt");
    EXPECT_EQ(ConPrimera(informe, "ORDEN"),
              (std::vector<std::string>{"ORDEN 5 COMANDO 20", "ORDEN 30 COMANDO 23", "ORDEN 30 COMANDO 19"}))
        << informe;
    EXPECT_EQ(ConPrimera(informe, "TICK"), std::vector<std::string>{"TICK 40"});
    const std::vector<std::string> bichos = ConPrimera(informe, "BICHO");
    ASSERT_FALSE(bichos.empty());
    // token scenario x y z heading life side carrier motor state pixel; a carried knife may come first.
    std::vector<std::string> comando;
    for (const std::string& b : bichos)
        if (Palabras(b).size() > 1 && Palabras(b)[1] == "COMANDO") comando = Palabras(b);
    ASSERT_EQ(comando.size(), 13u) << informe;
    EXPECT_EQ(comando[1], "COMANDO");
    EXPECT_EQ(comando[2], "PUERTO1");
    EXPECT_EQ(comando[9], "-");

    const std::vector<std::string> traza = LineasOrdenes(LeeFichero(dir / "t-1.txt"));
    int32_t lineasComando = 0, siguiente = 0;
    for (const std::string& l : traza) {
        const std::vector<std::string> p = Palabras(l);
        ASSERT_EQ(p.size(), 15u) << l;
        if (p[1] != "COMANDO") continue;
        // Ticks from 0, each once; x y z with two decimals; the unit's words in hex.
        EXPECT_EQ(p[0], std::to_string(siguiente++));
        EXPECT_EQ(p[2], "PUERTO1");
        EXPECT_EQ(p[3].size() - p[3].find('.'), 3u) << l;
        EXPECT_EQ(p[7].rfind("0x", 0), 0u) << l;
        EXPECT_EQ(p[11].rfind("0x", 0), 0u) << l;
        ++lineasComando;
    }
    EXPECT_EQ(lineasComando, 40);
    // An entity with a pedestrian motor and no player unit has "-" for the unit's words.
    bool soldado = false;
    for (const std::string& l : traza) {
        const std::vector<std::string> p = Palabras(l);
        if (p[1] != "SOLDADO1") continue;
        soldado = true;
        EXPECT_EQ(p[10], "0");
        EXPECT_EQ(p[14], "-");
    }
    EXPECT_TRUE(soldado);
}

// A game saved at tick 20 and loaded with the same orders skips the lines it has played and
// writes the trace lines of the straight run from there on.
TEST(OrdenesLinea, TrasCargarSigueComoLaCorridaSeguida) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "o.txt", kOrdenes));
    // The first run keeps the mission's camera in the settings, which later runs read: every compared
    // run comes after it.
    ResultadoProceso r =
        EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Ticks", "1"}, dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    r = EjecutaProceso(
        KSTV_BINARIO,
        {"-Warp", "PUERTO", "-Ordenes", "o.txt", "-Traza", "t.txt", "-Ticks", "40", "-GrabaPartida", "s.sav"},
        dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    r = EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Ordenes", "o.txt", "-Ticks", "20", "-GrabaPartida", "a.sav"},
                       dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    r = EjecutaProceso(KSTV_BINARIO,
                       {"-CargaPartida", "a.sav", "-Ordenes", "o.txt", "-Traza", "t2.txt", "-Informe", "i2.txt",
                        "-Ticks", "20", "-GrabaPartida", "s2.sav"},
                       dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    EXPECT_EQ(ConPrimera(LeeFichero(dir / "i2.txt"), "ORDEN"),
              (std::vector<std::string>{"ORDEN 30 COMANDO 23", "ORDEN 30 COMANDO 19"}));
    std::vector<std::string> seguida;
    for (const std::string& l : LineasOrdenes(LeeFichero(dir / "t.txt")))
        if (std::stoi(Palabras(l)[0]) >= 20) seguida.push_back(l);
    ASSERT_FALSE(seguida.empty());
    EXPECT_EQ(LineasOrdenes(LeeFichero(dir / "t2.txt")), seguida);
    EXPECT_TRUE(LeeFichero(dir / "s2.sav") == LeeFichero(dir / "s.sav"));
}

// A file that names what the demo lacks stops the run before its first tick; one that does not
// read, or an output that cannot be written, stops start-up. The file and line are named.
TEST(OrdenesLinea, EntradasMalasSalenConUno) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const struct {
        std::string ordenes;
        std::string traza, informe, mensaje;
    } casos[] = {
        {"1 COMANDO 23 0\n2 NADIE 23 0\n", "t.txt", "", "o.txt:2: no entity NADIE"},
        {"2 COMANDO 19 0 NADIE\n", "t.txt", "", "o.txt:1: no entity NADIE"},
        {"2 COMANDO 20 0 PUERTO9 40 100 0\n", "t.txt", "", "o.txt:1: no scenario PUERTO9"},
        {"2 COMANDO 20 0 PUERTO1 99999 99999 0\n", "t.txt", "",
         "o.txt:1: no floor polygon at 99999 99999 0 in PUERTO1"},
        {"2 COMANDO 400 0\n", "t.txt", "", "o.txt:1: order type \"400\" is not one of 0..350"},
        {"2 COMANDO 19 0\n", "t.txt", "", "o.txt:1: order type 19 takes 1 parameter words, not 0"},
        {"5 COMANDO 23 0\n4 COMANDO 23 0\n", "t.txt", "", "o.txt:2: tick 4 goes back from 5"},
        {"1 COMANDO 23 0\n", "/nonexistent/dir/t.txt", "", "/nonexistent/dir/t.txt: cannot be written"},
        {"1 COMANDO 23 0\n", "t.txt", "/nonexistent/dir/i.txt", "/nonexistent/dir/i.txt: cannot be written"},
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(EscribeFichero(dir / "o.txt", c.ordenes));
        std::vector<std::string> args = {"-Warp", "PUERTO", "-Ordenes", "o.txt", "-Traza", c.traza, "-Ticks", "10"};
        if (!c.informe.empty()) args.insert(args.end(), {"-Informe", c.informe});
        EscribeFichero(dir / "t.txt", "old\n");
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 1) << c.mensaje << ": " << r.salida;
        EXPECT_NE(r.salida.find(c.mensaje), std::string::npos) << r.salida;
        // No tick was traced.
        const std::string traza = LeeFichero(dir / "t.txt");
        EXPECT_TRUE(traza.empty() || traza == "old\n") << c.mensaje << ": " << traza;
    }
    const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Ordenes", "nada.txt", "-Ticks", "1"},
                                              dir.Ruta(), entorno, 0, 15, 300);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_NE(r.salida.find("nada.txt: cannot be read"), std::string::npos) << r.salida;
}

} // namespace
