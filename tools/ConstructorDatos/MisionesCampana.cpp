// The campaign's missions on maps of their own: the bridge (PUENTE), the fort (FORTIN) and the snow
// camp (NIEVE). Each writes its map, its mission file, its string table and the orders of a run
// that wins it unseen.
#include "ConstructorDatos/EscritorBriefingMision.h"
#include "ConstructorDatos/EscritorRutas.h"
#include "ConstructorDatos/MapasCampana.h"
#include "ConstructorDatos/Ordenes.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct PuntoMision {
    int x, y;
};

// A soldier of the mission: his post and, when he walks a round, its steps.
struct SoldadoMision {
    std::string token;
    PuntoMision pos;
    int angulo;
    std::vector<PasoRutaTexto> ronda;
    bool fijo = false; // stands looking straight ahead, his head still
    int corta = 300;   // his near sight, where he sees through a disguise
    int normal = 600;  // his sight
};

// An objective besides reaching the goal: its entry's name (its text is the string table's entry
// named by its first four letters), that text, and the rule that achieves it.
struct ObjetivoMision {
    std::string nombre;
    std::string texto;
    std::string flag;        // set when achieved; the goal counts only with it set
    std::string condiciones; // the rule's conditions
};

struct MisionCampana {
    std::string nombre;
    std::string titulo;   // the mission's name in its string table
    std::string objetivo; // the goal's text
    PuntoMision inicio;   // the commando's start
    int anguloInicio;
    std::vector<SoldadoMision> soldados;
    const char* tiempo;      // the scenario's weather switches
    std::string otrosBichos; // the entities besides the squad and the guards
    std::string rutas;       // the mission's route bank
    std::string ordenes;     // the winning run's orders file
    std::string contenido;   // what the commando carries (entity descriptions), none when empty
    std::string items;       // the commando panel's items
    std::string acciones;    // the commando's user actions besides the common ones
    bool contenedor = false; // the commando carries things
    std::string zonas;       // the mission zones besides the goal's
    std::vector<ObjetivoMision> objetivos;
};

std::string N(int v) { return std::to_string(v); }

std::string Pos(const std::string& esc, PuntoMision p) {
    return "[ .ESC " + esc + " .XYZ ( " + N(p.x) + " " + N(p.y) + " 0 ) ]";
}

std::string Comando(const std::string& esc, PuntoMision p, int angulo, const MisionCampana& m) {
    return "  # The squad's commando, at his start out of the guards' sight.\n"
           "  [ .TOKEN COMANDO .LISTAS ( SELE VISI CHOC EJEC ) .POS " +
           Pos(esc, p) + " .ANGULO " + N(angulo) +
           " .BANDO ALIADO\n"
           "    .PUEDE_CONDUCIR ( CAMION WILLIS MONTA ) .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "    .TIPOCOLISION PEATON .ZONASELECCION ( ) .OIDO Oido .USAHAB [ ] .TIPOTRAZA ALIADO\n"
           "    .ACCIONES ( ( Ac_DejarPisadasLogicas [ ] ) ( Ac_DejarPisadasGraficas [ ] ) )\n"
           "    .MOTOR ( MotorPeaton [ .VELANGULARMAX 15 .ACELANGULAR 5 .VELMAX 5.0 .ACEL 0.1 .COMIENZAAGACHADO 0\n"
           "      .ENCARAESCALAS 1 .ATRAVIESAALAMBRADAS 0 ] )\n"
           "    .COMPORTAMIENTO ( ComporUsuario [ .ACCIONES ( ( AUGoTo [ ] ) ( AUCambiarPostura [ ] ) ( AUAcuchillar [ "
           "] )\n"
           "        ( AUCoger [ ] ) ( AUDispararArma [ ] ) ( AUUsarTransfer [ ] ) ( AUUsarEscala [ ] )\n"
           "        ( AUEsconderse [ ] ) ( AUAbrirPuertaInterior [ ] )" +
           m.acciones +
           " )\n"
           "      .EVENTO_AL_INTERACTUAR \"\" .EVENTO_PARA_HACERME_MANEJABLE \"\" .GESTOR_MOVIMIENTO [ ]\n"
           "      .EMPIEZA_TORTURADO 0 .EMPIEZA_ATADO 0 .EMPIEZA_NO_SELECCIONADO 0 .EMPIEZA_INTERACTUABLE 0\n"
           "      .VESTIDO_AL_INICIO 0 .SALTA_VALLAS 1 .SALTA_ACANTILADOS 0 .ESCONDITEINICIAL \"\" .DUENO \"\" ] )\n"
           "    .COLORPUNTOLIBRETA ALIADO\n" +
           (m.contenedor ? "    .CONTENEDOR 1\n" : "") +
           (m.contenido.empty() ? std::string() : "    .BICHOS (\n" + m.contenido + "    )\n") +
           "    .ANIMADOR ( AnimadorHumano [ .ANIM HUMANO.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n";
}

