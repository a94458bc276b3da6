// The global-parameter writer and the demo's parameters.
#include "ConstructorDatos/EscritorParametros.h"

#include "ConstructorDatos/Ordenes.h"
#include "utils/EscritorMsb.h"

#include <cstdio>

std::string TextoParametros(const ParametrosDemo& p) {
    EscritorMsb w;
    w.Init();
    w.BeginRegistro();
    std::string abierta;
    for (const ParametrosDemo::Clave& c : p.claves) {
        if (c.seccion != abierta) {
            if (!abierta.empty()) w.EndRegistro();
            abierta = c.seccion;
            w.BeginTag(abierta.c_str(), 0);
        }
        w.WriteInt(c.valor, c.clave.c_str());
    }
    if (!abierta.empty()) w.EndRegistro();
    if (!p.radiosRuido.empty()) {
        w.BeginTag("SONIDOS_LOGICOS", 0);
        w.BeginTag("INFO_RADIO", 1);
        for (const auto& r : p.radiosRuido) {
            std::string linea = "( " + r.first + " " + std::to_string(r.second) + " )";
            w.WriteTexto(linea.c_str(), nullptr);
        }
        w.EndLista();
        w.EndRegistro();
    }
    w.BeginTag("DATOS_POR_NOMBRE", 1);
    for (const ParametroDemo& n : p.nombrados) {
        std::string linea = "( " + n.nombre + " " + n.tipo + " " + n.valor + " )";
        w.WriteTexto(linea.c_str(), nullptr);
    }
    w.EndLista();
    w.EndRegistro();
    return w.GetTexto();
}

