// The militia MILICIA: the harbour with a militiaman whose rifle comes from his crowd type (loaded
// with the weapon type's rounds) and who carries a bazooka that can leave him and come back, and a
// quay worker whose script walks a mission route.
#include "ConstructorDatos/MisionMilicia.h"

#include "ConstructorDatos/EscritorBichos.h"

#include <string>

namespace {

std::string TextoMilicianoMilicia() {
    return "  # A militiaman at the yard's east end, facing west: crowd type MILICIANO (rifle, 20 rounds).\n"
           "  [ .TOKEN MILICIANO1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 1020 680 0 ) ] .ANGULO 180 "
           ".BANDO ALIADO\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
           "    .MOTOR ( MotorPeaton [ ] ) .VISTA ( VistaTriangular [ .AMPLITUD 120 ] )\n"
           "    .CONTENEDOR 1 .BICHOS (\n"
           "  [ .TOKEN BAZOOKA_M1 .POS [ .ESC PUERTO1 .XYZ ( 1020 680 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS 7000\n"
           "    .BICHOENCUAD [ .DIMBICHOX 4 .DIMBICHOY 1 .GFX CBAZOKA ] .ZONASELECCION ( ) .COLORPUNTOLIBRETA OBJETO\n"
           "    .COMPORTAMIENTO ( ComporBazooka [ .NUMBALAS 2 .NUMUNIDADES 1 ] ) ]\n"
           "    )\n"
           "    .COMPORTAMIENTO ( ComporAliadoScript [ .SOLDADO_ALIADO 1 .POSTURA_INICIAL NORMAL\n"
           "      .ANIMINICIAL \"AliFus1.ani\" .PARAMETRICO 1 .TIPO_CHUSMA_PARAMETRICO MILICIANO .DISPARADOR [ ]\n"
           "      .VIGILADOR [ .LONG_CORTA 300 .LONG_NORMAL 600 .LONG_LARGA 601 .AMPL_CORTA 30 .AMPL_NORMAL 40\n"
           "        .AMPL_LARGA 60 .MAX_ANG_BARRIDO 45 ] .GESTOR_MOVIMIENTO [ ] ] )\n"
           "    .ANIMADOR ( AnimadorHumano [ .ANIM CHUSMA.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n";
}

// A harbour worker on the quay whose script walks him along the mission's route PATRULLA.
const char* const kRondero =
    "  # A harbour worker on the quay, led by the script group RONDA_MILICIA.\n"
    "  [ .TOKEN RONDERO1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 100 100 0 ) ] .ANGULO 0 "
    ".BANDO NEUTRAL .VIDA 100\n"
    "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
    "    .MOTOR ( MotorPeaton [ ] )\n"
    "    .COMPORTAMIENTO ( ComporAliadoScript [ .CIVIL 1 .POSTURA_INICIAL NORMAL .GESTOR_MOVIMIENTO [ ]\n"
    "      .VIGILADOR [ .LONG_CORTA 300 .LONG_NORMAL 600 .LONG_LARGA 601 .AMPL_CORTA 30 .AMPL_NORMAL 40\n"
    "        .AMPL_LARGA 60 .MAX_ANG_BARRIDO 45 ] ] )\n"
    "    .ANIMADOR ( AnimadorHumano [ .ANIM CHUSMA.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
    "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n";

const char* const kGrupoRondero =
    "      # The quay worker's group: he walks the route PATRULLA, back and forth.\n"
    "      [ .NOMBRE RONDA_MILICIA .FLAGS_CONFIGURABLES_EP ( ) .VARIABLES ( ) .GRUPO_ASESINO \"\"\n"
    "        .MIEMBROS ( RONDERO1 ) .FLAGS_ESTADO_PUBLICO ( TODOS_MIEMBROS_MUERTOS )\n"
    "        .SCRIPTS ( [ .NOMBRE RONDA .SIMPLE 1 .ORDENES ( ! USA_RUTA PATRULLA ! ESPERAR_INFINITO ) ] )\n"
    "        .SCRIPT_DE_GRUPO [ .CONTADOR_DISPAROS_MATA 0 .ORDENES ( ! LANZAR_SCRIPT RONDA ! ESPERAR_INFINITO ) ] ]\n";

// The sentry's group: his script takes his kind out of others' sight for 100 ticks, then gives it back.
const char* const kGrupoVelo =
    "      # The sentry's group: unseen as a soldier for 100 ticks, then seen again.\n"
    "      [ .NOMBRE VELO_SOLDADO .FLAGS_CONFIGURABLES_EP ( ) .VARIABLES ( ) .GRUPO_ASESINO \"\"\n"
    "        .MIEMBROS ( SOLDADO1 ) .FLAGS_ESTADO_PUBLICO ( TODOS_MIEMBROS_MUERTOS )\n"
    "        .SCRIPTS ( [ .NOMBRE VELO .SIMPLE 1\n"
    "          .ORDENES ( ! SET_INVISIBLE TRUE ! ESPERAR_TIEMPO 100 ! SET_INVISIBLE FALSE ! ESPERAR_INFINITO ) ] )\n"
    "        .SCRIPT_DE_GRUPO [ .CONTADOR_DISPAROS_MATA 0 .ORDENES ( ! LANZAR_SCRIPT VELO ! ESPERAR_INFINITO ) ] ]\n";

// The patrol's group: after 40 ticks its script takes the patrol soldiers' kind out of others' sight
// for 100 ticks, then gives it back. A patrol is no creature a group can list; it names the sergeant,
// who passes the group's launch on to his patrol.
const char* const kGrupoManto =
    "      # The patrol's group: PAT1 waits, then is unseen as patrol soldiers for 100 ticks, then seen again.\n"
    "      [ .NOMBRE MANTO_PATRULLA .FLAGS_CONFIGURABLES_EP ( ) .VARIABLES ( ) .GRUPO_ASESINO \"\"\n"
    "        .MIEMBROS ( PAT1_S ) .FLAGS_ESTADO_PUBLICO ( TODOS_MIEMBROS_MUERTOS )\n"
    "        .SCRIPTS ( [ .NOMBRE MANTO .SIMPLE 1\n"
    "          .ORDENES ( ! ESPERAR_TIEMPO 40 ! SET_INVISIBLE TRUE ! ESPERAR_TIEMPO 100 ! SET_INVISIBLE FALSE\n"
    "            ! ESPERAR_INFINITO ) ] )\n"
    "        .SCRIPT_DE_GRUPO [ .CONTADOR_DISPAROS_MATA 0 .ORDENES ( ! LANZAR_SCRIPT MANTO ! ESPERAR_INFINITO ) ] ]\n";

// Replaces the first DE in T by A; false when T has none.
bool Cambia(std::string& t, const std::string& de, const std::string& a) {
    const size_t i = t.find(de);
    if (i == std::string::npos) return false;
    t.replace(i, de.size(), a);
    return true;
}

} // namespace

