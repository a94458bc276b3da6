// The demo's menu scripts of a network game played from the main menu ("-Entrada"), two
// machines on 127.0.0.1, each with its own output folder.
#include "ConstructorDatos/Ordenes.h"

#include <string>

namespace {

// The road from the main menu to the connection screen, its first row chosen; both machines.
const char* const kHastaConexion = "ESPERA PantallaVideo\n"
                                   "TECLA ESCAPE\n"
                                   "ESPERA PantallaPrincipal\n"
                                   "FRAMES 3\n"
                                   "TECLA DOWN\n"
                                   "TECLA ENTER\n"
                                   "ESPERA PantallaJugadoresRed\n"
                                   "FRAMES 3\n"
                                   "TECLA ENTER\n"
                                   "ESPERA PantallaConexion\n"
                                   "FRAMES 3\n";

// The host: the local network connection, the session list, the mission choice (PUERTO); it waits
// for the second player, says its chat line, waits for both lines, takes ESPIA, starts once both
// have chosen and skips the briefing for both.
const char* const kHost = "TECLA DOWN\n"
                          "TECLA ENTER\n"
                          "ESPERA PantallaSesiones\n"
                          "TECLA NEXT\n"
                          "ESPERA PantallaMisionesRed\n"
                          "FRAMES 3\n"
                          "TECLA ENTER\n"
                          "ESPERA PantallaPartidaRed\n"
                          "ESPERA JUGADORES 2\n"
                          "FRAMES 10\n"
                          "TEXTO buenas\n"
                          "TECLA ENTER\n"
                          "ESPERA CHAT 2\n"
                          "CLIC 146 157\n"
                          "ESPERA ESCOGIDOS\n"
                          "FRAMES 3\n"
                          "CLIC 244 422\n"
                          "ESPERA EstadoBriefingRed\n"
                          "FRAMES 5\n"
                          "TECLA ESCAPE\n";

// The client's join once the session is listed: it answers the host's chat line with its own,
// waits for both lines and takes COMANDO.
const char* const kUnion = "ESPERA PantallaSesiones\n"
                           "ESPERA SESIONES 1\n"
                           "TECLA ENTER\n"
                           "ESPERA PantallaPartidaRed\n"
                           "ESPERA JUGADORES 2\n"
                           "ESPERA CHAT 1\n"
                           "TEXTO hola\n"
                           "TECLA ENTER\n"
                           "ESPERA CHAT 2\n"
                           "CLIC 69 157\n";

// The client by the host's address (the connection's address field), or by the local network's
// search.
const char* const kClienteDireccion = "TECLA DOWN\n"
                                      "TECLA DOWN\n"
                                      "FRAMES 3\n"
                                      "TEXTO 127.0.0.1\n"
                                      "TECLA ENTER\n";
const char* const kClienteLocal = "TECLA DOWN\n"
                                  "TECLA ENTER\n";

int EscribeMenusRedDemo(const std::string& dirDemo) {
    const std::string dir = dirDemo + "/DATA/PRUEBAS/";
    const std::string comun = kHastaConexion;
    return EscribeFicheroDatos(dir + "MENURED_HOST.ENT", "# The host, from the main menu.\n" + comun + kHost) &&
                   EscribeFicheroDatos(dir + "MENURED_CLIENTE.ENT",
                                       "# The client, from the main menu, by the host's address.\n" + comun +
                                           kClienteDireccion + kUnion) &&
                   EscribeFicheroDatos(dir + "MENURED_LAN.ENT",
                                       "# The client, from the main menu, by the local network's search.\n" + comun +
                                           kClienteLocal + kUnion)
               ? 0
               : 1;
}

const bool g_paso = RegistraPasoDemo({"network menu scripts", 63, EscribeMenusRedDemo});

} // namespace