std::string Soldado(const std::string& esc, const SoldadoMision& s) {
    std::string gestor = "[ ]";
    if (!s.ronda.empty()) {
        const RutaTexto ruta{"RONDA_" + s.token, "LOOP", 1.5f, s.ronda};
        gestor = "[ .PATRULLAJE [ .RECPATRULLA [ .RUTA_POR_DEFECTO " + ruta.nombre + " .RUTAS (\n        " +
                 TextoRuta(ruta) + " ) ] ] ]";
    }
    return "  [ .TOKEN " + s.token + " .LISTAS ( VISI CHOC EJEC ) .POS " + Pos(esc, s.pos) + " .ANGULO " + N(s.angulo) +
           " .BANDO ALEMAN .VIDA 100\n"
           "    .VISTA ( VistaTriangular [ .AMPLITUD 60 .VELGIROCABEZA 2 .RECORTAR_VISTA_DUMMY_VENTANA 1 ] )\n"
           "    .MOTOR ( MotorPeaton [ ] ) .PUEDE_CONDUCIR ( MONTA_ALEMAN )\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
           "    .OIDO Oido .OLFATO Olfato .USAHAB [ ] .TIPOTRAZA ALEMAN .COLORPUNTOLIBRETA ALEMAN\n"
           "    .HTIP SOLD .CONTENEDOR 1\n"
           "    .COMPORTAMIENTO ( ComporAlemanScript [\n"
           "      .VIGILADOR [ .LONG_CORTA " +
           N(s.corta) + " .LONG_NORMAL " + N(s.normal) + " .LONG_LARGA " + N(s.normal + 1) +
           " .AMPL_CORTA 30 .AMPL_NORMAL 40\n"
           "        .AMPL_LARGA 60 .MAX_ANG_BARRIDO " +
           (s.fijo ? "0" : "45") +
           " ] .MUERTE [ ]\n"
           "      .DISPARADOR [ ] .GESTOR_MOVIMIENTO " +
           gestor +
           "\n"
           "      .QUEDARSE_EN_EL_SITIO " +
           (s.ronda.empty() ? "1" : "0") + " .PUEDE_VOLVER_A_RUTA 1 .NO_ESCANEAR " + (s.fijo ? "1" : "0") +
           " .NO_ESCUCHA_SONIDOS 0\n"
           "      .EMPIEZA_FANTASMA 0 .ANIMACION \"AleFus.ani\" .POS_PREDEF_INICIAL \"\" .POSTURA_INICIAL NORMAL\n"
           "      .EVENTOS_RUTA ( ) .SOY_BUZO 0 .NUM_GRANADAS 0\n"
           "      .SOY_FRANCOTIRADOR 0 .SOY_VIGIA 0 .SOY_ARTILLERO 0 .SOY_TORTURADOR 0\n"
           "      .SOY_CONDUCTOR_ARMA_ESTATICA 0 .SOY_UN_DORMILON 0\n"
           "      .TENGO_LINTERNA 0 .TOKEN_FOCO_ASOCIADO \"\" .NO_MIRAR_AL_PERRO 0 .TOOLTIP \"\" ] )\n"
           "    .ANIMADOR ( AnimadorHumano [ .ANIM AleFus.ani .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n";
}

