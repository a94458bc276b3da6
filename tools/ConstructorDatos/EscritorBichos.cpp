// Entity descriptions for the demo mission.
#include "ConstructorDatos/EscritorBichos.h"
#include "ConstructorDatos/EscritorBriefings.h"
#include "ConstructorDatos/EscritorMacros.h"
#include "ConstructorDatos/EscritorManual.h"

#include "ConstructorDatos/EscritorRutas.h"
#include "ConstructorDatos/Ordenes.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <utility>
#include <vector>

namespace {

const char* const kMisionDemo = "/DATA/MISIONES/PUERTO/PUERTO.MIS";
const char* const kBaseDemo = "/DATA/MISIONES/PUERTO/PUERTO.BAS";

int EscribeDemo(const std::string& dirDemo) {
    return EscribeFicheroDatos(dirDemo + kMisionDemo, TextoMisionDemo()) &&
                   EscribeFicheroDatos(dirDemo + kBaseDemo, TextoBaseDemo())
               ? 0
               : 1;
}

int OrdenBichos(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: kstv2datos bichos FILE\n");
        return 2;
    }
    if (!EscribeFicheroDatos(argv[0], TextoMisionDemo())) {
        std::fprintf(stderr, "kstv2datos: cannot write %s\n", argv[0]);
        return 1;
    }
    return 0;
}

const bool g_orden =
    RegistraOrdenDatos({"bichos", "FILE: writes the demo mission file with its entity descriptions", OrdenBichos});
const bool g_paso = RegistraPasoDemo({"mission entities", 57, EscribeDemo});

using Argumentos = std::vector<std::pair<std::string, std::string>>;

// An item macro's body with its parameters replaced: the given values, else the defaults of its
// "* PARAM Name default" lines. Longer names go first so that no name eats another's prefix.
std::string ExpandeMacro(const std::string& nombre, const Argumentos& dados) {
    std::string texto;
    for (const MacroObjeto& m : MacrosObjetosDemo())
        if (m.nombre == nombre) texto = m.texto;
    const size_t corte = texto.find("---\n");
    if (corte == std::string::npos) return {};
    Argumentos valores;
    std::istringstream cabecera(texto.substr(0, corte));
    for (std::string linea; std::getline(cabecera, linea);) {
        std::istringstream l(linea);
        std::string estrella, tipo, param, defecto;
        l >> estrella >> tipo >> param;
        std::getline(l >> std::ws, defecto);
        auto dado = std::find_if(dados.begin(), dados.end(), [&](const auto& d) { return d.first == param; });
        valores.emplace_back(param, dado != dados.end() ? dado->second : defecto);
    }
    std::sort(valores.begin(), valores.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    std::string cuerpo = texto.substr(corte + 4);
    for (const auto& [param, valor] : valores)
        for (size_t i = 0; (i = cuerpo.find("$" + param, i)) != std::string::npos; i += valor.size())
            cuerpo.replace(i, param.size() + 1, valor);
    return cuerpo;
}

std::string PilasObjetosDemo() {
    auto pos = [](int x, int y) {
        return "[ .ESC PUERTO1 .XYZ ( " + std::to_string(x) + " " + std::to_string(y) + " 0 ) ]";
    };
    std::string t;
    t += ExpandeMacro("BOTIQUIN", {{"Token", "BOTIQUINES"}, {"PosMundo", pos(170, 300)}, {"CantDeDosis", "3"}});
    t += ExpandeMacro("TABACO", {{"Token", "TABACO1"}, {"PosMundo", pos(190, 300)}, {"Paquetes", "3"}});
    t += ExpandeMacro("GRANADA", {{"Token", "GRANADAS"}, {"PosMundo", pos(170, 320)}, {"Cantidad", "4"}});
    t += ExpandeMacro("MINA", {{"Token", "MINAS"}, {"PosMundo", pos(190, 320)}, {"Minas", "2"}});
    // A German pistol with one magazine's bullets and a spare magazine, in the north-west corner of
    // the walk's start: off the way east and the shore path south, within the commando's reach.
    t += ExpandeMacro("PISTOLAALEMANA", {{"Token", "PISTOLA_MUELLE"}, {"PosMundo", pos(615, 20)}, {"Municion", "8"}});
    t += ExpandeMacro("CARGADORPISTOLA", {{"Token", "CARGADOR_MUELLE"}, {"PosMundo", pos(640, 20)}, {"Balas", "8"}});
    return t;
}

} // namespace

