// The diver BUZO: the diving ground BUCEO with a civilian standing on the sea bed's trench whose
// script's first statement, EMERGER, takes it up into the harbour's water by the sea bed's way up.
#include "ConstructorDatos/MisionBuzo.h"

#include "ConstructorDatos/MisionBuceo.h"

#include <string>

namespace {

// The place must agree with the sea bed's floor in MisionBuceo.cpp: x 30, y 300 lies in the trench
// polygon (0..60 by 200..400), whose ALTURA is the same -145.
const char* const kBuzo =
    "  # A civilian standing on the trench's floor, 100 below the harbour's water, led by the script\n"
    "  # group BUZO.\n"
    "  [ .TOKEN BUZO1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC FONDO1 .XYZ ( 30 300 -145 ) ] .ANGULO 90 "
    ".BANDO NEUTRAL .VIDA 100\n"
    "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
    "    .MOTOR ( MotorPeaton [ ] )\n"
    "    .COMPORTAMIENTO ( ComporAliadoScript [ .CIVIL 1 .POSTURA_INICIAL NORMAL .GESTOR_MOVIMIENTO [ ]\n"
    "      .VIGILADOR [ .LONG_CORTA 300 .LONG_NORMAL 600 .LONG_LARGA 601 .AMPL_CORTA 30 .AMPL_NORMAL 40\n"
    "        .AMPL_LARGA 60 .MAX_ANG_BARRIDO 45 ] ] )\n"
    "    .ANIMADOR ( AnimadorHumano [ .ANIM CHUSMA.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
    "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n";

// MIEMBROS refers to the entity by its token, so BUZO1 here and in kBuzo must change together, as
// must SUBE in its two places.
const char* const kGrupoBuzo =
    "      # The diver's group: it surfaces at once, then waits.\n"
    "      [ .NOMBRE BUZO .FLAGS_CONFIGURABLES_EP ( ) .VARIABLES ( ) .GRUPO_ASESINO \"\"\n"
    "        .MIEMBROS ( BUZO1 ) .FLAGS_ESTADO_PUBLICO ( TODOS_MIEMBROS_MUERTOS )\n"
    "        .SCRIPTS ( [ .NOMBRE SUBE .SIMPLE 1 .ORDENES ( ! EMERGER ! ESPERAR_INFINITO ) ] )\n"
    "        .SCRIPT_DE_GRUPO [ .CONTADOR_DISPAROS_MATA 0 .ORDENES ( ! LANZAR_SCRIPT SUBE "
    "! ESPERAR_INFINITO ) ] ]\n";

} // namespace

// Gives an empty string when either anchor is absent, never a half-edited mission; an empty base
// text ends the same way, since the first search then fails.
std::string TextoMisionBuzoDemo() {
    std::string t = TextoMisionBuceoDemo();
    const size_t i = t.find("  [ .TOKEN TANQUE1 ");
    if (i == std::string::npos) return {};
    t.insert(i, kBuzo);
    // Searched only after the first insertion, which shifts whatever follows it. The anchor is a
    // comment line of the inherited text, so rewording it there empties this mission.
    const size_t g = t.find("      # The yard's harbour worker waits where he stands.\n");
    if (g == std::string::npos) return {};
    t.insert(g, kGrupoBuzo);
    return t;
}
