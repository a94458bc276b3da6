// ASOMADO: the harbour with a soldier who leans out of the warehouse window into the warehouse.
#include "ConstructorDatos/MisionAsomado.h"

#include "ConstructorDatos/EscritorBichos.h"
#include "ConstructorDatos/MisionSoldados.h"

#include <string>

namespace {

bool ReemplazaAsomado(std::string& t, const std::string& de, const std::string& a) {
    const size_t i = t.find(de);
    if (i == std::string::npos) return false;
    t.replace(i, de.size(), a);
    return true;
}

std::string TextoAsomado(bool conVentana) {
    std::string t = TextoMisionDemo();
    // On the west quay south of the window; his sight short of the quay's east end. His dummy wears
    // his figure in a cylinder of his size; a logical posture (GEL) lets him take the window's.
    std::string soldado = TextoSoldadoCuartelDemo("ASOMADO1", 130, 140, 90, "");
    const std::string figura =
        "    .ANIMADOR ( AnimadorHumano [ .ANIM AleFus.ani .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
        "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n";
    const std::string dummy =
        "    .ANIMADOR ( AnimadorHumano [ .ANIM AleFus.ani .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
        "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] )\n"
        "    .DUMMY [ .ANIMADOR ( AnimadorHumano [ .ANIM AleFus.ani .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
        "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) "
        "] ]\n";
    if (!ReemplazaAsomado(soldado, figura, dummy) ||
        !ReemplazaAsomado(soldado, ".USAHAB [ ]", ".USAHAB [ ] .GEL [ ]") ||
        !ReemplazaAsomado(soldado, ".QUEDARSE_EN_EL_SITIO 1", ".QUEDARSE_EN_EL_SITIO 0") ||
        !ReemplazaAsomado(soldado, ".LONG_CORTA 150 .LONG_NORMAL 400 .LONG_LARGA 401",
                          ".LONG_CORTA 60 .LONG_NORMAL 150 .LONG_LARGA 151"))
        return {};
    const size_t i = t.find("  [ .TOKEN TANQUE1 ");
    if (i == std::string::npos) return {};
    t.insert(i, "  # A soldier on the west quay who leans out of the warehouse window.\n" + soldado);
    if (!conVentana) return t;
    // His group's script sends him to the window, where he leans out sideways, and leaves him there.
    if (!ReemplazaAsomado(t, ".LISTA_GRUPOS ( [ .NOMBRE GUARDIA\n",
                          ".LISTA_GRUPOS ( [ .NOMBRE ASOMADO_VENTANA .FLAGS_CONFIGURABLES_EP ( ) .VARIABLES ( )"
                          " .GRUPO_ASESINO \"\"\n"
                          "        .MIEMBROS ( ASOMADO1 ) .FLAGS_ESTADO_PUBLICO ( TODOS_MIEMBROS_MUERTOS )\n"
                          "        .SCRIPTS ( [ .NOMBRE VENTANA .SIMPLE 1\n"
                          "          .ORDENES ( ! SET_EL_VENTANA_LATERAL VE_PUERTO_01 ! ESPERAR_INFINITO ) ] )\n"
                          "        .SCRIPT_DE_GRUPO [ .CONTADOR_DISPAROS_MATA 0 .ORDENES ( ! LANZAR_SCRIPT VENTANA"
                          " ! ESPERAR_INFINITO ) ] ]\n"
                          "      [ .NOMBRE GUARDIA\n"))
        return {};
    return t;
}

} // namespace

std::string TextoMisionAsomadoDemo() { return TextoAsomado(true); }

std::string TextoMisionAtisboDemo() {
    std::string t = TextoAsomado(false);
    // COMANDO carries a dummy of his own, shown where he looks out of a window.
    const std::string figura =
        "    .ANIMADOR ( AnimadorHumano [ .ANIM HUMANO.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
        "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n";
    const std::string dummy =
        "    .ANIMADOR ( AnimadorHumano [ .ANIM HUMANO.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
        "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] )\n"
        "    .DUMMY [ .ANIMADOR ( AnimadorHumano [ .ANIM HUMANO.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
        "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) "
        "] ]\n";
    const size_t c = t.find("  [ .TOKEN COMANDO ");
    const size_t f = c == std::string::npos ? c : t.find(figura, c);
    const size_t i = t.find("  [ .TOKEN TANQUE1 ");
    if (f == std::string::npos || i == std::string::npos || i < f) return {};
    // A window from the warehouse onto the west quay, its far point in front of ASOMADO1.
    t.insert(
        i, "  # A warehouse window whose far side is the west quay.\n"
           "  [ .TOKEN VE_ATISBO .LISTAS ( SELE ) .POS [ .ESC PUERTO2 .XYZ ( 60 70 0 ) ] .ANGULO 270 .BANDO NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 40 ] ) .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporVentana [ .POS [ .XYZ ( 100 170 0 ) .ESC PUERTO1 ] .ANGULO 90 .MIRA 1 .PASA 0\n"
           "      .SIN_DUMMY 0 ] ) ]\n");
    t.replace(f, figura.size(), dummy);
    return t;
}