std::string TextoBichosDemo() {
    return "(\n"
           "  # A squad member who may drive lorries and jeeps and ride, and leaves footprints; the player\n"
           "  # commands it through its player unit and the unit's actions.\n"
           "  [ .TOKEN COMANDO .LISTAS ( SELE VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 650 150 0 ) ] .ANGULO 90 "
           ".BANDO ALIADO\n"
           "    .PUEDE_CONDUCIR ( CAMION WILLIS MONTA ) .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "    .TIPOCOLISION PEATON .ZONASELECCION ( ) .OIDO Oido .USAHAB [ ] .TIPOTRAZA ALIADO\n"
           "    .ACCIONES ( ( Ac_DejarPisadasLogicas [ ] ) ( Ac_DejarPisadasGraficas [ ] ) )\n"
           "    .MOTOR ( MotorPeaton [ .VELANGULARMAX 15 .ACELANGULAR 5 .VELMAX 5.0 .ACEL 0.1 .COMIENZAAGACHADO 0\n"
           "      .ENCARAESCALAS 1 .ATRAVIESAALAMBRADAS 0 ] )\n"
           "    .COMPORTAMIENTO ( ComporUsuario [ .ACCIONES ( ( AUGoTo [ ] ) ( AUCambiarPostura [ ] ) ( AUAcuchillar [ "
           "] )\n"
           "        ( AUCoger [ ] ) ( AUDispararArma [ ] ) )\n"
           "      .ACCIONES2 ( ( AUUsarMuneco [ ] ) ) .EVENTO_AL_INTERACTUAR \"\" .EVENTO_PARA_HACERME_MANEJABLE \"\"\n"
           "      .EVENTO_ACTIVA_RATA \"\" .EVENTO_LANZA_PARACAIDAS_LLEGADA_SUELO \"\" .GESTOR_MOVIMIENTO [ ]\n"
           "      .EMPIEZA_TORTURADO 0 .EMPIEZA_ATADO 0 .EMPIEZA_NO_SELECCIONADO 0 .EMPIEZA_INTERACTUABLE 0\n"
           "      .VESTIDO_AL_INICIO 0 .SALTA_VALLAS 1 .SALTA_ACANTILADOS 0 .ESCONDITEINICIAL \"\" .DUENO \"\" ] )\n"
           "    .COLORPUNTOLIBRETA ALIADO\n"
           "    # It carries a knife.\n"
           "    .CONTENEDOR 1 .BICHOS (\n" +
           ExpandeMacro("CUCHILLO",
                        {{"Token", "CUCHILLO_COMANDO"}, {"PosMundo", "[ .ESC PUERTO1 .XYZ ( 650 150 0 ) ]"}}) +
           "    )\n"
           "    # Its figure: the human animator over the human representation, its picking volume.\n"
           "    .ANIMADOR ( AnimadorHumano [ .ANIM HUMANO.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n"
           "  # A soldier on foot, on the quay his round walks.\n"
           "  [ .TOKEN SOLDADO1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 100 100 0 ) ] .ANGULO 180 .BANDO "
           "ALEMAN .VIDA 100\n"
           "    .VISTA ( VistaTriangular [ .AMPLITUD 60 .VELGIROCABEZA 2 .RECORTAR_VISTA_DUMMY_VENTANA 1 ] )\n"
           "    .MOTOR ( MotorPeaton [ ] ) .PUEDE_CONDUCIR ( MONTA_ALEMAN )\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
           "    .OIDO Oido .OLFATO Olfato .USAHAB [ ] .TIPOTRAZA ALEMAN .COLORPUNTOLIBRETA ALEMAN\n"
           "    .HTIP SOLD .CONTENEDOR 1\n"
           "    # The soldier's behaviour: his model names his weapon and uniform.\n"
           "    .COMPORTAMIENTO ( ComporAlemanScript [\n"
           "      # Where he looks (lengths in units, angles in degrees) and how he dies.\n"
           "      .VIGILADOR [ .LONG_CORTA 300 .LONG_NORMAL 600 .LONG_LARGA 601 .AMPL_CORTA 30 .AMPL_NORMAL 40\n"
           "        .AMPL_LARGA 60 .MAX_ANG_BARRIDO 45 ] .MUERTE [ ]\n"
           "      # The shooting component's node: its presence arms the soldier. His own patrol walks the\n"
           "      # quay route.\n"
           "      .DISPARADOR [ ] .GESTOR_MOVIMIENTO [ .PATRULLAJE [ .RECPATRULLA " +
           TextoRecPatrullaDemo() +
           " ] ]\n"
           "      .QUEDARSE_EN_EL_SITIO 0 .PUEDE_VOLVER_A_RUTA 1 .NO_ESCANEAR 0 .NO_ESCUCHA_SONIDOS 0\n"
           "      .EMPIEZA_FANTASMA 0 .ANIMACION \"AleFus.ani\" .POS_PREDEF_INICIAL \"\" .POSTURA_INICIAL NORMAL\n"
           "      .EVENTOS_RUTA ( \"GUA3\" ) .SOY_BUZO 0 .NUM_GRANADAS 0\n"
           "      .SOY_FRANCOTIRADOR 0 .SOY_VIGIA 0 .SOY_ARTILLERO 0 .SOY_TORTURADOR 0\n"
           "      .SOY_CONDUCTOR_ARMA_ESTATICA 0 .SOY_UN_DORMILON 0\n"
           "      .TENGO_LINTERNA 0 .TOKEN_FOCO_ASOCIADO \"\" .NO_MIRAR_AL_PERRO 0 .TOOLTIP \"\" ] ) ]\n"
           "  # A lorry: a driver's cab and two seats behind.\n"
           "  [ .TOKEN CAMION1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 300 400 0 ) ] .BANDO NEUTRAL "
           ".VIDA 500\n"
           "    # Walkers in front of or behind it when it moves are told where to step aside.\n"
           "    .MOTOR ( MotorRuedas [ .ZONA_AVISO_ATROPELLO_DELANTE ( ( 40 -40 ) ( 140 -40 ) ( 140 40 ) ( 40 40 ) )\n"
           "      .ZONA_AVISO_ATROPELLO_DETRAS ( ( -40 -40 ) ( -40 40 ) ( -120 40 ) ( -120 -40 ) )\n"
           "      .ARISTAS_ESCAPE_DELANTE ( ( 0 1 ) ( 3 2 ) ) .ARISTAS_ESCAPE_DETRAS ( ( 0 3 ) ( 1 2 ) )\n"
           "      .DESTRUYE_POR_COLISION 0 .DESTRUIBLE_POR_COLISION 0\n"
           "      # Turn rate and its change in degrees a tick, speeds in units a tick, degrees of turn per unit.\n"
           "      .VELANGULARMAX 4 .ACELANGULAR 0.5 .VELMAX 7 .ACEL 0.1 .MANIOBRABILIDAD 0.5 ] )\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 40 .ALTURA 50 ] )\n"
           "    .TIPOCOLISION VEHICULO .ZONASELECCION ( ) .TIPOTRAZA VEHICULO .REMOLQUE 1 .CONTENEDOR 1\n"
           "    # Where characters stand to get in: the driver's door and the seats behind.\n"
           "    .PUNTOMANEJO [ .TIPO PRECONFIGURADO_HABITACULO\n"
           "      .PUNTOS ( [ .POS ( 30 -45 0 ) .ASIENTO 0 ] [ .POS ( -30 -45 0 ) .ASIENTO 1 ] [ .POS ( -30 45 0 ) "
           ".ASIENTO 2 ] ) ]\n"
           "    .HABITACULO [ .TIPO CAMION .POS_DEFECTO_SALIDA ( 0 -40 0 ) .ANG_DEFECTO_SALIDA 270\n"
           "      .POS_DEFECTO_ENTRADA ( 0 0 0 ) .PERMITE_ALIADOS 1 .PERMITE_ALEMANES 1\n"
           "      .ANIM_CONDUCIR_HACIA_DELANTE \"\" .ANIM_CONDUCIR_HACIA_ATRAS \"\"\n"
           "      .ANIM_CONDUCIR_HACIA_DELANTE_EN_AGUA \"\" .ANIM_CONDUCIR_HACIA_ATRAS_EN_AGUA \"\"\n"
           "      .DATOS ( [ .FLAGS ( COND PINT ) .XYZ_DENTRO ( 0 0 0 ) .ZONASELDESPLAZADA ( 0 0 0 )\n"
           "          .ANIM_DENTRO \"\" .ANIM_DENTRO_EN_AGUA \"\" ]\n"
           "        [ .FLAGS ( PINT ) ] [ .FLAGS ( PINT ) ] ) ] ]\n"
           "  # A jeep in the yard facing east along y 650, with the yard's lamp 150 ahead: a driver's seat and\n"
           "  # one beside it.\n"
           "  [ .TOKEN JEEP1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 500 650 0 ) ] .ANGULO 0 .BANDO "
           "NEUTRAL "
           ".VIDA 300\n"
           "    # Walkers up to 150 ahead and 40 to each side are warned; they step off its long sides.\n"
           "    .MOTOR ( MotorRuedas [ .ZONA_AVISO_ATROPELLO_DELANTE ( ( 0 -40 ) ( 150 -40 ) ( 150 40 ) ( 0 40 ) )\n"
           "      .ARISTAS_ESCAPE_DELANTE ( ( 0 1 ) ( 3 2 ) ) .DESTRUYE_POR_COLISION 0 .DESTRUIBLE_POR_COLISION 0\n"
           "      .VELANGULARMAX 4 .ACELANGULAR 0.5 .VELMAX 7 .ACEL 0.1 .MANIOBRABILIDAD 0.5 ] )\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 25 .ALTURA 40 ] )\n"
           "    .TIPOCOLISION VEHICULO .ZONASELECCION ( ) .TIPOTRAZA VEHICULO .CONTENEDOR 1\n"
           "    .ANIMADOR ( AnimadorVehiculoWillis [ .ANIM JEEP.ANI .VOL ( Cilindro [ .RADIO 25 .ALTURA 40 ] ) ] )\n"
           "    .PUNTOMANEJO [ .TIPO PRECONFIGURADO_HABITACULO\n"
           "      .PUNTOS ( [ .POS ( 10 -35 0 ) .ASIENTO 0 ] [ .POS ( 10 35 0 ) .ASIENTO 1 ] ) ]\n"
           "    # Characters get out on its right, 45 from its centre.\n"
           "    .HABITACULO [ .TIPO WILLIS .FLAGS ( USA_SALIDA_DEFECTO ) .POS_DEFECTO_SALIDA ( 0 -45 0 ) "
           ".ANG_DEFECTO_SALIDA 270\n"
           "      .POS_DEFECTO_ENTRADA ( 0 0 0 ) .PERMITE_ALIADOS 1 .PERMITE_ALEMANES 1\n"
           "      .ANIM_CONDUCIR_HACIA_DELANTE \"\" .ANIM_CONDUCIR_HACIA_ATRAS \"\"\n"
           "      .ANIM_CONDUCIR_HACIA_DELANTE_EN_AGUA \"\" .ANIM_CONDUCIR_HACIA_ATRAS_EN_AGUA \"\"\n"
           "      .DATOS ( [ .FLAGS ( COND PINT ) .XYZ_DENTRO ( 0 0 0 ) .ZONASELDESPLAZADA ( 0 0 0 )\n"
           "          .ANIM_DENTRO \"\" .ANIM_DENTRO_EN_AGUA \"\" ]\n"
           "        [ .FLAGS ( PINT ) ] ) ]\n"
           "    # Speeds in units a tick and the turn in degrees a tick; the engine's sounds, the noise\n"
           "    # soldiers hear, how hits wear it down and where its passengers sit.\n"
           "    .COMPORTAMIENTO ( ComporWillis [ .TIPO_EXACTO WILLIS .VEL [ .NORMAL 4 .RAPIDA 8 .SUPER_RAPIDA 12 .GIRO "
           "4 ]\n"
           "      .TIPO_RECEPCION_IMPACTO ENERGIA .RECEPTOR_IMPACTOS [ .BLINDAJE 0 ]\n"
           "      .GESTOR_ESTADOS [ .TIPO WILLIS .FLAGS ( SONIDO ) .FLI_LOGICO VVEH .FLI_ST_ARRANCAR WLAR\n"
           "        .FLI_ST_RALENTI WLPD .FLI_ST_MOVIENDOSE WLMO .FLI_ST_MOVIENDOSERAPIDO WLMO\n"
           "        .FLI_ST_MOVIENDOSESRAPIDO WLMO .FLI_ST_APAGANDO WLPN .FLI_ST_DERRAPE DWIL\n"
           "        # No pitch ramps between the engine's states.\n"
           "        .CONTROL_DINAMICO_FRECUENCIA 0 .FACTOR_FRECUENCIA_DINAMICA 1\n"
           "        .FREQ_MOV 0 .FREQ_MOV_RAP 0 .FREQ_MOV_SRAP 0 .FREQ_FINAL_RAL_A_MOV 0\n"
           "        .FREQ_FINAL_RAL_A_MOV_RAP 0 .FREQ_FINAL_RAL_A_MOV_SRAP 0 .FREQ_FINAL_MOV_A_RAL 0\n"
           "        .FREQ_FINAL_MOV_RAP_A_RAL 0 .FREQ_FINAL_MOV_SRAP_A_RAL 0 .FREQ_FINAL_MOV_A_APAGANDO 0\n"
           "        .FREQ_FINAL_MOV_RAP_A_APAGANDO 0 .FREQ_FINAL_MOV_SRAP_A_APAGANDO 0 .VEL_RAL_A_MOV 0\n"
           "        .VEL_RAL_A_MOV_RAP 0 .VEL_RAL_A_MOV_SRAP 0 .VEL_MOV_A_RAL 0 .VEL_MOV_RAP_A_RAL 0\n"
           "        .VEL_MOV_SRAP_A_RAL 0 .VEL_MOV_A_APAGANDO 0 .VEL_MOV_RAP_A_APAGANDO 0\n"
           "        .VEL_MOV_SRAP_A_APAGANDO 0 .VEL_MOV_RAP_MOV 0 .VEL_MOV_SRAP_MOV 0 .VEL_MOV_SRAP_MOV_RAP 0\n"
           "        .VEL_VOL_SLIDE 0\n"
           "        ]\n"
           "      # The model has no wheel or steering-wheel nodes yet: the wheel-less kind, nothing turns or tilts.\n"
           "      .GESTOR_ANIMACIONES [\n"
           "         .TIPO CAMION_ROTO .MODO LIBRE .CAMBIAR_ANI 0 .ANI_EXPLOTANDO \"\" .SEC_EXPLOTANDO \"\"\n"
           "         .RETARDO_CAMBIO_ANI 0 .RUEDAS_RADIO 0 .RUEDAS_MAX_ANGULO_A_VEL_MIN 0\n"
           "         .RUEDAS_MAX_ANGULO_A_VEL_MAX 0 .RUEDAS_AVANCE_FACTOR_LINEAL 0 .RUEDAS_AVANCE_FACTOR_ANGULAR\n"
           "         0 .VOLANTE_ANGULO_A_VEL_MIN 0 .VOLANTE_ANGULO_A_VEL_MAX 0 .VOLANTE_ACELERACION 0\n"
           "         .VEL_ANG_REF_PORCENTAGE_GIRO_VOLANTE 0 .MAX_ANGULO_LONGITUDINAL 0 .MAX_ANGULO_TRANSVERSAL 0\n"
           "         .ACELERACION_LONGITUDINAL 0 .ACELERACION_TRANSVERSAL 0 .FACTOR_LONGITUDINAL 0\n"
           "         .FACTOR_TRANSVERSAL 0 .ANGULO_LONGITUDINAL_DEFECTO 0 .ANGULO_TRANSVERSAL_DEFECTO 0\n"
           "         .NUM_BRAZOS_EXPLOSION_VEHICULO 0 ]\n"
           "      .GESTOR_PASAJEROS [ .TIPO WILLIS .PASAJEROS_EN_EL_CENTRO 0 ]\n"
           "      .TICKS_PETICION_LARGA_A_CORTA 0 .RAILES 0 .COMIENZAARRANCADO 0 .ESTROPEADO 0\n"
           "      .DESAPARECE_AL_MORIR 0 .EMPIEZA_FANTASMA 0 ] ) ]\n"
           "  # An item that may be picked up.\n"
           "  [ .TOKEN BOTIQUIN1 .LISTAS ( VISI ) .POS [ .ESC PUERTO1 .XYZ ( 150 300 0 ) ] .BANDO NEUTRAL\n"
           "    .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .PESOENGRAMOS 500 .TRANSFERIBLEAALEMAN 1\n"
           "    .ANIMADOR ( Animador2d [ ] ) .ZONASELECCION ( ) .COLORPUNTOLIBRETA OBJETO\n"
           "    .COLOR_FLASHEABLE ( 255 255 0 )\n"
           "    .TRANSFERIBLEACHUSMA 0 .BICHO_ES_FANTASMA 0 .FLOTANDO 0 .SINMOCHILA 0 .RADIOEXTRAMANEJO 5\n"
           "    .CREA_CUADRICULA_A_PARTIR_DEL_ARMA 0 .NO_RECIBE_IMPACTOS_DE_BALA 0 .NUNCA_FLASHEABLE 0\n"
           "    .SILUETA_VIRTUAL_ZONA_SELECCION 0 .VELOCIDADES_PREFIJADAS 0 ]\n"
           "  # Stacks of items as their macros describe them, on the quay beside the kit.\n" +
           PilasObjetosDemo() +
           "  # A window of the warehouse onto the quay, usable from both sides.\n"
           "  [ .TOKEN VE_PUERTO_01 .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( 100 180 0 ) ] .ANGULO 90 .BANDO "
           "NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 40 ] ) .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporVentana [ .POS [ .XYZ ( 60 60 0 ) .ESC PUERTO2 ] .ANGULO 270 .MIRA 1 .PASA 1\n"
           "      .COLARSE 1 .CLONAR 1 .SE_PUEDE_MIRAR_DESDE_CLON 1 .PUEDEN_COLARSE_DESDE_CLON 1\n"
           "      .MARCO_VENTANA [ .MARCO_P1 ( 90 185 20 ) .MARCO_P2 ( 110 185 20 ) .ALTURA_MARCO 30 ]\n"
           "      .MEJOR_ANGULO_FORZADO_CLON 0 .CLON_PUEDE_COLGAR_GANCHO 0 .CLON_TIENE_SUELO 0\n"
           "      .CLON_NO_DIBUJA_DUMMYS 0 ] ) ]\n"
           "  # A window and a door in the quay's warehouse wall, in its facade's openings.\n"
           "  [ .TOKEN VE_FACHADA_01 .LISTAS ( SELE ) .POS [ .ESC PUERTO2 .XYZ ( 160 495 60 ) ] .ANGULO 270 .BANDO "
           "NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 40 ] ) .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporVentana [ .MIRA 1 .PASA 1 .SALTA 0 .TIENE_SUELO 0 .NO_DIBUJA_DUMMYS 0\n"
           "      .SIN_DUMMY 0 .PUEDE_DESENROLLAR_ESCALA 1 ] ) ]\n"
           "  [ .TOKEN PU_FACHADA_01 .LISTAS ( SELE ) .POS [ .ESC PUERTO2 .XYZ ( 240 495 0 ) ] .ANGULO 270 .BANDO "
           "NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 40 ] ) .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporPuerta [ .ABI HOJA .ANCHO 40 .ALTO 90 .GROSOR 4 .POS_GRAFICO ( 240 495 0 )\n"
           "      .TIPO_PUERTA \"\" .MODO_AL_ENTRAR \"\" .ALTURA_ZONASEL 0 .EN_INTERIOR 0 .INVERTIR_ANGULO_APERTURA 0\n"
           "      .ABRIBLE_CON_SOPLETE 0 .FORZABLE 0 .SOLO_AGACHADO 0 .SOLO_CANIJOS 0 .SE_PUEDE_MIRAR_A_TRAVES 0\n"
           "      .BUSCADOR_NO_ENCUENTRA 0 .TIPO_NO_DERRIBABLE 0 .ALARMAR_AL_FORZAR 0 .ANIM_ANTES_ENTRAR \"\"\n"
           "      .ANIM_DESPUES_ENTRAR \"\" .ANIMAR 1 ] ) ]\n"
           "  # The quay's door into the warehouse, in the west wall of its footprint beside the walk's start;\n"
           "  # its far side is inside the store, by the store's own door that leads back.\n"
           "  [ .TOKEN PU_MUELLE .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( 698 200 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 60 ] ) .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporPuerta [ .ABI HOJA .ANCHO 20 .ALTO 60 .GROSOR 4 .POS_GRAFICO ( 698 200 0 )\n"
           "      .POS [ .ESC PUERTO2 .XYZ ( 75 25 0 ) ] .ANGULO 90 ] ) ]\n"
           "  # A breakable lamp in the quay's south-west corner lighting the ground before it, and the switch\n"
           "  # beside it that turns it off and on.\n"
           "  [ .TOKEN FAROL_MUELLE .POS [ .ESC PUERTO1 .XYZ ( 20 20 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 4 .ALTURA 120 ] ) .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporBombilla [ .POS_TARGET_LUZ ( 50 50 0 ) .RADIO_LUZ 40 .VEL_GIRO 0 .PARPADEANTE "
           "0\n"
           "      .CON_FOCOGRAFICO 0 .DESTROZO_ASOCIADO \"\" .ROMPIBLE 1 ] ) ]\n"
           "  [ .TOKEN SW_FAROL .POS [ .ESC PUERTO1 .XYZ ( 45 10 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 5 .ALTURA 30 ] ) .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporInterruptor [ .ENCENDIDO 1 .TIPO_INTERRUPTOR PALANCA\n"
           "      .TBICHOSACTIVABLES ( FAROL_MUELLE ) ] ) ]\n"
           "  # A searchlight in the north bank's western corner sweeping the bank along a route of three\n"
           "  # nodes and two legs.\n"
           "  [ .TOKEN FOCO_PUERTO .POS [ .ESC PUERTO1 .XYZ ( 8 455 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 4 .ALTURA 70 ] ) .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporBombillaMovil [ .RADIO_LUZ 20 .PINGPONG 1 .VELOCIDAD 3 .VELOCIDADZ 2\n"
           "      .NUM_TICKS_FRENADA 10 .ROMPIBLE 1\n"
           "      .KEYS [ .ESCENARIO PUERTO1 .ARISTA_INICIAL 1 .LAMBDA_INICIAL 0 .SENTIDO_INICIAL_DEFECTO 1\n"
           "        .NODOS ( [ .POS ( 30 420 0 ) .ID 1 ] [ .POS ( 120 445 0 ) .ID 2 ] [ .POS ( 230 420 0 ) .ID 3 ] )\n"
           "        .ARISTAS ( [ .ID 1 .NODO0 1 .NODO1 2 .R1 ( 90 40 ) .R4 ( 90 0 ) ]\n"
           "          [ .ID 2 .NODO0 2 .NODO1 3 .R1 ( 110 0 ) .R4 ( 110 -40 ) ] ) ] ] ) ]\n"
           ")\n";
}