std::string TextoMision(const MisionCampana& m, const std::string& miniMapa) {
    const std::string esc = m.nombre + "1";
    std::string bichos = "(\n" + Comando(esc, m.inicio, m.anguloInicio, m);
    for (const SoldadoMision& s : m.soldados) bichos += Soldado(esc, s);
    bichos += m.otrosBichos + "  )\n";
    std::string score;
    for (const char* d : {"FACIL", "NORMAL", "DIFICIL"})
        score += std::string("\n        [ .DIFICULTAD ") + d +
                 " .DANO_RECIBIDO ( 300 0 ) .BAJAS ( 0 10 ) .VECES_VISTO ( 5 0 )\n"
                 "          .TIEMPO_EMPLEADO ( [ .HORAS 0 .MINUTOS 10 .SEGUNDOS 0 ] [ .HORAS 0 .MINUTOS 30 .SEGUNDOS 0 "
                 "] ) ]";
    // The objectives besides the goal: each its flag, its entry and the rule that achieves it; the
    // goal counts only once they are all achieved.
    std::string flags, objetivos, reglas, condicionesSalida;
    for (const ObjetivoMision& o : m.objetivos) {
        flags += " " + o.flag;
        objetivos += " [ .NOMBRE " + o.nombre + " .VISINI 1 .EVCON \"\" .EVINV \"\" .EVPEN \"\" ]";
        reglas += "\n        [ .NOMBRE R_" + o.nombre + " .TIPOANDOR AND .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n" +
                  "        .CONDICIONES ( " + o.condiciones + " )\n" +
                  "        .OPERACIONES ( ( OperCambiaFlagIntendencia [ .NOMBREFLAG " + o.flag +
                  " .SETALVALOR 1 ] )\n          ( OperInfoJug [ .INFOJUG " + o.nombre + " .ACCION CONSEGUIDO ] ) ) ]";
        condicionesSalida += "\n          ( CondFlagIntendencia [ .NOMBREFLAG " + o.flag +
                             " .CUANDOCOMPROBAR SIEMPRE .NEGADA 0 .TICKSPARATRUE 1 ] )";
    }
    const std::string items = m.items.empty() ? std::string() : " " + m.items;
    // The first view looks at the commando's start.
    const std::string vista = "( " + N(m.inicio.x) + " " + N(m.inicio.y) + " 0 )";
    return "# " + m.titulo +
           ": a map of its own, a squad that starts unseen and a goal reached by stealth.\n"
           "[\n"
           "  .MUNDO [\n"
           "    .ESCENARIOS ( [ .NOMBRE " +
           esc + " .TIPO \"2D\" .FICHERO \"" + esc + ".ESC\" .AGUA \"" + esc + ".H2O\"\n      .CARGADINAMICA \"" + esc +
           ".FCD\" .SECTORES \"" + m.nombre + "00.SEC\" .SUPERBITMAPS \"" + esc +
           ".DES\"\n"
           "      " +
           m.tiempo +
           "\n"
           "      .ZOOM_BASE 1 .CAMARADEFECTO 1 .INCLINACION 40 .ANGULOSOMBRA 160 .ELONGSOMBRA 0.5\n"
           "      .COLORVISTAALEMANCERCA ( 120 48 0 ) .COLORVISTAALEMANLEJOS ( 64 24 0 ) .COLORVISTAALEMANRANGOFOCO ( "
           "160 0 0 )\n"
           "      .COLORVISTAALIADOCERCA ( 0 48 120 ) .COLORVISTAALIADOLEJOS ( 0 24 64 ) .COLORVISTAALIADORANGOFOCO ( "
           "0 0 160 ) ] )\n"
           "    .ENCOMBATE 0 .INFILTRACION 1\n"
           "    .DATOS_LUZAMBIENTE [ .NOCTURNA 0 ]\n"
           "    .BICHOS " +
           bichos + "    .INTENDENCIA [\n" +
           (m.rutas.empty() ? std::string() : "      .BANCORUTAS [ .RUTAS (" + m.rutas + " ) ]\n") +
           "      .ZONAS ( [ .NOMBRE SALIDA .LISTA_MAPZON ( [ .ESC " + esc + " .ZON META ] ) ]" + m.zonas +
           " )\n"
           "      .SCORE (" +
           score +
           " )\n"
           "      .FLAGS ( FL_SALIDA" +
           flags +
           " )\n"
           "      .INFOJUG [ .OBJETIVOS (" +
           objetivos +
           " [ .NOMBRE SALIR .VISINI 1 .EVCON SALI .EVINV \"\" .EVPEN \"\" ] ) ]\n"
           "      .LISTAS_BICHOS ( [ .NOMBRE COMANDOS .BICHOS ( COMANDO ) ] [ .NOMBRE GUARDIAS .ESPECIAL "
           "TODOS_LOS_ALEMANES ] )\n"
           "      .FINMISION [ .ZONA_HUIDA SALIDA .BICHOSVIP ( [ .BICHO COMANDO .TIENEQUEHUIR 1 ] )\n"
           "        .OBJETIVOS_ESPECIALES [ .FLAG_CONSEGUIDO FL_SALIDA ] ]\n"
           "      .EVENTOS [ .ESPECIALES ( [ .EVENTO SALI .REPETIR 0 ] ) ]\n"
           "      .DAR_ALARMA_AL_VER_ALIADO 1\n"
           "      # Reaching the goal, the other objectives achieved, achieves the mission.\n"
           "      .REGLAS (" +
           reglas +
           " [ .NOMBRE R_SALIDA .TIPOANDOR AND .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
           "        .CONDICIONES ( ( CondBichoEnZona [ .BICHO COMANDO .ZONA SALIDA .CUANDOCOMPROBAR SIEMPRE\n"
           "          .NEGADA 0 .TICKSPARATRUE 1 ] )" +
           condicionesSalida +
           " )\n"
           "        .OPERACIONES ( ( OperCambiaFlagIntendencia [ .NOMBREFLAG FL_SALIDA .SETALVALOR 1 ] )\n"
           "          ( OperInfoJug [ .INFOJUG SALIR .ACCION CONSEGUIDO ] ) ( OperLanzaEvento [ .EVENTO SALE ] ) ) ] "
           ")\n"
           "    ]\n"
           "  ]\n"
           "  .VISORES [ .ESC \"" +
           esc + "\" .XYZ " + vista +
           " .CAMARA 0 ]\n"
           "  .VISOR_POR_DEFECTO [ .ESC \"" +
           esc + "\" .XYZ " + vista +
           " ]\n"
           "  .FICHEROS [ .STR \"" +
           m.nombre +
           ".STR\" ]\n"
           "  .MANUAL_LIBRETA \"LIBRETA.TXT\"\n"
           "  " +
           miniMapa +
           "\n"
           "  .TUTORIAL \"\"\n"
           "  .INVULNERABLE_INVISIBLE 0\n"
           "  .BRIEFING [ .INICIAL \"\" .PREVIEW \"\" .EVENTOS ( ) ]\n"
           "  .MUSICA [ .MUSICA_POR_DEFECTO DEFECTO ]\n"
           "  .INTERFAZ [ .SUBINTERFACES ( ( MOCHILA [ .TOKEN COMANDO\n"
           "    .ITEMS_BASICOS ( IT_AGACHARSE_S IT_LEVANTARSE_NORMAL_S ) .ITEMS (" +
           items +
           " ) ] ) ) ]\n"
           "]\n";
}