std::string TextoMisionMiliciaDemo() {
    std::string t = TextoMisionDemo();
    const size_t i = t.find("  [ .TOKEN TANQUE1 ");
    if (i == std::string::npos) return {};
    t.insert(i, TextoMilicianoMilicia() + kRondero);
    const size_t g = t.find("      # The yard's harbour worker waits where he stands.\n");
    if (g == std::string::npos) return {};
    t.insert(g, kGrupoRondero);
    return t;
}

std::string TextoMisionVeloDemo() {
    std::string t = TextoMisionMiliciaDemo();
    const size_t g = t.find("      # The yard's harbour worker waits where he stands.\n");
    if (t.empty() || g == std::string::npos) return {};
    t.insert(g, kGrupoVelo);
    return t;
}

std::string TextoMisionMantoDemo() {
    std::string t = TextoMisionMiliciaDemo();
    const size_t g = t.find("      # The yard's harbour worker waits where he stands.\n");
    if (t.empty() || g == std::string::npos) return {};
    t.insert(g, kGrupoManto);
    // The patrol at home in the yard's east end, facing west; the militiaman behind it, facing east.
    if (!Cambia(t, ".EMPIEZA \"PATRULLANDO\"", ".EMPIEZA \"EN_CASA\"") ||
        !Cambia(t, ".ESC PUERTO3 .XYZ ( 500 75 0 ) .ANGULO 180 .ANIMSARGENTO",
                ".ESC PUERTO1 .XYZ ( 860 700 0 ) .ANGULO 180 .ANIMSARGENTO") ||
        !Cambia(t, ".XYZ ( 1020 680 0 ) ] .ANGULO 180 ", ".XYZ ( 1020 680 0 ) ] .ANGULO 0 "))
        return {};
    return t;
}
