// The demo's developer-run scripts, below DATA/PRUEBAS.
#include "ConstructorDatos/Ordenes.h"

#include <string>

namespace {

// "-Mensajes": COMANDO boards JEEP1 in the yard, drives it east by keys past the lamp, hands it a
// point 350 ahead of its start (message 7's record: x, y, z, a spare word, the speed mode) and gets
// out once it has stopped there. Meanwhile BOTE1 is inflated and sent 120 north across the deep water.
// Then COMANDO gets into ASCENSOR1 on the quay and rides it up to the platform.
// LANCHA1, east of the bridge, is sent 120 north too; PATRULLERA1, under the bridge,
// is sent 120 north.
const char* const kVehiculosMsj = "# COMANDO drives JEEP1 east along the yard and leaves it; BOTE1 crosses the water;\n"
                                  "# COMANDO rides ASCENSOR1 up.\n"
                                  "10 SUBE COMANDO JEEP1\n"
                                  "12 MENSAJE BOTE1 42\n"
                                  "14 MENSAJE BOTE1 7 40.0 360.0 -45.0 0 0\n"
                                  "15 MENSAJE LANCHA1 7 160.0 360.0 -45.0 0 0\n"
                                  "15 MENSAJE PATRULLERA1 7 100.0 370.0 -45.0 0 0\n"
                                  "16 MENSAJE JEEP1 16\n"
                                  "20 TECLAS JEEP1 ADELANTE\n"
                                  "60 TECLAS JEEP1 -\n"
                                  "60 MENSAJE JEEP1 18\n"
                                  "70 MENSAJE JEEP1 7 850.0 650.0 0.0 0 0\n"
                                  "250 BAJA COMANDO\n"
                                  "300 SUBE COMANDO ASCENSOR1\n"
                                  "301 MENSAJE ASCENSOR1 27\n";

// "-Mensajes": TANQUE1 in the yard, under direct control, is given the left-turn key alone.
const char* const kTanqueMsj = "# TANQUE1 turns on the spot by keys.\n"
                               "10 MENSAJE TANQUE1 16\n"
                               "12 TECLAS TANQUE1 IZQUIERDA\n"
                               "60 TECLAS TANQUE1 -\n";

// "-Mensajes": CANION1 on the quay, facing the water, is told to face heading 45 (a binary angle).
const char* const kCanionMsj = "# CANION1 turns to face north-east.\n"
                               "10 MENSAJE CANION1 25 536870912\n";

// "-Ordenes" in MUELLE: CIVIL1 walks east, crouches, walks crouched toward the radio, stands, uses
// the radio, acts on it, climbs the quay's ladder onto the step, opens the store room's sector door
// north of it and walks through into the room.
const char* const kCivilOrd = "# CIVIL1 through its scripted steps.\n"
                              "5 CIVIL1 20 0 PUERTO1 160 160 0\n"
                              "40 CIVIL1 25 0\n"
                              "60 CIVIL1 20 0 PUERTO1 130 190 0\n"
                              "110 CIVIL1 25 0\n"
                              "130 CIVIL1 221 0 RADIO1\n"
                              "170 CIVIL1 341 0 RADIO1\n"
                              "210 CIVIL1 63 0 ESCALA_MUELLE\n"
                              "340 CIVIL1 218 0 PS_TRASTERO\n"
                              "420 CIVIL1 20 0 PUERTO1 230 240 40\n";

// "-Ordenes" in PUERTO: COMANDO takes the pistol and fires a shot along the quay out of SOLDADO1's
// sight, puts it away, takes the grenades and breaches the warehouse wall line with one; he goes
// into the warehouse by the quay's door and slips out through its window onto the west quay,
// switches the lamp off, hides in the foxhole and comes out, slips back in through the window,
// opens and closes the office's sector door, pulls the gate's lever on the ramp (which bars the
// office door), comes back down and climbs to the loft. The marks give the ticks of the straight
// run at which he lies hidden, the office door swings shut and the grenade's blast runs.
const char* const kObjetosOrd = "# COMANDO through the quay's items and the warehouse's scenery.\n"
                                "#EXPLOSION 272\n"
                                "#ESCONDIDO 700\n"
                                "#PUERTA 1105\n"
                                "2 COMANDO 44 0 PISTOLA_MUELLE\n"
                                "80 COMANDO 8 0 PUERTO1 615 200 0\n"
                                "150 COMANDO 4 0\n"
                                "170 COMANDO 44 0 GRANADAS\n"
                                "250 COMANDO 116 0 PUERTO1 750 95 0\n"
                                "320 COMANDO 43 0 PU_MUELLE\n"
                                "400 COMANDO 173 0 C_VE_PUERTO_01\n"
                                "460 COMANDO 236 0 SW_FAROL\n"
                                "560 COMANDO 194 0 FOSA_MUELLE\n"
                                "720 COMANDO 195 0\n"
                                "780 COMANDO 173 0 VE_PUERTO_01\n"
                                "900 COMANDO 218 0 PS_OFICINA\n"
                                "1100 COMANDO 218 0 PS_OFICINA\n"
                                "1300 COMANDO 236 0 SW_PORTON\n"
                                "1460 COMANDO 20 0 PUERTO2 40 70 0\n"
                                "1600 COMANDO 63 0 ES_ALTILLO\n";
// "-Pasos" in PUERTO: COMANDO waits in the warehouse (ESPIA with him), is put down in the barracks
// yard against its guard's right side, where the guard feels him before he sees him, then in front
// of him, then back at his start, where the patrol's round brings him into its sight, and taken
// back inside before the patrol's fire kills him.
const char* const kPatioAlarma = "# COMANDO touches SOLDADO3 unseen, appears before him, then goes back to his\n"
                                 "# start where PAT1 comes to see him, and goes again before the shots kill him.\n"
                                 "1 TELEPORTA COMANDO 100 100 0 PUERTO2\n"
                                 "1 TELEPORTA ESPIA 130 100 0 PUERTO2\n"
                                 "85 TELEPORTA COMANDO 318 80 0 PUERTO3 90\n"
                                 "100 TELEPORTA COMANDO 330 140 0 PUERTO3 0\n"
                                 "106 TELEPORTA COMANDO 650 150 0 PUERTO1\n"
                                 "160 TELEPORTA COMANDO 100 100 0 PUERTO2\n";
// "-Pasos" in PUERTO: the yard's grenadier asked twice for a grenade (COMANDO and ESPIA kept in the
// warehouse): first at a point in the open, thrown from where he stands, then from a throwing point.
const char* const kPatioGranada = "# GRANADERO1 throws his two grenades: at a point, then from a throwing point.\n"
                                  "1 TELEPORTA COMANDO 100 100 0 PUERTO2\n"
                                  "1 TELEPORTA ESPIA 130 100 0 PUERTO2\n"
                                  "100 MENSAJEPOS GRANADERO1 209 420 260 0 PUERTO3\n"
                                  "300 MENSAJEPOS GRANADERO1 210 470 160 0 PUERTO3 520 300 0 PUERTO3\n";
// "-Pasos" in PUERTO: the yard at ease (COMANDO and ESPIA wait in the warehouse, out of the patrol's
// sight), until SOLDADO4 is knocked out for 400 ticks and SOLDADO5 dies.
const char* const kPatioCalma = "# The barracks yard at ease, then a knock-out and a body.\n"
                                "1 TELEPORTA COMANDO 100 100 0 PUERTO2\n"
                                "1 TELEPORTA ESPIA 130 100 0 PUERTO2\n"
                                "600 MENSAJE SOLDADO4 146 400\n"
                                "1200 MATA SOLDADO5\n";

// "-Entrada" from the program's start: the main road through the menus around the demo mission,
// with SALIDA.PAS winning PUERTO. Each key waits for its screen and a few frames more.
const char* const kMenusEnt = "# Intro, main menu, players, campaign: PUERTO starts.\n"
                              "ESPERA PantallaVideo\n"
                              "TECLA ESCAPE\n"
                              "ESPERA PantallaPrincipal\n"
                              "TECLA ENTER\n"
                              "ESPERA PantallaJugadores\n"
                              "TECLA ENTER\n"
                              "ESPERA PantallaCampana\n"
                              "TECLA ENTER\n"
                              "ESPERA EstadoBriefing\n"
                              "TECLA ESCAPE\n"
                              "# Won: mission complete, the collection, the score; then the next mission.\n"
                              "ESPERA PantallaMisionCompleta\n"
                              "FRAMES 5\n"
                              "TECLA ENTER\n"
                              "ESPERA PantallaColeccionario\n"
                              "FRAMES 5\n"
                              "TECLA ENTER\n"
                              "ESPERA PantallaPuntos\n"
                              "FRAMES 5\n"
                              "TECLA ENTER\n"
                              "ESPERA EstadoBriefing\n"
                              "FRAMES 5\n"
                              "TECLA ESCAPE\n"
                              "# The in-game menu: save in slot 0, the options open and close, exit.\n"
                              "ESPERA EstadoJuego\n"
                              "FRAMES 5\n"
                              "TECLA ESCAPE\n"
                              "ESPERA PantallaInGame\n"
                              "FRAMES 5\n"
                              "TECLA DOWN\n"
                              "TECLA DOWN\n"
                              "TECLA DOWN\n"
                              "TECLA DOWN\n"
                              "TECLA DOWN\n"
                              "TECLA ENTER\n"
                              "ESPERA PantallaGrabarPartida\n"
                              "FRAMES 5\n"
                              "TECLA ENTER\n"
                              "FRAMES 5\n"
                              "TEXTO uno\n"
                              "TECLA ENTER\n"
                              "FRAMES 5\n"
                              "TECLA ESCAPE\n"
                              "ESPERA PantallaInGame\n"
                              "FRAMES 5\n"
                              "TECLA DOWN\n"
                              "TECLA ENTER\n"
                              "ESPERA PantallaOpciones\n"
                              "FRAMES 5\n"
                              "TECLA ESCAPE\n"
                              "ESPERA PantallaInGame\n"
                              "FRAMES 5\n"
                              "TECLA UP\n"
                              "TECLA UP\n"
                              "TECLA UP\n"
                              "TECLA UP\n"
                              "TECLA UP\n"
                              "TECLA UP\n"
                              "TECLA ENTER\n"
                              "# The question: yes.\n"
                              "FRAMES 5\n"
                              "TECLA ENTER\n"
                              "# Back in the main menu: players, campaign, the saved games, slot 0.\n"
                              "ESPERA PantallaPrincipal\n"
                              "FRAMES 5\n"
                              "TECLA ENTER\n"
                              "ESPERA PantallaJugadores\n"
                              "FRAMES 5\n"
                              "TECLA ENTER\n"
                              "ESPERA PantallaCampana\n"
                              "FRAMES 5\n"
                              "CLIC 70 300\n"
                              "ESPERA PantallaCargarPartida\n"
                              "FRAMES 5\n"
                              "TECLA ENTER\n"
                              "ESPERA EstadoJuego\n"
                              "FRAMES 10\n"
                              "FIN\n";
// "-Pasos" with MENUS.ENT: COMANDO is put on the north bank's way out and PUERTO is won.
const char* const kSalidaPas = "# COMANDO reaches the way out.\n"
                               "5 TELEPORTA COMANDO 230 430 0 PUERTO1\n";

// "-Entrada" with "-Warp PUERTO": the game in a window, the developers' code, the developer panel
// (Ctrl+-), then three of its boxes: the character list, the viewer's sector outlines and the
// screen's frame-rate page.
const char* const kPanelEnt = "ESPERA EstadoJuego\n"
                              "TECLA ENTER ALT\n"
                              "TEXTO QUILVERTO\n"
                              "TECLA - CTRL\n"
                              "40 CONTROL DEVELOPER 1071\n"
                              "40 CONTROL DEVELOPER 1023\n"
                              "40 CONTROL DEVELOPER 1022\n";

// A network game of PUERTO over 127.0.0.1 ("-playername JUGADOR -host -Entrada HOST.ENT -Ticks N" and
// "-playername JUGADOR -ip 127.0.0.1 -Entrada CLIENTE.ENT -Ordenes RED.ORD -Ticks N"): the host opens
// the lobby and takes ESPIA, the client takes COMANDO; the host starts once both have chosen and
// skips the briefing for both; the runs end with their ticks.
const char* const kHostEnt = "ESPERA PantallaMisionesRed\n"
                             "FRAMES 3\n"
                             "TECLA ENTER\n"
                             "ESPERA PantallaPartidaRed\n"
                             "ESPERA JUGADORES 2\n"
                             "FRAMES 10\n"
                             "CLIC 146 157\n"
                             "ESPERA ESCOGIDOS\n"
                             "FRAMES 3\n"
                             "CLIC 244 422\n"
                             "ESPERA EstadoBriefingRed\n"
                             "FRAMES 5\n"
                             "TECLA ESCAPE\n";
const char* const kClienteEnt = "ESPERA PantallaPartidaRed\n"
                                "ESPERA JUGADORES 2\n"
                                "FRAMES 10\n"
                                "CLIC 69 157\n";
// The options file for the network runs, copied as KSTV2.CFG into each machine's output folder:
// the machine counts as timed (no calibration mission) and each turn's positions checksum is on, so
// both write their TURNO lines; the weather is off (the rain's sounds follow what each machine shows).
const char* const kRedCfg =
    "[ .TIPOCPU 2 .QUARN [ .EFECTOS_ATMOSFERICOS 0 ] .INFORED [ .DEBUG [ .USAR_COMPROBACION_CRC 1 ] ] ]\r\n";
// "-Ordenes" with CLIENTE.ENT: the client's orders to COMANDO, played at these ticks on both machines.
const char* const kRedOrd = "# COMANDO walks south along the quay, then north.\n"
                            "40 COMANDO 20 0 PUERTO1 650 250 0\n"
                            "160 COMANDO 20 0 PUERTO1 650 100 0\n";

// "-Pasos" in MUELLE: SOLDADO1 is put in the warehouse, out of the way; COMANDO is put on the
// guard dog's round, ahead of it on its walk east, for the dog to see, bark at, chase and bite.
const char* const kPerroPas = "# PERRO1 finds COMANDO on its round.\n"
                              "1 TELEPORTA SOLDADO1 100 100 0 PUERTO2\n"
                              "20 TELEPORTA COMANDO 130 85 0 PUERTO1 180\n";

// "-Ordenes" in MUELLE: COMANDO takes the quay's pistol, is placed on the quay across the water
// (the way round passes the far bank, the mission's way out) and shoots SOLDADO1 dead at the end
// of his round, where CIVIL1 sees the body and escapes.
const char* const kDisparoOrd = "# COMANDO shoots SOLDADO1 dead before CIVIL1.\n"
                                "2 COMANDO 44 0 PISTOLA_MUELLE\n"
                                "70 COMANDO 26 0 PUERTO1 180 120 0\n"
                                "80 COMANDO 5 0 SOLDADO1\n"
                                "95 COMANDO 5 0 SOLDADO1\n"
                                "110 COMANDO 5 0 SOLDADO1\n";

// "-Pasos" in MUELLE: PRESO1, tied in the yard, is freed; HERIDO1, lying dying there, is healed.
const char* const kPresosPas = "# PRESO1 freed; HERIDO1 healed.\n"
                               "20 MENSAJE PRESO1 205\n"
                               "150 MENSAJE HERIDO1 111\n";

int EscribePruebasDemo(const std::string& dirDemo) {
    return EscribeFicheroDatos(dirDemo + "/DATA/PRUEBAS/VEHICULOS.MSJ", std::string(kVehiculosMsj)) &&
                   EscribeFicheroDatos(dirDemo + "/DATA/PRUEBAS/TANQUE.MSJ", std::string(kTanqueMsj)) &&
                   EscribeFicheroDatos(dirDemo + "/DATA/PRUEBAS/CANION.MSJ", std::string(kCanionMsj)) &&
                   EscribeFicheroDatos(dirDemo + "/DATA/PRUEBAS/CIVIL.ORD", std::string(kCivilOrd)) &&
                   EscribeFicheroDatos(dirDemo + "/DATA/MISIONES/PUERTO/OBJETOS.ORD", std::string(kObjetosOrd)) &&
                   EscribeFicheroDatos(dirDemo + "/DATA/PRUEBAS/PATIO_ALARMA.TXT", std::string(kPatioAlarma)) &&
                   EscribeFicheroDatos(dirDemo + "/DATA/PRUEBAS/PATIO_CALMA.TXT", std::string(kPatioCalma)) &&
                   EscribeFicheroDatos(dirDemo + "/DATA/PRUEBAS/PATIO_GRANADA.TXT", std::string(kPatioGranada)) &&
                   EscribeFicheroDatos(dirDemo + "/DATA/PRUEBAS/MENUS.ENT", std::string(kMenusEnt)) &&
                   EscribeFicheroDatos(dirDemo + "/DATA/PRUEBAS/SALIDA.PAS", std::string(kSalidaPas)) &&
                   EscribeFicheroDatos(dirDemo + "/DATA/PRUEBAS/PANEL.ENT", std::string(kPanelEnt)) &&
                   EscribeFicheroDatos(dirDemo + "/DATA/PRUEBAS/HOST.ENT", std::string(kHostEnt)) &&
                   EscribeFicheroDatos(dirDemo + "/DATA/PRUEBAS/CLIENTE.ENT", std::string(kClienteEnt)) &&
                   EscribeFicheroDatos(dirDemo + "/DATA/PRUEBAS/RED.ORD", std::string(kRedOrd)) &&
                   EscribeFicheroDatos(dirDemo + "/DATA/PRUEBAS/RED.CFG", std::string(kRedCfg)) &&
                   EscribeFicheroDatos(dirDemo + "/DATA/PRUEBAS/PERRO.PAS", std::string(kPerroPas)) &&
                   EscribeFicheroDatos(dirDemo + "/DATA/PRUEBAS/DISPARO.ORD", std::string(kDisparoOrd)) &&
                   EscribeFicheroDatos(dirDemo + "/DATA/PRUEBAS/PRESOS.PAS", std::string(kPresosPas))
               ? 0
               : 1;
}

const bool g_paso = RegistraPasoDemo({"developer-run scripts", 63, EscribePruebasDemo});

} // namespace