// The fish in the pond in the south-west corner: a shoal of eight in its east half and piranhas in
// its west half, out of the guard's reach. The shoal scatters from the guard looking over the pond.
std::string TextoPecesFortin() {
    return "  # A shoal of eight fish swimming its round in the pond's east half; it scatters from what comes near.\n"
           "  [ .TOKEN BANCOPECES1 .LISTAS ( VISI EJEC ) .POS [ .ESC FORTIN1 .XYZ ( 190 200 -25 ) ] .ANGULO 0 "
           ".BANDO NEUTRAL\n"
           "    .VISTA ( VistaTriangular [ .AMPLITUD 120 ] )\n"
           "    .COMPORTAMIENTO ( ComporBancoPeces [ .CANTIDAD_MULTIPECES 8 .RUTA RONDA_BANCO .VELOCIDAD_BANCO 1\n"
           "      .VELOCIDAD_BANCO_HUYENDO 5 .VELOCIDAD_BANCO_COMIENDO 4 .VOLUMEN_OCUPADO 15 ] ) ]\n"
           "  # Piranhas in the pond's west half: they bite allies and enemies that come close.\n"
           "  [ .TOKEN PIRANAS1 .LISTAS ( VISI EJEC ) .POS [ .ESC FORTIN1 .XYZ ( 60 200 -25 ) ] .ANGULO 0 "
           ".BANDO NEUTRAL\n"
           "    .VISTA ( VistaTriangular [ .AMPLITUD 120 ] )\n"
           "    .COMPORTAMIENTO ( ComporBancoPeces [ .CANTIDAD_MULTIPECES 6 .RUTA RONDA_PIRANAS .TIPOPECES PIRANYAS\n"
           "      .VELOCIDAD_BANCO 1.5 .VELOCIDAD_BANCO_COMIENDO 4 .VOLUMEN_OCUPADO 12 ] ) ]\n";
}

