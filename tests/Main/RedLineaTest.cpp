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

    // With the demo's options file for the network runs, copied as docs/mision-demo.md tells, when
    // "opcionesDemo"; else the calibrated defaults.
    bool Prepara(bool opcionesDemo = false) {
        if (!PreparaJuego(dir, entorno)) return false;
        entorno["KSTV2_PUERTO_RED"] = PuertoRedLinea();
        const std::string opciones = opcionesDemo
                                         ? LeeFichero(dir / "DATA/PRUEBAS/RED.CFG")
                                         : std::string("[ .TIPOCPU 2 .QUARN [ .EFECTOS_ATMOSFERICOS 0 ] ]\r\n");
        return !opciones.empty() && EscribeFichero(dir / "OUTPUT/KSTV2.CFG", opciones) &&
               EscribeFichero(dir / "OUTPUT_CLIENTE/KSTV2.CFG", opciones);
    }

    void Juega(const std::string& guionAnfitrion, const std::string& guionCliente) {
        ASSERT_TRUE(EscribeFichero(dir / "h.ent", guionAnfitrion));
        ASSERT_TRUE(EscribeFichero(dir / "c.ent", guionCliente));
        Lanza({"-Entrada", "h.ent"}, {"-Entrada", "c.ent"});
    }

    // Each side's switches after the network start; the reports are "h" and "c".
    void Lanza(std::vector<std::string> anfitrion, std::vector<std::string> cliente) {
        std::map<std::string, std::string> entornoCliente = entorno;
        entornoCliente["KSTV2_OUTPUT"] = dir / "OUTPUT_CLIENTE";
        anfitrion.insert(anfitrion.begin(), {"-playername", "JUGADOR", "-host"});
        anfitrion.insert(anfitrion.end(), {"-Informe", "h"});
        cliente.insert(cliente.begin(), {"-playername", "JUGADOR", "-ip", "127.0.0.1"});
        cliente.insert(cliente.end(), {"-Informe", "c"});
        ProcesoHijo h(KSTV_BINARIO, anfitrion, dir.Ruta(), entorno);
        ProcesoHijo c(KSTV_BINARIO, cliente, dir.Ruta(), entornoCliente);
        const ResultadoProceso rh = h.Termina(300);
        const ResultadoProceso rc = c.Termina(300);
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

namespace {

// The lines of a report that start with that word, whole.
std::vector<std::string> LineasRedLinea(const std::string& informe, const std::string& clase) {
    std::vector<std::string> r;
    std::istringstream in(informe);
    for (std::string l; std::getline(in, l);)
        if (l.compare(0, clase.size() + 1, clase + " ") == 0) r.push_back(l);
    return r;
}

// A TURNO line's words: turn, ticks after it, the two checksum words.
std::vector<int64_t> TurnoRedLinea(const std::string& linea) {
    std::istringstream w(linea);
    std::string clase;
    std::vector<int64_t> v(4, -1);
    w >> clase >> v[0] >> v[1] >> v[2] >> v[3];
    return v;
}

} // namespace

// The demo's network runs, with the demo's options file: the host opens the lobby and starts once both players have
// chosen (however fast the frames run), the client's orders from RED.ORD travel through the turns, and both machines
// play the same turns, with the same checksum words, and deliver the same orders at the same ticks. With the client's
// COMANDO moved a unit at tick 150 both report the turn of tick 150 as the first desynchronised one, and their words
// part there.
TEST(RedLinea, LasPartidasDeRedDeLaDemo) {
    for (const bool desincroniza : {false, true}) {
        SCOPED_TRACE(desincroniza);
        SalaRedLinea sala;
        ASSERT_TRUE(sala.Prepara(true));
        std::vector<std::string> cliente = {
            "-Entrada", "DATA/PRUEBAS/CLIENTE.ENT", "-Ordenes", "DATA/PRUEBAS/RED.ORD", "-Ticks", "250"};
        if (desincroniza) cliente.insert(cliente.end(), {"-Desincroniza", "150", "COMANDO"});
        sala.Lanza({"-Entrada", "DATA/PRUEBAS/HOST.ENT", "-Ticks", "250"}, cliente);
        const std::string h = LeeFichero(sala.dir / "h"), c = LeeFichero(sala.dir / "c");
        for (const std::string* informe : {&h, &c}) {
            EXPECT_NE(informe->find(" EstadoJuegoRed\n"), std::string::npos) << *informe;
            EXPECT_NE(informe->find("\nTICK 250\n"), std::string::npos) << *informe;
            EXPECT_EQ(LineasRedLinea(*informe, "ORDEN"),
                      (std::vector<std::string>{"ORDEN 40 COMANDO 20", "ORDEN 160 COMANDO 20"}));
        }
        const std::vector<std::string> th = LineasRedLinea(h, "TURNO"), tc = LineasRedLinea(c, "TURNO");
        ASSERT_FALSE(th.empty());
        // One line a turn, from turn 0; the last turn has played the 250 ticks (the run stops before the mission
        // fails, the patrol's bursts having killed COMANDO).
        for (size_t i = 0; i < th.size(); ++i) ASSERT_EQ(TurnoRedLinea(th[i])[0], int64_t(i)) << th[i];
        EXPECT_EQ(TurnoRedLinea(th.back())[1], 250);
        const std::vector<std::string> dh = LineasRedLinea(h, "DESINCRONIZACION");
        EXPECT_EQ(LineasRedLinea(c, "DESINCRONIZACION"), dh);
        if (!desincroniza) {
            EXPECT_EQ(th, tc);
            EXPECT_TRUE(dh.empty());
            continue;
        }
        ASSERT_EQ(dh.size(), 1u);
        const int64_t turno = std::stoll(dh[0].substr(dh[0].find(' ') + 1));
        ASSERT_EQ(th.size(), tc.size());
        ASSERT_LT(size_t(turno), th.size());
        // The turn that played tick 150 (151 ticks after it): equal words before, different there.
        EXPECT_EQ(TurnoRedLinea(th[size_t(turno)])[1], 151) << th[size_t(turno)];
        EXPECT_EQ(std::vector<std::string>(th.begin(), th.begin() + turno),
                  std::vector<std::string>(tc.begin(), tc.begin() + turno));
        EXPECT_NE(th[size_t(turno)], tc[size_t(turno)]);
    }
}

// -Desincroniza wants a tick and a token, and a network game: otherwise the run stops before its
// first frame, the switch named.
TEST(RedLinea, DesincronizaMalDadoSaleConUno) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const struct {
        std::vector<std::string> linea;
        const char* error;
    } casos[] = {
        {{"-Warp", "PUERTO", "-Desincroniza", "150", "COMANDO", "-Ticks", "5"}, "runs only in a network game"},
        {{"-Desincroniza", "150", "COMANDO"}, "runs only in a network game"},
        {{"-playername", "JUGADOR", "-host", "-Desincroniza", "diez", "COMANDO"}, "wants a tick from 0 up and a token"},
        {{"-playername", "JUGADOR", "-host", "-Desincroniza", "-1", "COMANDO"}, "wants a tick from 0 up and a token"},
        {{"-playername", "JUGADOR", "-host", "-Desincroniza", "150"}, "wants a tick from 0 up and a token"},
        {{"-playername", "JUGADOR", "-host", "-Desincroniza", "150", "COMANDO", "X"},
         "wants a tick from 0 up and a token"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea.size());
        const ResultadoProceso r = EjecutaHastaListo(c.linea, dir.Ruta(), entorno, 1);
        EXPECT_EQ(r.codigo, 1) << r.salida;
        EXPECT_EQ(r.salida.find(kLineaListo), std::string::npos) << r.salida;
        EXPECT_NE(r.salida.find(std::string("-Desincroniza ") + c.error), std::string::npos) << r.salida;
    }
}