// The score limits of each difficulty: ten to thirty minutes, up to ten kills, five sightings.
static std::string TextoScoreDemo() {
    std::string t;
    for (const char* d : {"FACIL", "NORMAL", "DIFICIL"})
        t += std::string("\n        [ .DIFICULTAD ") + d +
             " .DANO_RECIBIDO ( 300 0 ) .BAJAS ( 0 10 ) .VECES_VISTO ( 5 0 )\n"
             "          .TIEMPO_EMPLEADO ( [ .HORAS 0 .MINUTOS 10 .SEGUNDOS 0 ] [ .HORAS 0 .MINUTOS 30 .SEGUNDOS 0 ] ) "
             "]";
    return t;
}

// The mission's own sections: its flags and variables, the objectives, the squad and the guards,
// the way out across the bridge to the north bank, and the events that may not repeat.
static std::string TextoIntendenciaDemo() {
    return "      .FLAGS ( ALARMA_PUERTO SALIDA_VISTA FL_SALIDA )\n"
           "      .VARIABLES ( [ .VAR PRIS_LIBERADOS .TIPO INT .VALOR 0 ] [ .VAR PUERTO .TIPO STR .VALOR MUELLE ] )\n"
           "      .INFOJUG [\n"
           "        .OBJETIVOS ( [ .NOMBRE OSAL .VISINI 1 .EVCON SALI .EVINV \"\" .EVPEN \"\" ] )\n"
           "        .OBJETIVOS_SEC ( [ .NOMBRE OBOT .VISINI 1 .EVCON BOTI ] )\n"
           "        .PISTAS ( [ .NOMBRE PPUE .EVVIS PUEN ] )\n"
           "        .SECUENCIAS ( [ .NOMBRE MUESTRA_SALIDA .EVENTO PUEN .SOLO_UNA_VEZ 1\n"
           "          .ACCIONES ( ( VIS_ZONA SALIDA HUIDA ) ( VISUALIZAR PPUE ) ) ] ) ]\n"
           "      .LISTAS_BICHOS ( [ .NOMBRE COMANDOS .BICHOS ( COMANDO ) ]\n"
           "        [ .NOMBRE GUARDIAS .ESPECIAL TODOS_LOS_ALEMANES ] )\n"
           "      .FINMISION [ .ZONA_HUIDA SALIDA .BICHOSVIP ( [ .BICHO COMANDO .TIENEQUEHUIR 1 ] ) ]\n"
           "      .EVENTOS [ .ESPECIALES ( [ .EVENTO SALI .REPETIR 0 ]\n"
           "        [ .EVENTO PUEN .REPETIR 1 .TIEMPO_NO_REPETIR 100 ] ) ]\n"
           "      .EVENTO_CHEAT_FINAL FINM .DAR_ALARMA_AL_VER_ALIADO 0\n"
           "      # The harbour siren: the warehouse window lights up while it rings.\n"
           "      .ALARMAS [ .LISTA_ALARMAS ( [ .NOMBRE SIRENA_PUERTO .TIEMPO 500 .LUCES ( VE_PUERTO_01 ) ] ) ]\n"
           "      # An explosion on the quay raises it.\n"
           "      .REACTS ( [ .ESC PUERTO1 .ZONA MUELLE .EVENTO EXPL .TIPO SOLO_EXPLOSIONES .ALARMA SIRENA_PUERTO ] )\n"
           "      # Reaching the north bank achieves the way out; the event MATA kills the commando.\n"
           "      .REGLAS (\n"
           "        [ .NOMBRE R_SALIDA .TIPOANDOR AND .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
           "          .CONDICIONES ( ( CondBichoEnZona [ .BICHO COMANDO .ZONA SALIDA .CUANDOCOMPROBAR SIEMPRE\n"
           "            .NEGADA 0 .TICKSPARATRUE 1 ] ) )\n"
           "          .OPERACIONES ( ( OperCambiaFlagIntendencia [ .NOMBREFLAG FL_SALIDA .SETALVALOR 1 ] )\n"
           "            ( OperInfoJug [ .INFOJUG OSAL .ACCION CONSEGUIDO ] ) ( OperLanzaEvento [ .EVENTO SALE ] ) ) ]\n"
           "        [ .NOMBRE R_MATA .TIPOANDOR AND .CUANDOEJECUTAR CADAVEZQUESECUMPLA\n"
           "          .CONDICIONES ( ( CondEvento [ .EVENTO MATA .CUANDOCOMPROBAR SIEMPRE .NUM_MINIMO 1 ] ) )\n"
           "          .OPERACIONES ( ( OperMataBicho [ .BICHO COMANDO ] ) ) ] )\n";
}