// The fish's rounds, at mid depth in the pond.
std::string TextoRutasPecesFortin() {
    const RutaTexto banco{"RONDA_BANCO",
                          "LOOP",
                          1.0f,
                          {{"IR_A_PUNTO", ".XYZ ( 190 200 -25 ) .ESC FORTIN1"},
                           {"IR_A_PUNTO", ".XYZ ( 225 170 -25 ) .ESC FORTIN1"},
                           {"IR_A_PUNTO", ".XYZ ( 200 120 -25 ) .ESC FORTIN1"},
                           {"IR_A_PUNTO", ".XYZ ( 160 150 -25 ) .ESC FORTIN1"}}};
    const RutaTexto piranas{"RONDA_PIRANAS",
                            "LOOP",
                            1.5f,
                            {{"IR_A_PUNTO", ".XYZ ( 60 200 -25 ) .ESC FORTIN1"},
                             {"IR_A_PUNTO", ".XYZ ( 100 210 -25 ) .ESC FORTIN1"},
                             {"IR_A_PUNTO", ".XYZ ( 95 120 -25 ) .ESC FORTIN1"},
                             {"IR_A_PUNTO", ".XYZ ( 55 110 -25 ) .ESC FORTIN1"}}};
    return "\n    " + TextoRuta(banco) + "\n    " + TextoRuta(piranas);
}

PasoRutaTexto Ir(const std::string& esc, int x, int y) {
    return {"IR_A_PUNTO", ".XYZ ( " + N(x) + " " + N(y) + " 0 ) .ESC " + esc};
}
PasoRutaTexto Encara(int angulo) { return {"ENCARARSE", ".ANGULO " + N(angulo)}; }
PasoRutaTexto Espera(int ticks) { return {"ESPERAR", ".TIEMPO " + N(ticks)}; }

