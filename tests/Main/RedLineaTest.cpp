// The network start of the command line, as a process: hosting goes on to the menus, a
// contradictory or incomplete line shows the connection error and the program exits; a known
// player goes straight to the mission choice (host) or the wait for the host (client), and the two
// meet in the lobby over 127.0.0.1.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

TEST(RedLinea, HospedaOFallaConElErrorDeConexion) {
    DirTemporal dir;
    ASSERT_TRUE(EjecutaDatos({"demo", dir.Ruta()}));
    struct {
        std::vector<std::string> linea;
        bool arranca;
    } casos[] = {
        {{"-playername", "Jugador", "-host"}, true},
        {{"-playername", "NADIE", "-host"}, true},
        {{"-playername", "Jugador", "-ip", "127.0.0.1", "-host"}, false},
        {{"-playername", "Jugador"}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea.size());
        ResultadoProceso r = EjecutaHastaListo(c.linea, dir.Ruta(), EntornoJuego(dir), 1);
        if (c.arranca) {
            EXPECT_EQ(r.codigo, 0) << r.salida;
            EXPECT_NE(r.salida.find(kLineaListo), std::string::npos) << r.salida;
        } else {
            EXPECT_NE(r.codigo, 0) << r.salida;
            EXPECT_EQ(r.salida.find(kLineaListo), std::string::npos) << r.salida;
            EXPECT_NE(r.salida.find("No se pudo establecer la conexi"), std::string::npos) << r.salida;
            EXPECT_NE(r.salida.find("start-up failed at network start"), std::string::npos) << r.salida;
        }
    }
}

namespace {

// The PANTALLA lines of a report, without their frames.
std::vector<std::string> PantallasRedLinea(const std::string& informe) {
    std::vector<std::string> r;
    std::istringstream in(informe);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        std::string clase, frame, pantalla;
        w >> clase >> frame >> pantalla;
        if (clase == "PANTALLA") r.push_back(pantalla);
    }
    return r;
}

// A game port of this run's own (its discovery port is the next one), away from the default and
// from the runs of other test processes.
std::string PuertoRedLinea() {
    std::random_device d;
    std::mt19937 g(d() ^ static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return std::to_string(40000 + 2 * static_cast<int>(g() % 10000));
}

} // namespace

// The start-up screen of a network game from the command line: the intro is not shown; a player
// with a profile goes to the mission choice or the wait for the host, one without a profile to the
// network profile screen.
TEST(RedLinea, PantallaDeArranqueSinIntro) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    entorno["KSTV2_PUERTO_RED"] = PuertoRedLinea();
    struct {
        std::vector<std::string> linea;
        const char* pantalla;
    } casos[] = {
        {{"-playername", "JUGADOR", "-host"}, "PantallaMisionesRed"},
        {{"-playername", "JUGADOR", "-ip", "127.0.0.1"}, "PantallaEsperaServidor"},
        {{"-playername", "NADIE", "-host"}, "PantallaJugadoresRed"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pantalla);
        ASSERT_TRUE(EscribeFichero(dir / "r.ent", std::string("ESPERA ") + c.pantalla + "\nFRAMES 2\nFIN\n"));
        std::vector<std::string> linea = c.linea;
        linea.insert(linea.end(), {"-Entrada", "r.ent", "-Informe", "r"});
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, linea, dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const std::vector<std::string> pantallas = PantallasRedLinea(LeeFichero(dir / "r"));
        ASSERT_FALSE(pantallas.empty());
        EXPECT_EQ(pantallas.front(), c.pantalla);
        for (const std::string& p : pantallas) EXPECT_NE(p, "PantallaVideo");
    }
}

namespace {

// A host and a client on 127.0.0.1 over a port of their own, each with its own output folder,
// each played by its own menu script; both must leave with 0.
struct SalaRedLinea {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;

    bool Prepara() {
        if (!PreparaJuego(dir, entorno)) return false;
        entorno["KSTV2_PUERTO_RED"] = PuertoRedLinea();
        return EscribeFichero(dir / "OUTPUT_CLIENTE/KSTV2.CFG", kOpcionesCalibradas);
    }

    void Juega(const std::string& guionAnfitrion, const std::string& guionCliente) {
        ASSERT_TRUE(EscribeFichero(dir / "h.ent", guionAnfitrion));
        ASSERT_TRUE(EscribeFichero(dir / "c.ent", guionCliente));
        std::map<std::string, std::string> entornoCliente = entorno;
        entornoCliente["KSTV2_OUTPUT"] = dir / "OUTPUT_CLIENTE";
        ProcesoHijo anfitrion(KSTV_BINARIO, {"-playername", "JUGADOR", "-host", "-Entrada", "h.ent", "-Informe", "h"},
                              dir.Ruta(), entorno);
        ProcesoHijo cliente(KSTV_BINARIO,
                            {"-playername", "JUGADOR", "-ip", "127.0.0.1", "-Entrada", "c.ent", "-Informe", "c"},
                            dir.Ruta(), entornoCliente);
        const ResultadoProceso rh = anfitrion.Termina(300);
        const ResultadoProceso rc = cliente.Termina(300);
        EXPECT_EQ(rh.codigo, 0) << rh.salida;
        EXPECT_EQ(rc.codigo, 0) << rc.salida;
    }
};

} // namespace

// Host and client find each other: both reach the lobby, list two players and leave with 0.
TEST(RedLinea, AnfitrionYClienteSeEncuentranEnLaSala) {
    SalaRedLinea sala;
    ASSERT_TRUE(sala.Prepara());
    // The client may find the host at its first look, before its wait screen is reported.
    sala.Juega("ESPERA PantallaMisionesRed\nFRAMES 3\nTECLA ENTER\n"
               "ESPERA PantallaPartidaRed\nESPERA JUGADORES 2\nFRAMES 20\nFIN\n",
               "ESPERA PantallaPartidaRed\nESPERA JUGADORES 2\nFRAMES 20\nFIN\n");
    for (const char* informe : {"h", "c"}) {
        SCOPED_TRACE(informe);
        const std::vector<std::string> pantallas = PantallasRedLinea(LeeFichero(sala.dir / informe));
        ASSERT_FALSE(pantallas.empty());
        EXPECT_EQ(pantallas.back(), "PantallaPartidaRed");
    }
}

// Past the lobby: each takes one of PUERTO's two characters, the host starts, both skip the
// briefing and play the mission in step (both ends keep the same turn buffer) until they leave.
TEST(RedLinea, AnfitrionYClienteJueganPuerto) {
    SalaRedLinea sala;
    ASSERT_TRUE(sala.Prepara());
    const std::string juego =
        "ESPERA EstadoBriefingRed\nFRAMES 5\nTECLA ESCAPE\nESPERA EstadoJuegoRed\nFRAMES 100\nFIN\n";
    sala.Juega("ESPERA PantallaMisionesRed\nFRAMES 3\nTECLA ENTER\n"
               "ESPERA PantallaPartidaRed\nESPERA JUGADORES 2\nFRAMES 10\n"
               "CLIC 69 157\nFRAMES 30\nCLIC 244 422\n" +
                   juego,
               "ESPERA PantallaPartidaRed\nESPERA JUGADORES 2\nFRAMES 10\nCLIC 146 157\n" + juego);
    for (const char* nombre : {"h", "c"}) {
        SCOPED_TRACE(nombre);
        const std::string informe = LeeFichero(sala.dir / nombre);
        EXPECT_NE(informe.find(" PUERTO PUERTO\n"), std::string::npos) << informe;
        EXPECT_NE(informe.find(" EstadoJuegoRed\n"), std::string::npos) << informe;
    }
}