std::string TextoMisionDemo() {
    return "# The demo mission: its world with the entities in it, the viewers and the game screen's files.\n"
           "[\n  .BAS \"PUERTO.BAS\"\n"
           "  .MUNDO [\n"
           "    .ESCENARIOS ( [ .NOMBRE PUERTO1 .TIPO \"2D\" .FICHERO \"PUERTO1.ESC\" .AGUA \"PUERTO1.H2O\"\n"
           "      .CARGADINAMICA \"PUERTO1.FCD\" .SECTORES \"PUERTO00.SEC\"\n"
           "      # The block description (MURO1 and the overlay), and the scenario's switches as they stand.\n"
           "      .SUPERBITMAPS \"PUERTO1.DES\"\n"
           "      .NOCTURNO 0 .VIRADO_SEPIA 0 .COLORIZE 0 .FRIO 0 .NEVANDO 0 .LLOVIENDO 0 .PRIMER_TICK_LLUVIA -1\n"
           "      .METEOROLOGIA_EN_BRIEFING 0 .DEFORMABLE_AGUA 0 .APLICAR_CURVA_AMBIENTE_AGUA 1\n"
           "      .SEPUEDEMIRARCONPRISMATICOS 0 .PAREDESSOLIDAS_FINALMUNDO 0 .PAREDESSOLIDAS_GOLPEABLES 0\n"
           "      .ZOOM_BASE 1 .ALTURA_VISION_DUMMYS_0 5000 .ALTURA_VISION_DUMMYS_1 6000 .ALTURA_VISION_DUMMYS_2 7000\n"
           "      .ALTURA_VISION_DUMMYS_3 8000 .CAMARADEFECTO 1 .SONIDOPASOSAMPLIO 0 .INCLINACION 40\n"
           "      .ANGULOSOMBRA 160 .ELONGSOMBRA 0.5\n"
           "      # The view cones drawn on the quay (added over the floor): enemies warm, allies cold.\n"
           "      .COLORVISTAALEMANCERCA ( 120 48 0 ) .COLORVISTAALEMANLEJOS ( 64 24 0 ) .COLORVISTAALEMANRANGOFOCO ( "
           "160 0 0 )\n"
           "      .COLORVISTAALIADOCERCA ( 0 48 120 ) .COLORVISTAALIADOLEJOS ( 0 24 64 ) .COLORVISTAALIADORANGOFOCO ( "
           "0 0 160 )\n"
           "      .ESCENARIO_PADRE_VISUALIZABLE \"\" .DESTINOBUCEO \"\" .DESTINOSALIDABUCEO \"\" .MUSICA \"\" ] )\n"
           "    .PARAMETRICA_CHUSMA \"CHUSMA.DAT\"\n"
           "    # The office's sector door can carry current; a switch turns it on.\n"
           "    .MODIF_DAT_POST_INIT [ .PUERTAS ( [ .TOKEN PS_OFICINA .FLAGS ( ELECTRIFICABLE ) ] ) ]\n"
           "    .ENCOMBATE 0 .INFILTRACION 1 .PINTAR_ALIAS_PIES_BICHOS_EN_ORILLA 1\n"
           "    # Daylight, and grey footprints.\n"
           "    .DATOS_LUZAMBIENTE [ .NOCTURNA 0 ]\n"
           "    .HUELLAS [ .TONO_HUELLAS TONO_GRIS ]\n"
           "    # The loading bay at the foot of the ramp, and the whole warehouse as the hideout.\n"
           "    .ZONASFLOTANTES (\n"
           "      [ .NOMBRE CARGA .ESCENARIO PUERTO2\n"
           "        .LISTA_POLYS ( ( ( 250 0 ) ( 350 0 ) ( 350 120 ) ( 250 120 ) ) ) ]\n"
           "      [ .NOMBRE ESCONDRIJO .ESCENARIO PUERTO2 .TODO_EL_ESCENARIO 1 ] )\n"
           "    # The lighthouse lamp turning on the quay, a shower by the warehouse, and a crane turning\n"
           "    # over the ramp.\n"
           "    .CHUMINADAS ( ( ANIM_2D [ .ESC PUERTO1 .XYZ ( 200 260 0 ) .ANG 90 .AN2 \"FARO.MSB\" .RADIO 10 "
           ".ALTURA 40\n"
           "      .FRAME_INICIAL 0 ] )\n"
           "      ( DUCHA [ .ESC PUERTO1 .POS ( 180 220 0 ) ] )\n"
           "      ( ANIM_SIMPLE [ .ABI GRUA.ABI .SECUENCIA GIRA .ESC 1 .XYZ ( 300 60 15 ) .RADIO 10\n"
           "      .ALTURA 100 .ANG 0 .FRAMEINICIAL 0 .SOMBRA \"\" ] ) )\n"
           "    # A street lamp on the far bank across the bridge (its base polygon stops walkers): a vehicle\n"
           "    # that drives into it knocks it down.\n"
           "    .FAROLAS ( [ .POSMUNDO [ .ESC PUERTO1 .XYZ ( 180 440 0 ) ] .ALTURA 120 .RADIO 4 .ABI FAROLA1.ABI\n"
           "      .INIT_ANG 0 .OFFSET_ANG 90 ]\n"
           "      # The yard's lamp on its own base, in the jeep's way.\n"
           "      [ .POSMUNDO [ .ESC PUERTO1 .XYZ ( 650 650 0 ) ] .ALTURA 120 .RADIO 4 .ABI FAROLA1.ABI .INIT_ANG 0\n"
           "        .OFFSET_ANG 90 ] )\n"
           "    .BICHOS " +
           TextoBichosDemo() + "    .INTENDENCIA [ .BANCORUTAS " + TextoBancoRutasDemo() +
           "\n      .ZONAS ( [ .NOMBRE MUELLE .LISTA_MAPZON ( [ .ESC PUERTO1 .ZON MUELLE ] ) ]\n"
           "        [ .NOMBRE SALIDA .LISTA_MAPZON ( [ .ESC PUERTO1 .ZON ORILLA_NORTE ] ) ] )\n"
           "      .SCORE (" +
           TextoScoreDemo() + " )\n" + TextoIntendenciaDemo() +
           "    ]\n"
           "    # A named alarm that scripts may ask about; a patrol of a sergeant and two rows of two on the\n"
           "    # platform, walking its round.\n"
           "    .ENTES ( ( Ente [ .TOKEN ALARMA_PUERTO .TIPO 1 ] )\n"
           "      ( EntePatrulla [ .TOKEN PAT1 .TIPO 0 .EMPIEZA \"PATRULLANDO\" .NSOLDADOSCOLUMNA 2 .NCOLUMNAS 2\n"
           "        .ESC PUERTO1 .XYZ ( 370 100 140 ) .ANGULO 0 .ANIMSARGENTO \"ALECABO.ANI\" .ANIMSOLDADO "
           "\"ALEMET.ANI\"\n"
           "        .EVENTOSRUTA ( \"PAT1\" ) .NODOINVASION MUELLE_OESTE .DETIENE 0 .ZONADELLAMADA \"\"\n"
           "        .PATRULLAJE " +
           TextoPatrullaPatioDemo() +
           " ] ) )\n"
           "    # Two places for the guards: at the warehouse window, and on the quay facing it.\n"
           "    .BANCOPOSICIONES (\n"
           "      [ .NOMBRE POS_VENTANA_PUERTO .POS [ .ESC PUERTO1 .XYZ ( 120 240 0 ) ] .ESTADO_LOGICO VENTANA_ABAJO\n"
           "        .TRANSFER VE_PUERTO_01 ]\n"
           "      [ .NOMBRE POS_MUELLE .ANGULO 180 .POS [ .ESC PUERTO1 .XYZ ( 150 300 0 ) ] .ESTADO_LOGICO "
           "ARRODILLADO\n"
           "        .ZONA_TARGET ( MUELLE PUERTO1 ) ]\n"
           "      # The ends of the quay's walk east.\n"
           "      [ .NOMBRE PASEO_INICIO .POS [ .ESC PUERTO1 .XYZ ( 650 150 0 ) ] ]\n"
           "      # Past the basin, on the stair head before the stairs.\n"
           "      [ .NOMBRE PASEO_MEDIO .POS [ .ESC PUERTO1 .XYZ ( 1120 50 0 ) ] ]\n"
           "      [ .NOMBRE PASEO_FIN .POS [ .ESC PUERTO1 .XYZ ( 1400 50 -40 ) ] ] )\n"
           "    # The stairs at the walk's end take walkers down to the lower quay.\n"
           "    .AUTOTRANSFERS ( [ .ESC PUERTO1 .POS ( 1150 50 0 ) .ESCDEST PUERTO1 .POSDEST ( 1350 50 -40 ) .ANGDEST "
           "0\n"
           "      .ANGORIG 0 .AUTOTRANSFER_PEATONES 1 .AUTOTRANSFER_VEHICULOS 0 ] )\n"
           "    .GESTOR_CARCELES [ .CARCELES ( [ .NOMBRE CALABOZO .POSICION_PATRULLA GUARDIA_CALABOZO\n"
           "      .POSICIONES_CARCEL ( CELDA1 CELDA2 ) ] ) ]\n"
           "    # Where fleeing harbour workers run to.\n"
           "    .GESTOR_PUNTOS_HUIDA_DENTRO_DEL_MAPA [ .POSICIONES ( POS_MUELLE pos_ventana_puerto ) ]\n"
           "    # The guards' round along the quay: west end, the walk's start and its middle. The first\n"
           "    # leg is walked eastward only back; the second passes the kneeling place on the quay.\n"
           "    .MAPA_INVASION [ .NODOS ( [ .TOKEN MUELLE_OESTE .ESC PUERTO1 .ID 1 .POS ( 150 300 0 ) ]\n"
           "      [ .TOKEN MUELLE_CENTRO .ESC PUERTO1 .ID 2 .POS ( 650 150 0 ) ]\n"
           "      [ .TOKEN MUELLE_ESTE .ESC PUERTO1 .ID 3 .POS ( 1120 50 0 ) ] )\n"
           "      .ARISTAS ( [ .TOKEN OESTE_CENTRO .ID 1 .NODO_A 1 .NODO_B 2 .IDA 0 .VUELTA 1 ]\n"
           "        [ .TOKEN CENTRO_ESTE .ID 2 .NODO_A 2 .NODO_B 3 .POSICIONES ( POS_MUELLE ) ] ) ]\n"
           "  ]\n"
           "  .VISORES [ .ESC \"PUERTO1\" .XYZ ( 0 0 0 ) .CAMARA 0 ]\n"
           "  .VISOR_POR_DEFECTO [ .ESC \"PUERTO1\" .XYZ ( 0 0 0 ) ]\n"
           "  .FICHEROS [ .STR \"PUERTO.STR\" ]\n"
           "  .MANUAL_LIBRETA \"LIBRETA.TXT\"\n"
           "  .TUTORIAL \"\"\n"
           "  " +
           SeccionBriefingPuertoDemo() +
           "\n"
           "  .MUSICA [ .MUSICA_POR_DEFECTO DEFECTO ]\n"
           "  " +
           SeccionColeccionarioDemo() +
           "\n"
           "  # The squad member's panel.\n"
           "  .INTERFAZ [ .SUBINTERFACES ( ( MOCHILA [ .TOKEN COMANDO ] ) ) ]\n"
           "]\n";
}