std::vector<MisionCampana> MisionesCampanaDemo() {
    std::vector<MisionCampana> r;
    {
        MisionCampana m;
        m.nombre = "PUENTE";
        m.titulo = "El puente";
        m.objetivo = "Llega a la esquina noreste, tras el muro de la orilla norte";
        m.inicio = {780, 220};
        m.anguloInicio = 90;
        // The guard looks over the bridge from its south foot, then walks the south bank west and
        // back: the bridge is open while his back is turned.
        const std::string e = "PUENTE1";
        m.soldados = {{"SOLDADO1",
                       {800, 460},
                       90,
                       {Ir(e, 800, 460), Encara(90), Espera(60), Ir(e, 100, 460), Encara(180), Espera(150)}}};
        m.tiempo = ".NOCTURNO 0 .NEVANDO 0 .LLOVIENDO 0";
        // The bridge is blown up in its middle: the commando swims across (his swimming action) and
        // climbs out onto its north stub.
        m.acciones = " ( AUNadar [ ] )";
        m.zonas = " [ .NOMBRE RIO .LISTA_MAPZON ( [ .ESC PUENTE1 .ZON AGUA ] ) ]";
        m.objetivos = {{"NADAR", "Cruza el r\xEDo a nado hasta el tramo norte del puente", "FL_NADAR",
                        "( CondBichoEnZona [ .BICHO COMANDO .ZONA RIO .CUANDOCOMPROBAR SIEMPRE .NEGADA 0 "
                        ".TICKSPARATRUE 1 ] )"}};
        m.ordenes = "# The commando waits for the guard's back, swims from the bridge's south stub across its\n"
                    "# gap (order 74), climbs out over its north stub onto the bank (75) and slips behind the\n"
                    "# north bank's wall to the goal.\n"
                    "150 COMANDO 20 0 PUENTE1 880 240 0\n"
                    "230 COMANDO 20 0 PUENTE1 880 440 0\n"
                    "330 COMANDO 74 0 PUENTE1 800 540 -45\n"
                    "440 COMANDO 75 0 PUENTE1 800 620 0\n"
                    "470 COMANDO 20 0 PUENTE1 800 680 0\n"
                    "530 COMANDO 20 0 PUENTE1 880 860 0\n";
        r.push_back(m);
    }
    {
        MisionCampana m;
        m.nombre = "FORTIN";
        m.titulo = "El fort\xEDn";
        m.objetivo = "Entra en el fort\xEDn y llega a su rinc\xF3n noreste";
        m.inicio = {780, 180};
        m.anguloInicio = 90;
        const std::string e = "FORTIN1";
        // The guard looks at the fort's east wall, walks west past the gate, looks west, then over the
        // pond from its east side a while, and comes back: the gate is open while he is west of it.
        // A sentry stands south of the gate watching it: he sees a disguise only close by.
        m.soldados = {{"SOLDADO1",
                       {640, 540},
                       90,
                       {Ir(e, 640, 540), Encara(90), Espera(60), Ir(e, 100, 540), Encara(180), Espera(60),
                        Ir(e, 330, 200), Encara(180), Espera(150)}},
                      {"CENTINELA", {400, 420}, 90, {}, true, 30, 250}};
        // A soldier's uniform left in the squad's hut.
        m.otrosBichos =
            TextoPecesFortin() +
            "  # A soldier's uniform on the hut's floor, for the commando to put on.\n"
            "  [ .TOKEN UNIFORME_FORTIN .LISTAS ( SELE VISI ) .POS " +
            Pos(e, {840, 120}) +
            " .BANDO NEUTRAL .PESOENGRAMOS 1500\n"
            "    .BICHOENCUAD [ .DIMBICHOX 2 .DIMBICHOY 2 .GFX CUSOLD ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )\n"
            "    .COLORPUNTOLIBRETA OBJETO\n"
            "    .COMPORTAMIENTO ( ComporTraje [ .TIPOTRAJE UNIFORME .RANGO RANGO_SOLDADO .ASPECTO ASPECTO_DEFAULT\n"
            "      .TIPOUNIFORME UNIFORME_METRALLERO .ESDENIEVE 0 .ESJAPONES 0 .ZONAPRESO \"\" .SEGASTA 0\n"
            "      .NUMUNIDADES 1 ] ) ]\n";
        m.rutas = TextoRutasPecesFortin();
        m.tiempo = ".NOCTURNO 0 .NEVANDO 0 .LLOVIENDO 0";
        m.acciones = " ( AUPonerseTraje [ ] )";
        m.contenedor = true;
        m.zonas = " [ .NOMBRE PUERTA .LISTA_MAPZON ( [ .ESC FORTIN1 .ZON PUERTA ] ) ]";
        // The gate counts only passed in the uniform: carried, and the sentry unaware.
        m.objetivos = {{"UNIFORME", "Ponte el uniforme del cobertizo y cruza la puerta ante el centinela",
                        "FL_UNIFORME",
                        "( CondBichoEnZona [ .BICHO COMANDO .ZONA PUERTA .CUANDOCOMPROBAR SIEMPRE .NEGADA 0 "
                        ".TICKSPARATRUE 1 ] )\n          ( CondBichosEnBichos [ .BICHO UNIFORME_FORTIN "
                        ".BICHO_CONTENEDOR COMANDO .CUANDOCOMPROBAR SIEMPRE .NEGADA 0 .TICKSPARATRUE 1 ] )"}};
        m.ordenes = "# The commando picks up the uniform in the hut (order 44) and puts it on (263), waits for the\n"
                    "# guard to walk west, crosses before the gate behind his back, walks through the gate past\n"
                    "# the sentry and goes round the screen inside the fort to its north-east corner.\n"
                    "5 COMANDO 44 0 UNIFORME_FORTIN\n"
                    "80 COMANDO 263 0\n"
                    "150 COMANDO 20 0 FORTIN1 900 200 0\n"
                    "220 COMANDO 20 0 FORTIN1 900 480 0\n"
                    "330 COMANDO 20 0 FORTIN1 460 580 0\n"
                    "450 COMANDO 20 0 FORTIN1 460 660 0\n"
                    "480 COMANDO 20 0 FORTIN1 600 660 0\n"
                    "530 COMANDO 20 0 FORTIN1 600 800 0\n";
        r.push_back(m);
    }
    {
        MisionCampana m;
        m.nombre = "NIEVE";
        m.titulo = "El campamento nevado";
        m.objetivo = "Llega sin ser visto detr\xE1s de la tienda de la radio";
        m.inicio = {140, 140};
        m.anguloInicio = 90;
        const std::string e = "NIEVE1";
        // The guard walks the path between the tent rows: from its west end, where he looks west a
        // while, to its east end and back; the west side is open while he walks east. The officer
        // stands east of the squad's tent looking east, his back to the squad.
        m.soldados = {{"SOLDADO1",
                       {100, 740},
                       180,
                       {Ir(e, 100, 740), Encara(180), Espera(60), Ir(e, 860, 740), Encara(0), Espera(100)}},
                      {"SOLDADO2", {880, 300}, 0, {}},
                      {"OFICIAL", {360, 320}, 0, {}, true}};
        m.tiempo = ".NOCTURNO 0 .NEVANDO 1 .LLOVIENDO 0 .FRIO 1";
        m.contenido = "      [ .TOKEN CUCHILLO_COMANDO .POS " + Pos(e, m.inicio) +
                      " .BANDO NEUTRAL .PESOENGRAMOS 300\n"
                      "        .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 2 .GFX CCUCHI ] .TRANSFERIBLEAALEMAN 1\n"
                      "        .ZONASELECCION ( ) .COLORPUNTOLIBRETA OBJETO .COMPORTAMIENTO ( ComporCuchillo [ ] ) ]\n";
        m.items = "IT_CUCHILLO_S";
        m.contenedor = true;
        m.objetivos = {{"OFICIAL", "Mata al oficial con el cuchillo sin que nadie te vea", "FL_OFICIAL",
                        "( CondBichoMuerto [ .BICHO OFICIAL .CUANDOCOMPROBAR SIEMPRE .NEGADA 0 .TICKSPARATRUE 1 ] )"}};
        m.ordenes = "# The commando steals up behind the officer and knifes him (order 19), goes up the west side\n"
                    "# while the guard walks east, then along behind the tents to the radio tent's back. The\n"
                    "# sentry by the east tents looks east all along.\n"
                    "5 COMANDO 19 0 OFICIAL\n"
                    "150 COMANDO 20 0 NIEVE1 60 600 0\n"
                    "300 COMANDO 20 0 NIEVE1 60 860 0\n"
                    "400 COMANDO 20 0 NIEVE1 480 880 0\n";
        r.push_back(m);
    }
    return r;
}

