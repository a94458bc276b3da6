// The mission PARQUE: the training ground with, on the quay before the squad, a jeep facing east
// (JEEP_PARQUE, 500 100) whose four wheels spin with its speed, whose front pair steers and whose body
// pitches as it speeds up and brakes; a time bomb at its tail (BOMBA_PARQUE, set off by the mission
// event BOOM) blows it up into its burnt-out wreck.
#include "ConstructorDatos/MisionParque.h"

#include "ConstructorDatos/EscritorEscuadra.h"

#include <string>

namespace {

bool Cambia(std::string& t, const std::string& de, const std::string& a) {
    const size_t i = t.find(de);
    if (i == std::string::npos) return false;
    t.replace(i, de.size(), a);
    return true;
}

} // namespace

std::string TextoMisionParqueDemo() {
    std::string t = TextoMisionEntrenoDemo();
    // The harbour's jeep is the model: its block, moved onto the quay under a name of its own.
    const size_t j = t.find("  [ .TOKEN JEEP1 ");
    const size_t fin = j == std::string::npos ? j : t.find("\n  # ", j);
    if (fin == std::string::npos) return {};
    std::string jeep = t.substr(j, fin + 1 - j);
    if (!Cambia(jeep, ".TOKEN JEEP1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 500 650 0 ) ]",
                ".TOKEN JEEP_PARQUE .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 500 100 0 ) ]") ||
        // A bomb's blast destroys it at once.
        !Cambia(jeep, ".TIPO_RECEPCION_IMPACTO ENERGIA .RECEPTOR_IMPACTOS [ .BLINDAJE 0 ]",
                ".TIPO_RECEPCION_IMPACTO EXACTO\n      .RECEPTOR_IMPACTOS [ .BLINDAJE 0 .CONFIGURACION ( ( "
                "EXPLOSION_BOMBA 1 ) ) ]"))
        return {};
    const size_t g = jeep.find("      # The wheel-less kind");
    const size_t p = g == std::string::npos ? g : jeep.find("      .GESTOR_PASAJEROS", g);
    if (p == std::string::npos) return {};
    jeep.replace(
        g, p - g,
        "      # Four wheels of radius 5.5 spin with its speed and the front pair steers (the steering\n"
        "      # wheel follows the turn); the body pitches as it speeds up and brakes and rolls in a\n"
        "      # turn; a hard fast turn skids it round a front wheel. Blown up, it becomes its burnt-out\n"
        "      # wreck.\n"
        "      .GESTOR_ANIMACIONES [\n"
        "         .TIPO WILLIS .MODO LIBRE .CAMBIAR_ANI 1 .ANI_EXPLOTANDO JEEP_ROTO.ANI .SEC_EXPLOTANDO EXPLOSION\n"
        "         .DERRAPE 1 .EJE_GIRO_IZQUIERDA ( 25 20 0 ) .EJE_GIRO_DERECHA ( 25 -20 0 )\n"
        "         .UMBRAL_TICKS_PREDERRAPE 8 .MAX_ANGULO_DERRAPE 20 .VEL_DERRAPE 2\n"
        "         .TICKS_ESPERA_PARO_DERRAPE 6 .FACTOR_RELACION_AVANCE_CORRECION_ALFA_A_VEL_NORMAL 0.5\n"
        "         .FACTOR_RELACION_AVANCE_CORRECION_ALFA_A_VEL_RAPIDA 0.5\n"
        "         .RETARDO_CAMBIO_ANI 0 .RUEDAS_RADIO 5.5 .RUEDAS_MAX_ANGULO_A_VEL_MIN 30\n"
        "         .RUEDAS_MAX_ANGULO_A_VEL_MAX 20 .RUEDAS_AVANCE_FACTOR_LINEAL 1 .RUEDAS_AVANCE_FACTOR_ANGULAR 1\n"
        "         .VOLANTE_ANGULO_A_VEL_MIN 30 .VOLANTE_ANGULO_A_VEL_MAX 20 .VOLANTE_ACELERACION 0.1\n"
        "         .VEL_ANG_REF_PORCENTAGE_GIRO_VOLANTE 4 .MAX_ANGULO_LONGITUDINAL 4 .MAX_ANGULO_TRANSVERSAL 3\n"
        "         .ACELERACION_LONGITUDINAL 0.5 .ACELERACION_TRANSVERSAL 0.5 .FACTOR_LONGITUDINAL 10\n"
        "         .FACTOR_TRANSVERSAL 10 .ANGULO_LONGITUDINAL_DEFECTO 0 .ANGULO_TRANSVERSAL_DEFECTO 0\n"
        "         .NUM_BRAZOS_EXPLOSION_VEHICULO 0 ]\n");
    const std::string antes = "  # A pole 150 high on the quay south of the squad";
    const size_t q = t.find(antes);
    if (q == std::string::npos) return {};
    std::string fila = "  # A jeep on the quay before the squad, facing east, and a time bomb at its tail.\n" + jeep;
    fila +=
        "  [ .TOKEN BOMBA_PARQUE .POS [ .ESC PUERTO1 .XYZ ( 465 100 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
        "    .LISTAS ( SELE VISI ) .PESOENGRAMOS 3000 .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .ZONASELECCION ( )\n"
        "    .COMPORTAMIENTO ( ComporBombaRetardo [ .NUM_BRAZOS 5 .NUM_TROZOS 3 .TROZOS CscTierra"
        " .EVENTO_QUE_LANZA \"\" .EVENTO_QUE_ME_HACE_EXPLOTAR BOOM ] ) ]\n";
    t.insert(q, fila);
    return t;
}