std::string TextoBaseDemo() {
    return "# The demo mission's base file: the quay beside the harbour.\n"
           "[\n  .MUNDO [\n"
           "    .ESCENARIOS ( [ .NOMBRE PUERTO2 .TIPO \"3D\" .SECTORES \"PUERTO01.SEC\"\n"
           "      .NO_MIRAR_CON_CAMARA_SUBJETIVA 0 .LIMITE3D \"\" ] )\n"
           "    # The warehouse: two walls meeting at a corner, a window and a door in the first.\n"
           "    .FACHADAS (\n"
           "      [ .ID 1 .ESC PUERTO2 .FLAGS ( ESCALABLE )\n"
           "        .LADOIZQ [ .ALTURAREAL 150 ] .LADODER [ .ALTURAREAL 150 .CONEXIONES ( [ .FACHADA 2 ] ) ]\n"
           "        .BASE [ .BASEIZQ ( 100 500 0 ) .BASEDER ( 300 500 0 ) ]\n"
           "        .RECTANGULOS ( [ .SUPERIOR_IZQUIERDA ( 140 500 100 ) .INFERIOR_DERECHA ( 180 500 60 )\n"
           "            .BICHOS_ASOCIADOS ( VE_FACHADA_01 ) ]\n"
           "          [ .SUPERIOR_IZQUIERDA ( 220 500 90 ) .INFERIOR_DERECHA ( 260 500 0 ) .BAJO 1\n"
           "            .BICHOS_ASOCIADOS ( PU_FACHADA_01 ) ] ) ]\n"
           "      [ .ID 2 .ESC PUERTO2 .FLAGS ( ESCALABLE CRAMPEABLE )\n"
           "        .LADOIZQ [ .ALTURAREAL 150 .CONEXIONES ( [ .FACHADA 1 ] ) ] .LADODER [ .ALTURAREAL 120 ]\n"
           "        .BASE [ .BASEIZQ ( 300 500 0 ) .BASEDER ( 300 700 0 ) ]\n"
           "        .PUNTOS_INTERMEDIOS ( ( 300 600 140 ) ) .RECTANGULOS ( ) .FACHADAPEQUENIA 0 .ZONASELCRECE 0 ] )\n"
           "    # Two cables over the quay: a short live wire that sags, joined to a three-node line.\n"
           "    .CABLES (\n"
           "      [ .TOKEN CABLE_ELECTRICO .ESC PUERTO2 .ELASTICIDAD 8 .ELECTRIFICABLE 1 .ELECTRIFICADO 1\n"
           "        .CABLE_FIN CABLE_TENDIDO\n"
           "        .NODOS ( [ .POS ( 100 300 0 ) .ALTURA 120 ] [ .POS ( 260 300 0 ) .ALTURA 120 ] ) ]\n"
           "      [ .TOKEN CABLE_TENDIDO .ESC PUERTO2 .CABLE_INICIO CABLE_ELECTRICO\n"
           "        .NODOS ( [ .POS ( 260 300 0 ) .ALTURA 120 ] [ .POS ( 300 400 0 ) .ALTURA 140 ]\n"
           "          [ .POS ( 300 500 150 ) ] ) .PINTADODINAMICO 0 .VENTANAINICIO \"\" .VENTANAFINAL \"\"\n"
           "        .POSTE_INICIO \"\" .POSTE_FIN \"\" ]\n"
           "      # A line drawn across the quay in the first view.\n"
           "      [ .TOKEN CABLE_MUELLE .ESC PUERTO1 .ELASTICIDAD 0 .ELECTRIFICABLE 0 .ELECTRIFICADO 0\n"
           "        .NODOS ( [ .POS ( 0 240 0 ) .ALTURA 0 ] [ .POS ( 120 300 0 ) .ALTURA 0 ] [ .POS ( 250 240 0 ) "
           ".ALTURA 0 ] )\n"
           "        .PINTADODINAMICO 1 .VENTANAINICIO \"\" .VENTANAFINAL \"\" .POSTE_INICIO \"\" .POSTE_FIN \"\" ] )\n"
           "    # The warehouse's doors: a single one onto the yard, a double loading door by the office, and a\n"
           "    # crate to hide in.\n"
           "    .BICHOS (\n"
           "      [ .TOKEN PU_ALMACEN .POS [ .ESC PUERTO2 .XYZ ( 75 5 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "        .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 60 ] ) .ZONASELECCION ( )\n"
           "        .COMPORTAMIENTO ( ComporPuerta [ .ABI PUERTA_ALMACEN.ABI .ANCHO 20 .ALTO 60 .GROSOR 4\n"
           "          .POS_GRAFICO ( 65 5 0 ) .POS [ .ESC PUERTO1 .XYZ ( 680 200 0 ) ] .ANGULO 180 ] ) ]\n"
           "      [ .TOKEN PU_CARGA .POS [ .ESC PUERTO2 .XYZ ( 140 60 0 ) ] .ANGULO 90 .BANDO NEUTRAL\n"
           "        .VOLCOLISION ( Cilindro [ .RADIO 20 .ALTURA 80 ] ) .ZONASELECCION ( )\n"
           "        .COMPORTAMIENTO ( ComporPuerta [ .ABI PUERTA_CARGA.ABI .ABI_DOBLE PUERTA_CARGA.ABI .DOBLE 1\n"
           "          .ANCHO 20 .ALTO 80 .GROSOR 4 .POS_GRAFICO ( 140 40 0 ) ] ) ]\n"
           "      # A double sector door from the store's north wall into the new office.\n"
           "      [ .TOKEN PS_OFICINA .POS [ .ESC PUERTO2 .XYZ ( 75 125 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "        .VOLCOLISION ( Cilindro [ .RADIO 15 .ALTURA 60 ] ) .ZONASELECCION ( )\n"
           "        .COMPORTAMIENTO ( ComporPuertaSector [ .ABIFILE HOJA_SECTOR.ABI .ALTO 60 .GROSOR 4\n"
           "          .BASE_P0 ( 60 125 0 ) .BASE_P1 ( 90 125 0 ) .DOBLE 1 .ABIERTA 0 .CAMBIA_FLAG_OCLUSOR 1\n"
           "          .BLOQUEADA 0 .FORZABLE 1 .TIPO_PUERTA PUERTA ] ) ]\n"
           "      # A lever by the office door: pulled, it powers the door and the live wire, and shows the door\n"
           "      # from above while it is used.\n"
           "      [ .TOKEN SW_OFICINA .POS [ .ESC PUERTO2 .XYZ ( 100 115 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "        .VOLCOLISION ( Cilindro [ .RADIO 5 .ALTURA 30 ] ) .ZONASELECCION ( )\n"
           "        .COMPORTAMIENTO ( ComporInterruptor [ .ENCENDIDO 0 .TIEMPOVISUALIZACIONLARGO 0\n"
           "          .TIPO_INTERRUPTOR PALANCA .TBICHOSACTIVABLES ( PS_OFICINA ) .TCABLESACTIVABLES ( CABLE_ELECTRICO "
           ")\n"
           "          .TOKENS_HERMANOS ( ) .TBICHOSELECTRIFICADOS ( )\n"
           "          .POSCAMARA [ .ESC PUERTO2 .XYZ ( 75 100 0 ) ] .NIVELZOOM 1.5 .ANGGIRO 90 .ANGINCL 30\n"
           "          .EVENTO_AL_ACTIVARSE OFON .EVENTO_AL_DESACTIVARSE OFOF\n"
           "          .EVENTOS_ACTIVADORES ( EXPL ) .EVENTOS_DESACTIVADORES ( ) ] ) ]\n"
           "      # Barbed wire across the yard east of the office; guards wait for it at the quay and the window.\n"
           "      [ .TOKEN ALAMBRADA1 .POS [ .ESC PUERTO2 .XYZ ( 230 215 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "        .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 30 ] ) .ZONASELECCION ( )\n"
           "        .COMPORTAMIENTO ( ComporAlambrada [ .ESC 1 .POSA ( 205 215 0 ) .POSB ( 255 215 0 )\n"
           "          .POSESPERA ( POS_MUELLE POS_VENTANA_PUERTO ) ] ) ]\n"
           "      [ .TOKEN CAJA_ESCONDITE .POS [ .ESC PUERTO2 .XYZ ( 30 100 0 ) ] .BANDO NEUTRAL\n"
           "        .VOLCOLISION ( Cilindro [ .RADIO 15 .ALTURA 30 ] ) .ZONASELECCION ( )\n"
           "        .COMPORTAMIENTO ( ComporEscondite [ .CUANTOS_CABEN 1 .AGACHARSE 1 .CUADRICULA 0\n"
           "          .SOLO_CANIJOS 0 ] ) ]\n"
           "      # A stack of three soldier uniforms on the warehouse floor.\n"
           "      [ .TOKEN UNIFORMES_ALMACEN .POS [ .ESC PUERTO2 .XYZ ( 40 60 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS 1500\n"
           "        .BICHOENCUAD [ .DIMBICHOX 2 .DIMBICHOY 2 ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )\n"
           "        .COLORPUNTOLIBRETA OBJETO\n"
           "        .COMPORTAMIENTO ( ComporTraje [ .TIPOTRAJE UNIFORME .RANGO RANGO_SOLDADO .ASPECTO ASPECTO_DEFAULT\n"
           "          .TIPOUNIFORME UNIFORME_METRALLERO .ESDENIEVE 0 .ESJAPONES 0 .ZONAPRESO \"\" .SEGASTA 1\n"
           "          .NUMUNIDADES 3 ] ) ] )\n"
           "    # The way out of the warehouse is up the ramp.\n"
           "    .EXIT_POINTS ( [ .ESC PUERTO2 .XYZ ( 340 60 27 ) ] [ .ESC PUERTO2 .XYZ ( 20 20 0 ) ] )\n"
           "  ]\n"
           "]\n";
}
