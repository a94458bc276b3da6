// A network game played from the main menu, as two processes on 127.0.0.1 driven by the demo's
// menu scripts: the host goes through the connection screen and the session list to the mission
// choice and hosts; the client finds the session (by the host's address, or by the local network's
// search), joins, and both say a chat line, take a character and play the mission in step.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A game port of this run's own (its discovery port is the next one), away from the default and
// from the runs of other test processes.
std::string PuertoMenusRed() {
    std::random_device d;
    std::mt19937 g(d() ^ static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return std::to_string(20000 + 2 * static_cast<int>(g() % 5000));
}

// The lines of a report that start with that word, whole.
std::vector<std::string> LineasMenusRed(const std::string& informe, const std::string& clase) {
    std::vector<std::string> r;
    std::istringstream in(informe);
    for (std::string l; std::getline(in, l);)
        if (l.compare(0, clase.size() + 1, clase + " ") == 0) r.push_back(l);
    return r;
}

// A CHAT line's text, without its frame.
std::vector<std::string> ChatMenusRed(const std::string& informe) {
    std::vector<std::string> r;
    for (const std::string& l : LineasMenusRed(informe, "CHAT")) {
        const size_t espacio = l.find(' ', 5);
        r.push_back(espacio == std::string::npos ? "" : l.substr(espacio + 1));
    }
    return r;
}

} // namespace

TEST(RedMenusLinea, DelMenuPrincipalALaMisionEnPaso) {
    for (const char* cliente : {"DATA/PRUEBAS/MENURED_CLIENTE.ENT", "DATA/PRUEBAS/MENURED_LAN.ENT"}) {
        SCOPED_TRACE(cliente);
        DirTemporal dir;
        std::map<std::string, std::string> entorno;
        ASSERT_TRUE(PreparaJuego(dir, entorno));
        entorno["KSTV2_PUERTO_RED"] = PuertoMenusRed();
        // Each machine its own output folder with the options file of the demo's network runs
        // (each turn's positions checksum on).
        const std::string opciones = LeeFichero(dir / "DATA/PRUEBAS/RED.CFG");
        ASSERT_FALSE(opciones.empty());
        ASSERT_TRUE(EscribeFichero(dir / "OUTPUT/KSTV2.CFG", opciones));
        ASSERT_TRUE(EscribeFichero(dir / "OUTPUT_CLIENTE/KSTV2.CFG", opciones));
        std::map<std::string, std::string> entornoCliente = entorno;
        entornoCliente["KSTV2_OUTPUT"] = dir / "OUTPUT_CLIENTE";
        ProcesoHijo h(KSTV_BINARIO,
                      {"-Invisible", "-Entrada", "DATA/PRUEBAS/MENURED_HOST.ENT", "-Ticks", "500", "-Informe", "h"},
                      dir.Ruta(), entorno);
        ProcesoHijo c(KSTV_BINARIO, {"-Invisible", "-Entrada", cliente, "-Ticks", "500", "-Informe", "c"}, dir.Ruta(),
                      entornoCliente);
        const ResultadoProceso rh = h.Termina(300);
        const ResultadoProceso rc = c.Termina(300);
        ASSERT_EQ(rh.codigo, 0) << rh.salida;
        ASSERT_EQ(rc.codigo, 0) << rc.salida;
        const std::string ih = LeeFichero(dir / "h"), ic = LeeFichero(dir / "c");
        for (const std::string* informe : {&ih, &ic}) {
            for (const char* pantalla : {" PantallaConexion\n", " PantallaSesiones\n", " PantallaPartidaRed\n",
                                         " EstadoBriefingRed\n", " EstadoJuegoRed\n", "\nTICK 500\n"})
                EXPECT_NE(informe->find(pantalla), std::string::npos) << pantalla << "\n" << *informe;
            EXPECT_EQ(ChatMenusRed(*informe), (std::vector<std::string>{"JUGADOR: buenas", "JUGADOR: hola"}));
            EXPECT_TRUE(LineasMenusRed(*informe, "DESCARTADO").empty());
        }
        EXPECT_NE(ih.find(" PantallaMisionesRed\n"), std::string::npos);
        const std::vector<std::string> th = LineasMenusRed(ih, "TURNO"), tc = LineasMenusRed(ic, "TURNO");
        ASSERT_GE(th.size(), 500u);
        EXPECT_EQ(th, tc);
        EXPECT_TRUE(LineasMenusRed(ih, "DESINCRONIZACION").empty());
        EXPECT_TRUE(LineasMenusRed(ic, "DESINCRONIZACION").empty());
    }
}
