// The steps switch as the program runs it over the demo without a player.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> LineasPasos(const std::string& texto, const std::string& token) {
    std::vector<std::string> r;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        std::string a, b;
        w >> a >> b;
        if (b == token) r.push_back(l);
    }
    return r;
}

const char* const kPasos = "# moved east, then further, facing north\n"
                           "5 TELEPORTA COMANDO 700 150 0 PUERTO1\n"
                           "15 TELEPORTA COMANDO 680 150 0 PUERTO1 90\n"
                           "15 MENSAJE CAMION1 999 1 2.5\n"
                           "16 MATA SOLDADO1\n"
                           "16 EVENTO MATA\n";

// Steps act before the tick they are due at; a game saved between them and loaded with the same
// file does not replay the ones it has played and goes on as the straight run.
TEST(PasosLinea, LosPasosActuanEnSuTickYTrasCargarNoSeRepiten) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "p.txt", kPasos));
    // The first run keeps the mission's camera in the settings; the compared runs come after it.
    ResultadoProceso r =
        EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Ticks", "1"}, dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    r = EjecutaProceso(KSTV_BINARIO,
                       {"-Warp", "PUERTO", "-Pasos", "p.txt", "-Traza", "t.txt", "-Informe", "i.txt", "-Ticks", "20",
                        "-GrabaPartida", "s.sav"},
                       dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::vector<std::string> traza = LineasPasos(LeeFichero(dir / "t.txt"), "COMANDO");
    ASSERT_EQ(traza.size(), 20u);
    EXPECT_EQ(traza[4].rfind("4 COMANDO PUERTO1 650.00 150.00 0.00 ", 0), 0u) << traza[4];
    EXPECT_EQ(traza[5].rfind("5 COMANDO PUERTO1 700.00 150.00 0.00 ", 0), 0u) << traza[5];
    EXPECT_EQ(traza[15].rfind("15 COMANDO PUERTO1 680.00 150.00 0.00 ", 0), 0u) << traza[15];
    // His entity line (the report also holds his panel's line): where the last step put him; killed
    // at 16, he turns in his fall's spin.
    auto lineaBicho = [&](const char* informe) {
        std::vector<std::string> bicho;
        for (const std::string& l : LineasPasos(LeeFichero(dir / informe), "COMANDO"))
            if (l.rfind("BICHO ", 0) == 0) bicho.push_back(l);
        return bicho;
    };
    const std::vector<std::string> bicho = lineaBicho("i.txt");
    ASSERT_EQ(bicho.size(), 1u);
    EXPECT_EQ(bicho[0].rfind("BICHO COMANDO PUERTO1 680.000 150.000 0.000 ", 0), 0u) << bicho[0];
    // Before he is killed he faces north as the step said: a quarter turn is 2^30.
    r = EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Pasos", "p.txt", "-Informe", "j.txt", "-Ticks", "16"},
                       dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::vector<std::string> antes = lineaBicho("j.txt");
    ASSERT_EQ(antes.size(), 1u);
    EXPECT_EQ(antes[0].rfind("BICHO COMANDO PUERTO1 680.000 150.000 0.000 1073741824 ", 0), 0u) << antes[0];

    r = EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Pasos", "p.txt", "-Ticks", "10", "-GrabaPartida", "a.sav"},
                       dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    // The loaded run's file has a step the saved run did not: played before tick 10, it is skipped.
    ASSERT_TRUE(EscribeFichero(dir / "p2.txt", "5 TELEPORTA COMANDO 700 150 0 PUERTO1\n"
                                               "7 TELEPORTA COMANDO 650 150 0 PUERTO1\n"
                                               "15 TELEPORTA COMANDO 680 150 0 PUERTO1 90\n"
                                               "15 MENSAJE CAMION1 999 1 2.5\n"
                                               "16 MATA SOLDADO1\n"
                                               "16 EVENTO MATA\n"));
    r = EjecutaProceso(
        KSTV_BINARIO,
        {"-CargaPartida", "a.sav", "-Pasos", "p2.txt", "-Traza", "t2.txt", "-Ticks", "10", "-GrabaPartida", "s2.sav"},
        dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::vector<std::string> cargada = LineasPasos(LeeFichero(dir / "t2.txt"), "COMANDO");
    EXPECT_EQ(cargada, std::vector<std::string>(traza.begin() + 10, traza.end()));
    EXPECT_TRUE(LeeFichero(dir / "s2.sav") == LeeFichero(dir / "s.sav"));
}