const ParametrosDemo& ParametrosGlobalesDemo() {
    static const ParametrosDemo p = {
        {
            {"RED", "TICKS_COLCHON_RED_LOCAL", 2},
            {"RED", "TICKS_COLCHON_RED_REMOTA", 4},
            {"MOTOR_PEATON", "ESQUIVAR_PEATONES", 1},
            {"COMPOR", "TEATRILLO", 1},
            {"COMPOR", "ALEMANES_ESCANEAN", 1},
            {"COMPOR", "ARMA_VIRTUAL", 0},
            {"COMPOR", "UNIFORME_VIRTUAL", 0},
            {"COMPOR", "ACUBIERTO", 1},
            {"GESTOR_APLICACION", "TIMERLANZARROLLINGDEMO", 1500},
            {"GESTOR_APLICACION", "INTERFAZ_CONSOLAS", 0},
            {"TICKS_ARMAMENTO", "PISTOLA_NUM_TICKS_RECARGANDO", 25},
            {"TICKS_ARMAMENTO", "RIFLE_NUM_TICKS_RECARGANDO", 40},
            {"TICKS_ARMAMENTO", "PISTOLA_NUM_TICKS_PREPARANDO_APUNTAR_T_CORTO", 5},
            {"TICKS_ARMAMENTO", "PISTOLA_NUM_TICKS_PREPARANDO_APUNTAR_T_MEDIO", 10},
            {"TICKS_ARMAMENTO", "PISTOLA_NUM_TICKS_PREPARANDO_APUNTAR_T_LARGO", 15},
            {"TICKS_ARMAMENTO", "RIFLE_NUM_TICKS_PREPARANDO_APUNTAR_T_CORTO", 8},
            {"TICKS_ARMAMENTO", "RIFLE_NUM_TICKS_PREPARANDO_APUNTAR_T_MEDIO", 16},
            {"TICKS_ARMAMENTO", "RIFLE_NUM_TICKS_PREPARANDO_APUNTAR_T_LARGO", 24},
            {"VISORES", "SCROLLENMARGENES", 1},
        },
        {{"PASO", 300},
         {"DISP", 2000},
         {"FOGU", 1500},
         {"PING", 600},
         {"GRIT", 1200},
         {"EXPL", 4000},
         {"ALAR", 1500},
         {"CACU", 400}},
        {
            {"NUMEROMAXIMODERUNSINPINTAR", "INT", "24"},
            {"VERSION_DATOS", "INT", "2"},
            {"TIEMPO_CADAVER", "INT", "750"},
            // The soldiers' waits in ticks and reaches in units.
            {"TIEMPO_SENUELO", "INT", "300"},
            {"TIEMPO_MUNECO_ACTIVO", "INT", "100"},
            {"TIEMPO_TABACO", "INT", "250"},
            // From picking a packet up to lighting one, and the middle of the smoke.
            {"TICKS_HASTA_FUMARSE_PITILLO", "INT", "300"},
            {"TIEMPO_FUMANDO_PITILLO", "INT", "150"},
            // From picking a bottle up to drinking it.
            {"TICKS_HASTA_BEBER_DE_LA_BOTELLA", "INT", "300"},
            {"TIEMPO_ATONTADO_FACIL", "INT", "750"},
            {"TIEMPO_ATONTADO", "INT", "500"},
            {"TIEMPO_EMPUJADO", "INT", "100"},
            // The crowd persons' walking and running speeds.
            {"VELOCIDAD_ANDAR_CHUSMA", "FLOAT", "3.0"},
            {"VELOCIDAD_CORRER_CHUSMA", "FLOAT", "5.5"},
            // The speed of a patrol boat on its rail patrol.
            {"VELOCIDAD_PATRULLERA_RAILES", "FLOAT", "2.5"},
            {"TIEMPO_GOLPE_PARED", "INT", "200"},
            {"TIEMPO_ESPERA_GMOV_FALLADO_INV", "INT", "50"},
            {"TIEMPO_EN_TRAMPA_FOSO", "INT", "300"},
            // How long a steam vent blows once started.
            {"TICKS_SALIENDO_VAPOR", "INT", "50"},
            {"TIEMPO_APUNTANDO_FIJO", "INT", "75"},
            {"TIEMPO_PARA_LA_CALMA", "INT", "500"},
            // How long a patrol's sergeant stands over what he went to see.
            {"TPAT_CADAVER", "INT", "100"},
            {"TPAT_TABACO", "INT", "60"},
            {"TPAT_BOTELLA", "INT", "60"},
            {"TPAT_GOLPE_PARED", "INT", "80"},
            {"TPAT_SENUELO", "INT", "80"},
            {"TICKSENTREGOLPESJAIMITO", "INT", "25"},
            {"DISTANCIA_LANZAMIENTO_GRUPO", "FLOAT", "400.0"},
            {"DISTANCIA_LANZAMIENTO_VENTANA", "FLOAT", "300.0"},
            {"DISTANCIAGOLPEJAIMITO", "FLOAT", "40.0"},
            // The guard dog: how long it eats, how long drugged food keeps it down, and its bite's reach.
            {"NUM_TICKS_DOBERMAN_COMIENDO", "INT", "100"},
            {"NUM_TICKS_DOBERMAN_NARCOTIZADO", "INT", "750"},
            {"DISTANCIAMUERDODOBERMAN", "FLOAT", "35.0"},
            {"TICKS_ESPERA_VISTA_MODO_FACIL", "INT", "20"},
            {"TICKS_MIRANDO_DISTRAIDO", "INT", "100"},
            // How far from the spy (squared) the soldier he distracts may be sent.
            {"MAXDISTANCIAORDENAR_2", "INT", "250000"},
            // How long the trumpet plays and the dog barks.
            {"TICKS_TOCANDO_RARUVU", "INT", "150"},
            {"TICKS_LADRANDO", "INT", "100"},
            // How long a flash of the mirror dazzles a soldier.
            {"TICKS_DESLUMBRADO", "INT", "100"},
            {"MAXMUNICIONPISTOLA", "INT", "48"},
            // Stack limits of the demo's countable items.
            {"MAXTABACOSFUSIONABLES", "INT", "5"},
            {"MAXGRANADASFUSIONABLES", "INT", "5"},
            {"MAXMINASFUSIONABLES", "INT", "3"},
            {"RADIO_DETECTOR_MINAS", "FLOAT", "150.0"},
            // The game pad's stick: the magnitudes beyond which a character walks and runs, and
            // whether the nearby-action row keeps to the first thing that offers an action.
            {"MINIMO_RADIO_MOVERSE", "FLOAT", "50.0"},
            {"MINIMO_RADIO_CORRER", "FLOAT", "120.0"},
            {"UN_SOLO_BICHO_INTERESANTE", "BOOL", "0"},
            // How far a thrown smoke pot slides, and how long its smoke lasts.
            {"DISTANCIA_MAXIMA_BOTEHUMO", "FLOAT", "150.0"},
            {"FRAMES_DURACION_BOTE_HUMO", "INT", "400"},
            // The grenade's reach by difficulty.
            {"RADIO_GRANADA_MODO_FACIL", "FLOAT", "60.0"},
            {"RADIO_GRANADA_MODO_NORMAL", "FLOAT", "80.0"},
            {"RADIO_GRANADA_MODO_DIFICIL", "FLOAT", "95.0"},
            {"NO_QUIERO_SANGRE", "BOOL", "0"},
            {"USAR_SOMBRAS_SIMPLIFICADAS", "BOOL", "0"},
            {"PUERTA_FLI_ALARMA", "STR", "ALRM"},
            {"PUERTA_TICKS_SONANDO_ALARMA", "INT", "150"},
            {"TICKS_DURACION_ZONA_ALARMA", "INT", "500"},
            {"TICKS_VENTANA_INTERESANTE_GRANADEROS", "INT", "20"},
            {"ANGULO_BICHOS_INTERESANTES_CERCANOS", "FLOAT", "60.0"},
            // Weights of the mission score's components.
            {"PONDERACION_TIEMPO_EMPLEADO", "INT", "10"},
            {"PONDERACION_MEDIA_OBJETIVOS_SECUNDARIOS_CONSEGUIDOS", "INT", "10"},
            {"PONDERACION_BAJAS_ENEMIGAS", "INT", "10"},
            {"PONDERACION_BAJAS_ENEMIGAS_SIN_DISPARAR", "INT", "10"},
            {"PONDERACION_MEDIA_ENEMIGOS_AMORDAZADOS", "INT", "10"},
            {"PONDERACION_DANO_RECIBIDO", "INT", "10"},
            {"PONDERACION_MEDIA_VECES_VISTO", "INT", "10"},
            {"PONDERACION_ESCENARIOS_VISITADOS", "INT", "10"},
            // Switches the game reads by name; the demo keeps them off.
            {"ACUBIERTO", "INT", "0"},
            {"QUE_NO_APAREZCAN_BICHOS_JAPONESES", "BOOL", "0"},
            // Highlight outlines without half-intensity ends.
            {"SILUETAS_CON_ALIAS", "BOOL", "0"},
            // Falls at least this high make a noise; falls into water this high go under.
            {"DISTANCIA_CAIDA_CON_RUIDO", "FLOAT", "60.0"},
            {"DISTANCIA_CAIDA_SUMERGIRSE", "FLOAT", "150.0"},
            // One bed sheet of a sheet rope.
            {"LONGITUD_SABANA", "FLOAT", "80.0"},
            // A searchlight's beam, in ground units a tick: toward a reported target, following it,
            // back to its route.
            {"AVANCE_FOCO_IR_A_POR_TARGET_VISTO_POR_VISTA", "FLOAT", "8.0"},
            {"AVANCE_FOCO_SIGUIENDO_TARGET", "FLOAT", "6.0"},
            {"AVANCE_FOCO_VOLVIENDO_A_RUTA", "FLOAT", "4.0"},
            // Saves hold the whole game, not the short form.
            {"GRABACARGASENCILLO", "INT", "0"},
            // Bodies stay where they fall; life multipliers by side and difficulty.
            {"QUIERO_CADAVERES", "INT", "1"},
            {"MULTIPLO_VIDA_ALEMANES_FACIL", "INT", "1"},
            {"MULTIPLO_VIDA_ALEMANES_NORMAL", "INT", "1"},
            {"MULTIPLO_VIDA_ALEMANES_DIFICIL", "INT", "2"},
            {"MULTIPLO_VIDA_ALIADOS_FACIL", "INT", "2"},
            {"MULTIPLO_VIDA_ALIADOS_NORMAL", "INT", "1"},
            {"MULTIPLO_VIDA_ALIADOS_DIFICIL", "INT", "1"},
            // Inventory limits: units per stack, rounds per weapon, pieces of cloth per uniform.
            {"MAXPISTOLASFUSIONABLES", "INT", "4"},
            {"MAXRIFLESFUSIONABLES", "INT", "2"},
            {"MAXRIFLEFSRANCOFUSIONABLES", "INT", "1"},
            {"MAXTABACOSFUSIONABLES", "INT", "10"},
            {"MAXBOTIQUINESFUSIONABLES", "INT", "5"},
            {"MAXBAZOOKASFUSIONABLES", "INT", "1"},
            {"MAXGRANADASFUSIONABLES", "INT", "6"},
            {"MAXMINASFUSIONABLES", "INT", "4"},
            {"MAXMINASCONTRACARROFUSIONABLES", "INT", "2"},
            {"MAXJERINGUILLAS", "INT", "5"},
            {"MAXMOLOTOVSFUSIONABLES", "INT", "4"},
            {"MAXMETRALLETASFUSIONABLES", "INT", "2"},
            {"MAXARPONESFUSIONABLES", "INT", "1"},
            {"MAXUNIFORMES", "INT", "3"},
            {"MAXAMPOLLAS", "INT", "5"},
            {"MAXLATASCOMIDAFUSIONABLES", "INT", "5"},
            {"MAXBOMBASHUMOFUSIONABLES", "INT", "4"},
            {"MAXBOMBASGASFUSIONABLES", "INT", "4"},
            // Ticks a gas cloud gasses after its delay.
            {"TICKS_EXPLOSION_GAS", "INT", "100"},
            // Ticks a fire bottle's burning area burns, and ticks it stays shown.
            {"TICKS_EXPLOSION_MOLOTOV_VOLUMEN", "INT", "60"},
            {"TICKS_EXPLOSION_MOLOTOV_ANIMACION", "INT", "80"},
            {"MAXSABANASESCALA", "INT", "2"},
            {"MAXMUNICIONRIFLE", "INT", "30"},
            {"MAXMUNICIONRIFLEFRANCO", "INT", "20"},
            {"MAXMUNICIONBAZOOKA", "INT", "5"},
            {"MAXMUNICIONMETRALLETA", "INT", "120"},
            {"MAXMUNICIONARPON", "INT", "6"},
            // Bullets of an enemy weapon whose description gives none.
            {"NUMBALASPISTOLAALEMANA", "INT", "8"},
            {"NUMBALASRIFLEALEMAN", "INT", "5"},
            {"NUMBALASRIFLEFRANCOALEMAN", "INT", "5"},
            {"NUMBALASMETRALLETAALEMANA", "INT", "32"},
            {"NUMBALASARPONALEMAN", "INT", "3"},
            {"NUMBALASBAZOOKAALEMAN", "INT", "2"},
            {"MINRETALESUNIFORME", "INT", "1"},
            {"MAXRETALESUNIFORME", "INT", "4"},
            // Ticks between two shots of the weapon in hand, by kind and difficulty.
            {"TRECARGAPISTOLAFACIL", "INT", "12"},
            {"TRECARGAARPONFACIL", "INT", "30"},
            {"TRECARGAMETRALLETAFACIL", "INT", "20"},
            {"TRECARGARIFLECORTOFACIL", "INT", "20"},
            {"TRECARGATIRACHINASFACIL", "INT", "10"},
            {"TRECARGABAZOOKAFACIL", "INT", "40"},
            {"TRECARGAPISTOLANORMAL", "INT", "15"},
            {"TRECARGAARPONNORMAL", "INT", "35"},
            {"TRECARGAMETRALLETANORMAL", "INT", "25"},
            {"TRECARGARIFLECORTONORMAL", "INT", "25"},
            {"TRECARGATIRACHINASNORMAL", "INT", "12"},
            {"TRECARGABAZOOKANORMAL", "INT", "50"},
            {"TRECARGAPISTOLADIFICIL", "INT", "18"},
            {"TRECARGAARPONDIFICIL", "INT", "40"},
            {"TRECARGAMETRALLETADIFICIL", "INT", "30"},
            {"TRECARGARIFLECORTODIFICIL", "INT", "30"},
            {"TRECARGATIRACHINASDIFICIL", "INT", "15"},
            {"TRECARGABAZOOKADIFICIL", "INT", "60"},
            // Ticks a fish shoal feeds on what it is given.
            {"TIEMPO_PECES_COMIENDO", "INT", "200"},
        },
    };
    return p;
}

int EscribeParametrosDemo(const std::string& dir) {
    return EscribeFicheroDatos(dir + "/DATA/PARGLOBAL.DAT", TextoParametros(ParametrosGlobalesDemo())) ? 0 : 1;
}

namespace {
int OrdenParametros(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: kstv2datos parglobal DIR\n");
        return 2;
    }
    return EscribeParametrosDemo(argv[0]);
}
const bool g_orden =
    RegistraOrdenDatos({"parglobal", "DIR: writes the demo's DATA/PARGLOBAL.DAT below DIR", OrdenParametros});
const bool g_paso = RegistraPasoDemo({"global parameters", 12, EscribeParametrosDemo});
} // namespace