// The manual's objective notebook: the MISSION tab lists each objective by its string's entry.
std::string TextoLibreta(const MisionCampana& m) {
    std::string t = "# " + m.titulo + "'s objective notebook.\n[\n  .NOMBRE_MISION " + m.nombre + "\n  .BRIEFING (\n";
    for (const ObjetivoMision& o : m.objetivos)
        t += "    [ .NOMBRE " + o.nombre + " .FLITXT " + o.nombre.substr(0, 4) + " ]\n";
    return t + "    [ .NOMBRE SALIR .FLITXT SALI ]\n  )\n]\n";
}

int PasoMisionesCampana(const std::string& dir) {
    const std::vector<MapaCampana> mapas = MapasCampanaDemo();
    for (const MisionCampana& m : MisionesCampanaDemo()) {
        const std::string base = dir + "/DATA/MISIONES/" + m.nombre + "/" + m.nombre;
        std::string miniMapa;
        for (const MapaCampana& mapa : mapas) {
            if (mapa.nombre != m.nombre) continue;
            miniMapa = RegistroMiniMapa(mapa);
            std::string error;
            if (!EscribeMapaCampana(dir, mapa, error)) {
                std::fprintf(stderr, "kstv2datos: %s\n", error.c_str());
                return 1;
            }
        }
        std::string cadenas = "MNOM " + m.titulo + "\r\nSALI " + m.objetivo + "\r\n";
        for (const ObjetivoMision& o : m.objetivos) cadenas += o.nombre.substr(0, 4) + " " + o.texto + "\r\n";
        if (!EscribeFicheroDatos(base + ".MIS", TextoMision(m, miniMapa)) ||
            !EscribeFicheroDatos(base + ".STR", cadenas) ||
            !EscribeFicheroDatos(dir + "/DATA/MISIONES/" + m.nombre + "/LIBRETA.TXT", TextoLibreta(m)) ||
            !EscribeFicheroDatos(dir + "/DATA/PRUEBAS/" + m.nombre + ".ORD", m.ordenes))
            return 1;
        // The collection's pieces the interface names after the mission: the harbour's.
        const fs::path trozos = fs::path(dir) / "DATA" / "INTERFAZ" / "TROZOS_PUERTO.GRL";
        std::error_code e;
        if (fs::exists(trozos, e)) {
            fs::copy_file(trozos, fs::path(dir) / "DATA" / "INTERFAZ" / ("TROZOS_" + m.nombre + ".GRL"),
                          fs::copy_options::overwrite_existing, e);
            if (e) return 1;
        }
    }
    return 0;
}

const bool g_paso = RegistraPasoDemo({"campaign missions on their own maps", 100, PasoMisionesCampana});

} // namespace

bool PlanoMisionCampana(const std::string& mision, PlanoBriefing& p) {
    for (const MapaCampana& mapa : MapasCampanaDemo()) {
        if (mapa.nombre != mision) continue;
        p = PlanoBriefing();
        p.columnas = ColumnasMapa(mapa);
        p.filas = FilasMapa(mapa);
        p.lado = mapa.lado;
        for (const std::string& fila : mapa.celdas)
            for (char letra : fila) {
                const TipoCelda* t = nullptr;
                for (const TipoCelda& k : mapa.tipos)
                    if (k.letra == letra) t = &k;
                p.colores.push_back(t ? t->color : mapa.colorFuera);
                p.meta.push_back(t && t->zona == "META" ? 1 : 0);
            }
        for (const MisionCampana& m : MisionesCampanaDemo()) {
            if (m.nombre != mision) continue;
            p.grupo.push_back({float(m.inicio.x), float(m.inicio.y)});
            for (const SoldadoMision& s : m.soldados) p.guardias.push_back({float(s.pos.x), float(s.pos.y)});
        }
        return true;
    }
    return false;
}