// A step naming what the demo lacks stops the run before its first tick; one that does not read
// stops start-up. The file and line are named.
TEST(PasosLinea, PasosMalosSalenConUno) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const struct {
        const char* pasos;
        const char* mensaje;
    } casos[] = {
        {"1 MATA SOLDADO1\n2 MATA NADIE\n", "p.txt:2: no entity NADIE"},
        {"2 TELEPORTA COMANDO 700 150 0 PUERTO9\n", "p.txt:1: no scenario PUERTO9"},
        {"2 IR COMANDO 99999 150 0 PUERTO1\n", "p.txt:1: no floor polygon at 99999 150 0 in PUERTO1"},
        {"2 IR SOLDADO1 700 150 0 PUERTO1\n", "p.txt:1: SOLDADO1 has no player unit"},
        {"2 MENSAJE NADIE 3\n", "p.txt:1: no entity NADIE"},
        {"2 MENSAJE COMANDO 2000\n", "p.txt:1: message \"2000\" is not one of 0..1023"},
        {"2 SALTA COMANDO\n", "p.txt:1: unknown step \"SALTA\""},
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(EscribeFichero(dir / "p.txt", c.pasos));
        ASSERT_TRUE(EscribeFichero(dir / "t.txt", ""));
        const ResultadoProceso r =
            EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Pasos", "p.txt", "-Traza", "t.txt", "-Ticks", "10"},
                           dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 1) << c.mensaje << ": " << r.salida;
        EXPECT_NE(r.salida.find(c.mensaje), std::string::npos) << r.salida;
        EXPECT_EQ(LeeFichero(dir / "t.txt"), "") << c.mensaje;
    }
}

} // namespace

namespace {

// The mission trace: each dispatched event by name or number, the end screen asked for, and the
// flags and objectives at the end; the run of ticks ends with the mission.
TEST(TrazaMisionLinea, EventosFinYEstadoDeLaMision) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    // On the north bank the way out is reached.
    ASSERT_TRUE(EscribeFichero(dir / "p.txt", "3 EVENTO 7\n5 TELEPORTA COMANDO 230 430 0 PUERTO1\n"));
    ResultadoProceso r = EjecutaProceso(
        KSTV_BINARIO,
        {"-Warp", "PUERTO", "-Pasos", "p.txt", "-TrazaMision", "m.txt", "-Informe", "i.txt", "-Ticks", "1000"},
        dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    std::vector<std::string> lineas;
    {
        std::istringstream in(LeeFichero(dir / "m.txt"));
        for (std::string l; std::getline(in, l);) lineas.push_back(l);
    }
    auto posicion = [&](const std::string& inicio) {
        for (size_t i = 0; i < lineas.size(); ++i)
            if (lineas[i].rfind(inicio, 0) == 0) return int(i);
        return -1;
    };
    EXPECT_GE(posicion("3 EVENTO 7"), 0) << LeeFichero(dir / "m.txt");
    EXPECT_GT(posicion("5 EVENTO SALE"), posicion("3 EVENTO 7"));
    // The end waits on the flag the way out's rule sets: it comes on the next tick.
    EXPECT_GT(posicion("6 FIN 2 "), posicion("5 EVENTO SALE"));
    // The nine ratings close the end line: each from 0 to 5, the secondary objectives (which the
    // demo does not score) 0, and the won mission rated.
    if (posicion("6 FIN 2 ") >= 0) {
        const std::string& fin = lineas[size_t(posicion("6 FIN 2 "))];
        std::istringstream palabras(fin.substr(fin.size() - 18));
        std::vector<int> notas;
        for (int n; palabras >> n;) notas.push_back(n);
        ASSERT_EQ(notas.size(), 9u) << fin;
        for (int n : notas) EXPECT_TRUE(n >= 0 && n <= 5) << fin;
        EXPECT_EQ(notas[2], 0) << fin;
        EXPECT_GT(notas[0], 0) << fin;
    }
    // Flags and objectives come last, after every timed line.
    EXPECT_GT(posicion("FLAG FL_SALIDA 1"), posicion("5 EVENTO SALE"));
    EXPECT_GT(posicion("INFO SALIR 1 1"), posicion("FLAG FL_SALIDA 1"));
    EXPECT_GE(posicion("FLAG ALARMA_PUERTO 0"), 0);
    // The run stopped a frame after the end screen was asked for, far before its 1000 ticks.
    const std::string informe = LeeFichero(dir / "i.txt");
    // (Crowd persons' changes come first, as they happen.)
    EXPECT_NE(("\n" + informe).find("\nTICK 7\n"), std::string::npos) << informe.substr(0, 200);

    r = EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-TrazaMision", "/nonexistent/dir/m.txt", "-Ticks", "1"},
                       dir.Ruta(), entorno, 0, 15, 300);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_NE(r.salida.find("/nonexistent/dir/m.txt: cannot be written"), std::string::npos) << r.salida;
}

} // namespace
