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

// Both paths open with a slash because EscribeDemo appends them straight to the demo's folder: for
// the folder "demo" the mission goes to "demo/DATA/MISIONES/PUERTO/PUERTO.MIS". The file bears its
// folder's name, and PasoVisteAliados in EscritorAspectoAliados.cpp finds the missions it edits by
// that very pattern (folder NAME, file NAME.MIS), so renaming one part without the other takes the
// mission out of that step.
const char* const kMisionDemo = "/DATA/MISIONES/PUERTO/PUERTO.MIS";
// The mission text asks for this file by its bare name, in the line `.BAS "PUERTO.BAS"` that opens
// TextoMisionComunDemo. The name has to be changed in both places or in neither.
const char* const kBaseDemo = "/DATA/MISIONES/PUERTO/PUERTO.BAS";

// Writes the mission and its base as a pair, since neither text stands alone: the base holds the
// scenarios PUERTO2 and PUERTO3 with the warehouse's doors and levers, and the mission places its
// soldiers, doors and windows in those scenarios by name. The base in turn names entities of the
// mission, such as the two telephones.
int EscribeDemo(const std::string& dirDemo) {
    // The mission goes first, and a failed write stops the chain, so the base is not written after
    // a failed mission. If the base is the one that fails, the mission file just written stays on
    // disk. Either failure gives 1, success 0.
    return EscribeFicheroDatos(dirDemo + kMisionDemo, TextoMisionDemo()) &&
                   EscribeFicheroDatos(dirDemo + kBaseDemo, TextoBaseDemo())
               ? 0
               : 1;
}

int OrdenBichos(int argc, char** argv) {
    // argc and argv hold what follows the command's name: one argument, the output path in
    // argv[0]. A wrong count returns 2 and a failed write 1, so a calling script can tell a usage
    // mistake from a disk problem.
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

// Initialising this constant makes the registration call, so the command is added during static
// initialisation, with no call from elsewhere in this code. The constant is not read afterwards
// here; removing it as unused would remove the command.
const bool g_orden =
    RegistraOrdenDatos({"bichos", "FILE: writes the demo mission file with its entity descriptions", OrdenBichos});
// Registers the step that writes both files, under the same mechanism as the command above. The
// step that dresses the squad in EscritorAspectoAliados.cpp reads mission files back from the
// demo's folder and rewrites them, so it has something to change only once this step has written
// its file.
const bool g_paso = RegistraPasoDemo({"mission entities", 57, EscribeDemo});

using Argumentos = std::vector<std::pair<std::string, std::string>>;

// An item macro's body with its parameters replaced: the given values, else the defaults of its
// "* PARAM Name default" lines. Longer names go first so that no name eats another's prefix.
std::string ExpandeMacro(const std::string& nombre, const Argumentos& dados) {
    // Looks the macro up by exact name. If several macros had the same name the last one would be
    // used, because the loop goes on after a match. An unknown name leaves the text empty, which
    // the test for the divider below then catches.
    std::string texto;
    for (const MacroObjeto& m : MacrosObjetosDemo())
        if (m.nombre == nombre) texto = m.texto;
    // The first line end preceded by three dashes divides the macro: parameter lines before it,
    // the body to be filled in after it. Later dashes belong to the body.
    const size_t corte = texto.find("---\n");
    // A macro that is unknown, or that has no divider, expands to nothing. No message is given, so
    // a misspelled macro name shows up as an item absent from the mission text and not as a failed
    // run.
    if (corte == std::string::npos) return {};
    Argumentos valores;
    // The head alone is parsed for parameters. Text after the divider may hold lines with the same
    // look without being taken for declarations.
    std::istringstream cabecera(texto.substr(0, corte));
    for (std::string linea; std::getline(cabecera, linea);) {
        // Each head line is read as words: the star, the kind, the parameter's name, and then the
        // rest of the line as its default. The first two words are skipped over without being
        // checked, so every line of the head counts as one parameter.
        std::istringstream l(linea);
        std::string estrella, tipo, param, defecto;
        l >> estrella >> tipo >> param;
        // Takes the remainder of the line and not one more word, since a default may contain
        // spaces, as a position such as "[ .ESC PUERTO1 .XYZ ( 0 0 0 ) ]" does. The leading blanks
        // are skipped first. A parameter declared without a default keeps the empty string.
        std::getline(l >> std::ws, defecto);
        // The search goes from the head's parameters to the caller's arguments, not the other way
        // round. An argument whose name the head does not declare is therefore dropped in silence,
        // and its placeholder, if the body has one, stays in the text as it is. If an argument is
        // given twice the first one counts.
        auto dado = std::find_if(dados.begin(), dados.end(), [&](const auto& d) { return d.first == param; });
        valores.emplace_back(param, dado != dados.end() ? dado->second : defecto);
    }
    // For example, with parameters Pos and PosMundo, replacing "$Pos" first would turn "$PosMundo"
    // into the value of Pos followed by "Mundo". Sorted by length, "$PosMundo" is already gone
    // when "$Pos" is searched for. Names of equal length may come in any order, because neither
    // can be a proper prefix of the other.
    std::sort(valores.begin(), valores.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    // Skips the four characters of the divider, three dashes and the line end, so that the body
    // starts at the beginning of its own first line.
    std::string cuerpo = texto.substr(corte + 4);
    // Replaces every occurrence, since a body may use a parameter more than once. After each one
    // the search goes on behind the inserted value, so a value containing its own placeholder is
    // not expanded again without end. The search does see values put in by earlier, longer
    // parameters: a "$Name" inside such a value is still replaced when Name's turn comes.
    for (const auto& [param, valor] : valores)
        for (size_t i = 0; (i = cuerpo.find("$" + param, i)) != std::string::npos; i += valor.size())
            cuerpo.replace(i, param.size() + 1, valor);
    // The body is returned with its own line ends, and the callers join it between other lines
    // without adding any. Other functions also use this text as a search key (see
    // ConEquipoMandadoDemo), which works because the same name and arguments give the same
    // characters each time.
    return cuerpo;
}

// Builds the loose items of the harbour, which TextoBichosDemo places between the helm TIMON1 and
// the warehouse window VE_PUERTO_01. Everything here comes from the macros: a change of an item's
// description belongs in the macro, while tokens, places and amounts belong here.
std::string PilasObjetosDemo() {
    // Writes a position on the quay's scenario at ground level: pos(170, 300) becomes "[ .ESC
    // PUERTO1 .XYZ ( 170 300 0 ) ]". The scenario and the height are fixed, so an item for another
    // scenario needs its position written out, as SoldadosPatioDemo does for the yard's tobacco.
    auto pos = [](int x, int y) {
        return "[ .ESC PUERTO1 .XYZ ( " + std::to_string(x) + " " + std::to_string(y) + " 0 ) ]";
    };
    std::string t;
    // The first stacks stand in a small grid with steps of 20 units round the place of BOTIQUIN1
    // at (150, 300): kits at (170, 300), tobacco at (190, 300), dog food at (210, 300), with smoke
    // and mines 20 further up and the pills 20 lower. The token BOTIQUINES keeps this stack of
    // three doses distinct from BOTIQUIN1.
    t += ExpandeMacro("BOTIQUIN", {{"Token", "BOTIQUINES"}, {"PosMundo", pos(170, 300)}, {"CantDeDosis", "3"}});
    // The name of the amount differs from macro to macro: CantDeDosis, Paquetes, Cantidad, Minas,
    // Bocados, Pastillas, Municion and Balas are all used in this function. It has to be the name
    // the macro's head declares, because ExpandeMacro ignores any other and the default amount
    // would be written instead.
    t += ExpandeMacro("TABACO", {{"Token", "TABACO1"}, {"PosMundo", pos(190, 300)}, {"Paquetes", "3"}});
    // The grenades lie on the quay between the commando and the pistol, within his reach.
    t += ExpandeMacro("GRANADA", {{"Token", "GRANADAS"}, {"PosMundo", pos(660, 40)}, {"Cantidad", "4"}});
    // The smoke canisters share the parameter name Cantidad with the grenades above, although they
    // come from another macro. At (150, 320) they lie 20 units from BOTIQUIN1's place in the
    // common mission.
    t += ExpandeMacro("BOMBAHUMO", {{"Token", "BOTES_HUMO"}, {"PosMundo", pos(150, 320)}, {"Cantidad", "2"}});
    // These two mines lie on the open quay as items to be picked up, 40 units from the smoke
    // canisters. COMANDO carries a mine detector from the start, added to his own things in
    // TextoBichosDemo.
    t += ExpandeMacro("MINA", {{"Token", "MINAS"}, {"PosMundo", pos(190, 320)}, {"Minas", "2"}});
    // Dog food that a dog eats in two bites, and a box of sleeping pills to drug it with.
    t += ExpandeMacro("COMIDAPERRO", {{"Token", "COMIDA_PERRO"}, {"PosMundo", pos(210, 300)}, {"Bocados", "2"}});
    // The pills lie at (210, 280), 20 units from the food at (210, 300), so that the two things
    // needed to drug a dog are found together. The mission variant of TextoAnimalesPuenteDemo adds
    // two more pieces of food of one bite each under other tokens.
    t += ExpandeMacro("NARCOTICOS", {{"Token", "PASTILLAS"}, {"PosMundo", pos(210, 280)}, {"Pastillas", "3"}});
    // A German pistol with one magazine's bullets and a spare magazine, in the north-west corner of
    // the walk's start: off the way east and the shore path south, within the commando's reach.
    t += ExpandeMacro("PISTOLAALEMANA", {{"Token", "PISTOLA_MUELLE"}, {"PosMundo", pos(615, 20)}, {"Municion", "8"}});
    // The spare magazine holds the same eight bullets as the pistol is given and lies 25 units
    // east of it, at the same y. Whoever changes the size of a magazine has to change both
    // numbers, and also the eight of PISTOLA_ALIADO1 in TextoPresosPuenteDemo.
    t += ExpandeMacro("CARGADORPISTOLA", {{"Token", "CARGADOR_MUELLE"}, {"PosMundo", pos(640, 20)}, {"Balas", "8"}});
    // The text has no enclosing brackets of its own: it is a run of entity records that has to be
    // placed inside a list. It is not indented or commented here either; the comment line that
    // introduces it stands in TextoBichosDemo.
    return t;
}

// A rifleman of the barracks yard keeping his post; "dormilon" makes him a sleeper, "puede" adds to
// what he may ride or lie in.
std::string SoldadoPatioDemo(const char* token, int x, int y, int angulo, bool dormilon, const char* puede) {
    // Fills one fixed record with the few things that differ between the yard's riflemen. The
    // scenario is PUERTO3 in every case. puede is put directly before the closing bracket of the
    // list of what he may ride, so it has to end in a space when it is not empty: "CAMA " gives "(
    // MONTA_ALEMAN CAMA )", while "" gives "( MONTA_ALEMAN )". The other values, the figure
    // AleFus.ani among them, are the same for all callers.
    return std::string("  [ .TOKEN ") + token + " .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO3 .XYZ ( " +
           std::to_string(x) + " " + std::to_string(y) + " 0 ) ] .ANGULO " + std::to_string(angulo) +
           " .BANDO ALEMAN .VIDA 100\n"
           "    .VISTA ( VistaTriangular [ .AMPLITUD 60 .VELGIROCABEZA 2 .RECORTAR_VISTA_DUMMY_VENTANA 1 ] )\n"
           "    .MOTOR ( MotorPeaton [ ] ) .PUEDE_CONDUCIR ( MONTA_ALEMAN " +
           puede +
           ")\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
           "    .OIDO Oido .OLFATO Olfato .USAHAB [ ] .TIPOTRAZA ALEMAN .COLORPUNTOLIBRETA ALEMAN\n"
           "    .HTIP SOLD .CONTENEDOR 1\n"
           "    .COMPORTAMIENTO ( ComporAlemanScript [\n"
           "      .VIGILADOR [ .LONG_CORTA 300 .LONG_NORMAL 600 .LONG_LARGA 601 .AMPL_CORTA 30 .AMPL_NORMAL 40\n"
           "        .AMPL_LARGA 60 .MAX_ANG_BARRIDO 45 ] .MUERTE [ ]\n"
           "      .DISPARADOR [ ] .GESTOR_MOVIMIENTO [ ]\n"
           "      .QUEDARSE_EN_EL_SITIO 0 .PUEDE_VOLVER_A_RUTA 1 .NO_ESCANEAR 0 .NO_ESCUCHA_SONIDOS 0\n"
           "      .EMPIEZA_FANTASMA 0 .ANIMACION \"AleFus.ani\" .POS_PREDEF_INICIAL \"\" .POSTURA_INICIAL NORMAL\n"
           "      .EVENTOS_RUTA ( \"GUA3\" ) .SOY_BUZO 0 .NUM_GRANADAS 0\n"
           "      .SOY_FRANCOTIRADOR 0 .SOY_VIGIA 0 .SOY_ARTILLERO 0 .SOY_TORTURADOR 0\n"
           "      .SOY_CONDUCTOR_ARMA_ESTATICA 0 .SOY_UN_DORMILON " +
           (dormilon ? "1" : "0") +
           "\n"
           "      .TENGO_LINTERNA 0 .TOKEN_FOCO_ASOCIADO \"\" .NO_MIRAR_AL_PERRO 0 .TOOLTIP \"\" ] )\n"
           "    .ANIMADOR ( AnimadorHumano [ .ANIM AleFus.ani .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n";
}

// The yard's soldiers at ease: SOLDADO4 beside SOLDADO3, SOLDADO5 on the west side with a packet of
// tobacco on the ground before him, DORMILON1 asleep in his bed CAMA1 on the north side, and the
// sniper FRANCOTIRADOR1 in the north-east corner.
std::string SoldadosPatioDemo() {
    // Text for the middle of TextoBichosDemo's list, between the guard SOLDADO2 and the grenadier.
    // Lines that start with # are comments of the mission file and are written out with it, so
    // they may contain explanations for its readers but must keep their line ends: without one the
    // next record would become part of the comment.
    std::string t = "  # The yard's soldiers at ease.\n";
    // SOLDADO4 stands at (270, 75) and SOLDADO3, written in TextoBichosDemo, at (300, 75). Both
    // have heading 90, so the two are side by side, 30 units apart, with the same view over the
    // yard. Moving one of them alone breaks up the pair.
    t += SoldadoPatioDemo("SOLDADO4", 270, 75, 90, false, "");
    // Heading 0 is east, as the jeep's record says of its own, so he looks along the x axis toward
    // the tobacco put at (140, 200) by the next line, 40 units in front of him. A new place or
    // heading for him has to move the packet as well.
    t += SoldadoPatioDemo("SOLDADO5", 100, 200, 0, false, "");
    // The position is written out because the packet lies in PUERTO3, while the helper of
    // PilasObjetosDemo writes PUERTO1. The number of packets is not given, so the default of the
    // TABACO macro applies. The token differs from TABACO1, the stack on the quay.
    t += ExpandeMacro("TABACO", {{"Token", "TABACO_PATIO"}, {"PosMundo", "[ .ESC PUERTO3 .XYZ ( 140 200 0 ) ]"}});
    // This piece of text leaves the bed's record open: it ends inside `.BICHOS (`, the list of
    // what the bed contains. The sleeper's whole record goes in next and the brackets are closed
    // after it. Nothing else may be added in between unless it is meant to lie in the bed too. Its
    // place is marked as one for Germans alone by `.PERMITE_ALIADOS 0` and `.PERMITE_ALEMANES 1`.
    t += "  # A bed on the yard's north side; its sleeper lies in it from the start.\n"
         "  [ .TOKEN CAMA1 .LISTAS ( SELE ) .POS [ .ESC PUERTO3 .XYZ ( 60 370 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
         "    .VOLCOLISION ( Cilindro [ .RADIO 15 .ALTURA 20 ] ) .ZONASELECCION ( )\n"
         "    .ANIMADOR ( AnimadorSimple [ .ANIM ASIENTO.ANI .VOL ( Cilindro [ .RADIO 15 .ALTURA 20 ] ) ] )\n"
         "    .HABITACULO [ .TIPO CAMA .POS_DEFECTO_SALIDA ( 0 -25 0 ) .ANG_DEFECTO_SALIDA 270\n"
         "      .PERMITE_ALIADOS 0 .PERMITE_ALEMANES 1 .DATOS ( [ .FLAGS ( PINT ) ] ) ]\n"
         "    .COMPORTAMIENTO ( ComporAsiento [ .GESTOR_ANIMACIONES [ .SIN_ANIMADOR 0 .FLOTANTE 0 ]\n"
         "      .GESTOR_PASAJEROS [ ] .SOLO_USABLE_UNA_VEZ 0 .NO_CHOCABLE_DENTRO 1 .ACERCAMIENTO_POR_LA_ESPALDA 0 ] )\n"
         "    .BICHOS (\n";
    // The extra "CAMA " matches the bed's `.TIPO CAMA`, so that the list of what he may use
    // includes the thing he lies in. His position repeats the bed's (60, 370), and the two have to
    // be moved together. The flag true writes `.SOY_UN_DORMILON 1`.
    t += SoldadoPatioDemo("DORMILON1", 60, 370, 0, true, "CAMA ");
    // Closes the list of contents and then the bed's record. Both brackets were opened two
    // statements earlier, so this line has to stay directly behind the sleeper.
    t += "    ) ]\n";
    // His figure names the sniper's rifle he is given (and a pistol); his long view sweeps the east
    // approach, away from the yard.
    t += "  # A sniper at his post in the yard's north-east corner, watching the east approach.\n"
         "  [ .TOKEN FRANCOTIRADOR1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO3 .XYZ ( 580 380 0 ) ] .ANGULO 0\n"
         "    .BANDO ALEMAN .VIDA 100\n"
         "    .VISTA ( VistaTriangular [ .AMPLITUD 60 .VELGIROCABEZA 2 .RECORTAR_VISTA_DUMMY_VENTANA 1 ] )\n"
         "    .MOTOR ( MotorPeaton [ ] ) .PUEDE_CONDUCIR ( MONTA_ALEMAN )\n"
         "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
         "    .OIDO Oido .OLFATO Olfato .USAHAB [ ] .TIPOTRAZA ALEMAN .COLORPUNTOLIBRETA ALEMAN\n"
         "    .HTIP SOLD .CONTENEDOR 1\n"
         "    .COMPORTAMIENTO ( ComporAlemanScript [\n"
         "      .VIGILADOR [ .LONG_CORTA 300 .LONG_NORMAL 600 .LONG_LARGA 601 .AMPL_CORTA 30 .AMPL_NORMAL 40\n"
         "        .AMPL_LARGA 60 .MAX_ANG_BARRIDO 45 ] .MUERTE [ ]\n"
         "      .DISPARADOR [ ] .GESTOR_MOVIMIENTO [ ]\n"
         "      .QUEDARSE_EN_EL_SITIO 1 .PUEDE_VOLVER_A_RUTA 1 .NO_ESCANEAR 0 .NO_ESCUCHA_SONIDOS 0\n"
         "      .EMPIEZA_FANTASMA 0 .ANIMACION \"AleFrancot.ani\" .POS_PREDEF_INICIAL \"\" .POSTURA_INICIAL NORMAL\n"
         "      .EVENTOS_RUTA ( \"GUA3\" ) .SOY_BUZO 0 .NUM_GRANADAS 0\n"
         "      .SOY_FRANCOTIRADOR 1 .SOY_VIGIA 0 .SOY_ARTILLERO 0 .SOY_TORTURADOR 0\n"
         "      .SOY_CONDUCTOR_ARMA_ESTATICA 0 .SOY_UN_DORMILON 0\n"
         "      # The long view: 15 degrees wide, 1000 long, sweeping 45 degrees either side.\n"
         "      .VISTA_ESPECIAL_ANG_DEG 15 .VISTA_ESPECIAL_DISTANCIA 1000 .VISTA_ESPECIAL_ANG_DEG_BARRIDO 45\n"
         "      .VISTA_ESPECIAL_ANG_DEG_VELOCIDAD_BARRIDO 45\n"
         "      .TENGO_LINTERNA 0 .TOKEN_FOCO_ASOCIADO \"\" .NO_MIRAR_AL_PERRO 0 .TOOLTIP \"\" ] )\n"
         "    .ANIMADOR ( AnimadorHumano [ .ANIM AleFrancot.ani .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
         "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n";
    // The sniper's record above is written out in full because SoldadoPatioDemo cannot produce it:
    // that helper fixes the figure AleFus.ani, `.QUEDARSE_EN_EL_SITIO 0` and `.SOY_FRANCOTIRADOR
    // 0`, and has no place for the keys of the long view. Keys shared by all soldiers, such as
    // those of `.VIGILADOR`, are therefore repeated in it and have to be changed there separately.
    return t;
}

} // namespace

// The player unit's behaviour of the squad's members: the use, pick-up and weapon actions that let
// them walk, open doors, pick items up and use the pistol and the knife.
static std::string ComporUsuarioDemo() {
    // Shared by COMANDO in TextoBichosDemo and ESPIA in ConEquipoMandadoDemo, so an action added
    // or removed here changes both. The text is one whole `.COMPORTAMIENTO` entry with its own
    // brackets closed and a line end after it, but not the end of the entity's record, which the
    // caller goes on writing. AUDetectarExplosivos is listed for both members, while the detector
    // itself is among COMANDO's things alone.
    return "    .COMPORTAMIENTO ( ComporUsuario [ .ACCIONES ( ( AUGoTo [ ] ) ( AUCambiarPostura [ ] ) ( AUAcuchillar [ "
           "] )\n"
           "        ( AUCoger [ ] ) ( AUDispararArma [ ] ) ( AUUsarTransfer [ ] ) ( AUUsarEscala [ ] )\n"
           "        ( AUColarsePorTransfer [ ] ) ( AUIrPegaoAPared [ ] ) ( AUUsarVehiculo [ .PUEDE_DISPARAR 0 ] )\n"
           "        ( AUUsarAscensor [ ] ) ( AUEsconderse [ ] ) ( AUDetectarExplosivos [ ] )\n"
           "        ( AULanzarGranada [ ] ) ( AUUsarInterruptor [ ] ) ( AUAbrirPuertaInterior [ ] )\n"
           "        ( AUMirarPorTransfer [ .FACHADA 1 .CANALON 0 .CALLE 1 .CABLE 0 .MIRA_ESCALA 1 .GANCHO 0 .IMPULSO 0 "
           "] ) )\n"
           "      .ACCIONES2 ( ( AUUsarMuneco [ ] ) ) .EVENTO_AL_INTERACTUAR \"\" .EVENTO_PARA_HACERME_MANEJABLE \"\"\n"
           "      .EVENTO_ACTIVA_RATA \"\" .EVENTO_LANZA_PARACAIDAS_LLEGADA_SUELO \"\" .GESTOR_MOVIMIENTO [ ]\n"
           "      .EMPIEZA_TORTURADO 0 .EMPIEZA_ATADO 0 .EMPIEZA_NO_SELECCIONADO 0 .EMPIEZA_INTERACTUABLE 0\n"
           "      .VESTIDO_AL_INICIO 0 .SALTA_VALLAS 1 .SALTA_ACANTILADOS 0 .ESCONDITEINICIAL \"\" .DUENO \"\" ] )\n";
}

// Returns the whole entity list, from "(\n" to ")\n". The mission variants call this function
// again and search the mission for the result, so the text has to come out the same, character for
// character, on each call. They then insert their own entities at its length minus 2, that is,
// before the closing bracket and line end: the list has to go on ending in exactly those two
// characters.
std::string TextoBichosDemo() {
    // Several pieces of this text serve as search keys, and changing one of them silently drops an
    // edit. ConEquipoMandadoDemo looks for the opening lines of SOLDADO1 and BOTIQUIN1, the
    // detector's expansion and even the comment line above SOLDADO1. TextoCamionFortinDemo looks
    // for the start, the position and the last line of CAMION1's record. PasoVisteAliados looks
    // for records that begin with two spaces, a bracket and `.TOKEN` at the start of a line. Keep
    // these spellings, spaces included.
    return "(\n"
           "  # A squad member who may drive lorries and jeeps and ride, and leaves footprints; the player\n"
           "  # commands it through its player unit and the unit's actions.\n"
           "  [ .TOKEN COMANDO .LISTAS ( SELE VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 650 150 0 ) ] .ANGULO 90 "
           ".BANDO ALIADO\n"
           "    .PUEDE_CONDUCIR ( CAMION WILLIS MONTA ) .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "    .TIPOCOLISION PEATON .ZONASELECCION ( ) .OIDO Oido .USAHAB [ ] .TIPOTRAZA ALIADO .GEL [ ]\n"
           "    .ACCIONES ( ( Ac_DejarPisadasLogicas [ ] ) ( Ac_DejarPisadasGraficas [ ] ) )\n"
           "    .MOTOR ( MotorPeaton [ .VELANGULARMAX 15 .ACELANGULAR 5 .VELMAX 5.0 .ACEL 0.1 .COMIENZAAGACHADO 0\n"
           "      .ENCARAESCALAS 1 .ATRAVIESAALAMBRADAS 0 ] )\n" +
           ComporUsuarioDemo() +
           "    .COLORPUNTOLIBRETA ALIADO\n"
           "    # It carries a knife and a mine detector.\n"
           "    .CONTENEDOR 1 .BICHOS (\n" +
           ExpandeMacro("CUCHILLO",
                        {{"Token", "CUCHILLO_COMANDO"}, {"PosMundo", "[ .ESC PUERTO1 .XYZ ( 650 150 0 ) ]"}}) +
           ExpandeMacro("DETECTOR",
                        {{"Token", "DETECTOR_COMANDO"}, {"PosMundo", "[ .ESC PUERTO1 .XYZ ( 650 150 0 ) ]"}}) +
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
           "      .TENGO_LINTERNA 0 .TOKEN_FOCO_ASOCIADO \"\" .NO_MIRAR_AL_PERRO 0 .TOOLTIP \"\" ] )\n"
           "    .ANIMADOR ( AnimadorHumano [ .ANIM AleFus.ani .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n"
           "  # A soldier at his post in the barracks yard, south of the block, facing it.\n"
           "  [ .TOKEN SOLDADO3 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO3 .XYZ ( 300 75 0 ) ] .ANGULO 90 .BANDO "
           "ALEMAN .VIDA 100\n"
           "    .VISTA ( VistaTriangular [ .AMPLITUD 60 .VELGIROCABEZA 2 .RECORTAR_VISTA_DUMMY_VENTANA 1 ] )\n"
           "    .MOTOR ( MotorPeaton [ ] ) .PUEDE_CONDUCIR ( MONTA_ALEMAN )\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
           "    .OIDO Oido .OLFATO Olfato .USAHAB [ ] .TIPOTRAZA ALEMAN .COLORPUNTOLIBRETA ALEMAN\n"
           "    .HTIP SOLD .CONTENEDOR 1\n"
           "    .COMPORTAMIENTO ( ComporAlemanScript [\n"
           "      .VIGILADOR [ .LONG_CORTA 300 .LONG_NORMAL 600 .LONG_LARGA 601 .AMPL_CORTA 30 .AMPL_NORMAL 40\n"
           "        .AMPL_LARGA 60 .MAX_ANG_BARRIDO 45 ] .MUERTE [ ]\n"
           "      # No route: he stands at his post, but may leave it (to free a comrade, to give chase).\n"
           "      .DISPARADOR [ ] .GESTOR_MOVIMIENTO [ ]\n"
           "      .QUEDARSE_EN_EL_SITIO 0 .PUEDE_VOLVER_A_RUTA 1 .NO_ESCANEAR 0 .NO_ESCUCHA_SONIDOS 0\n"
           "      .EMPIEZA_FANTASMA 0 .ANIMACION \"AleFus.ani\" .POS_PREDEF_INICIAL \"\" .POSTURA_INICIAL NORMAL\n"
           "      .EVENTOS_RUTA ( \"GUA3\" ) .SOY_BUZO 0 .NUM_GRANADAS 0\n"
           "      .SOY_FRANCOTIRADOR 0 .SOY_VIGIA 0 .SOY_ARTILLERO 0 .SOY_TORTURADOR 0\n"
           "      .SOY_CONDUCTOR_ARMA_ESTATICA 0 .SOY_UN_DORMILON 0\n"
           "      .TENGO_LINTERNA 0 .TOKEN_FOCO_ASOCIADO \"\" .NO_MIRAR_AL_PERRO 0 .TOOLTIP \"\" ] )\n"
           "    .ANIMADOR ( AnimadorHumano [ .ANIM AleFus.ani .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n"
           "  # The guard of the yard's north side, a member of the script group GUARDIA.\n"
           "  [ .TOKEN SOLDADO2 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO3 .XYZ ( 170 340 0 ) ] .ANGULO 180 .BANDO "
           "ALEMAN .VIDA 100\n"
           "    .VISTA ( VistaTriangular [ .AMPLITUD 60 .VELGIROCABEZA 2 .RECORTAR_VISTA_DUMMY_VENTANA 1 ] )\n"
           "    .MOTOR ( MotorPeaton [ ] ) .PUEDE_CONDUCIR ( MONTA_ALEMAN )\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
           "    .OIDO Oido .OLFATO Olfato .USAHAB [ ] .TIPOTRAZA ALEMAN .COLORPUNTOLIBRETA ALEMAN\n"
           "    .HTIP SOLD .CONTENEDOR 1\n"
           "    .COMPORTAMIENTO ( ComporAlemanScript [\n"
           "      .VIGILADOR [ .LONG_CORTA 300 .LONG_NORMAL 600 .LONG_LARGA 601 .AMPL_CORTA 30 .AMPL_NORMAL 40\n"
           "        .AMPL_LARGA 60 .MAX_ANG_BARRIDO 45 ] .MUERTE [ ]\n"
           "      .DISPARADOR [ ] .GESTOR_MOVIMIENTO [ ]\n"
           "      .QUEDARSE_EN_EL_SITIO 1 .PUEDE_VOLVER_A_RUTA 1 .NO_ESCANEAR 0 .NO_ESCUCHA_SONIDOS 0\n"
           "      .EMPIEZA_FANTASMA 0 .ANIMACION \"AleFus.ani\" .POS_PREDEF_INICIAL \"\" .POSTURA_INICIAL NORMAL\n"
           "      .EVENTOS_RUTA ( \"GUA3\" ) .SOY_BUZO 0 .NUM_GRANADAS 0\n"
           "      .SOY_FRANCOTIRADOR 0 .SOY_VIGIA 0 .SOY_ARTILLERO 0 .SOY_TORTURADOR 0\n"
           "      .SOY_CONDUCTOR_ARMA_ESTATICA 0 .SOY_UN_DORMILON 0\n"
           "      .TENGO_LINTERNA 0 .TOKEN_FOCO_ASOCIADO \"\" .NO_MIRAR_AL_PERRO 0 .TOOLTIP \"\" ] )\n"
           "    .ANIMADOR ( AnimadorHumano [ .ANIM AleFus.ani .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n" +
           SoldadosPatioDemo() +
           "  # A grenadier at his post in the barracks yard: two grenades to throw, his own figure.\n"
           "  [ .TOKEN GRANADERO1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO3 .XYZ ( 420 120 0 ) ] .ANGULO 90 "
           ".BANDO ALEMAN .VIDA 100\n"
           "    .VISTA ( VistaTriangular [ .AMPLITUD 60 .VELGIROCABEZA 2 .RECORTAR_VISTA_DUMMY_VENTANA 1 ] )\n"
           "    .MOTOR ( MotorPeaton [ ] ) .PUEDE_CONDUCIR ( MONTA_ALEMAN )\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
           "    .OIDO Oido .OLFATO Olfato .USAHAB [ ] .TIPOTRAZA ALEMAN .COLORPUNTOLIBRETA ALEMAN\n"
           "    .HTIP SOLD .CONTENEDOR 1 .BICHOS (\n" +
           ExpandeMacro("GRANADAGRANADERO",
                        {{"Token", "GRANADAS_GRANADERO1"}, {"PosMundo", "[ .ESC PUERTO3 .XYZ ( 420 120 0 ) ]"}}) +
           "    )\n"
           "    .COMPORTAMIENTO ( ComporAlemanScript [\n"
           "      .VIGILADOR [ .LONG_CORTA 300 .LONG_NORMAL 600 .LONG_LARGA 601 .AMPL_CORTA 30 .AMPL_NORMAL 40\n"
           "        .AMPL_LARGA 60 .MAX_ANG_BARRIDO 45 ] .MUERTE [ ]\n"
           "      .DISPARADOR [ ] .GESTOR_MOVIMIENTO [ ]\n"
           "      .QUEDARSE_EN_EL_SITIO 1 .PUEDE_VOLVER_A_RUTA 1 .NO_ESCANEAR 0 .NO_ESCUCHA_SONIDOS 0\n"
           "      .EMPIEZA_FANTASMA 0 .ANIMACION \"AleGra.ani\" .POS_PREDEF_INICIAL \"\" .POSTURA_INICIAL NORMAL\n"
           "      .EVENTOS_RUTA ( \"GUA3\" ) .SOY_BUZO 0 .NUM_GRANADAS 2\n"
           "      .SOY_FRANCOTIRADOR 0 .SOY_VIGIA 0 .SOY_ARTILLERO 0 .SOY_TORTURADOR 0\n"
           "      .SOY_CONDUCTOR_ARMA_ESTATICA 0 .SOY_UN_DORMILON 0\n"
           "      .TENGO_LINTERNA 0 .TOKEN_FOCO_ASOCIADO \"\" .NO_MIRAR_AL_PERRO 0 .TOOLTIP \"\" ] )\n"
           "    # The throws and searches play from his own representation.\n"
           "    .ANIMADOR ( AnimadorHumano [ .ANIM ALEGRA.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n"
           "  # A stack of crates by the yard's east wall to hide in: its collision volume is their outline,\n"
           "  # from whose corners a soldier searching round it looks.\n"
           "  [ .TOKEN CAJAS_PATIO .POS [ .ESC PUERTO3 .XYZ ( 560 220 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "    .VOLCOLISION ( Poligono [ .ALTURA 30 .VERTICES ( ( -20 -15 ) ( 20 -15 ) ( 20 15 ) ( -20 15 ) ) ] )\n"
           "    .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporEscondite [ .CUANTOS_CABEN 1 .AGACHARSE 1 .CUADRICULA 0 .SOLO_CANIJOS 0 ] ) ]\n"
           "  # The yard's sentry, led by the script group GUARDIA_PATIO: he marches to the block.\n"
           "  [ .TOKEN ESCOLTA1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO3 .XYZ ( 500 350 0 ) ] .ANGULO 180 .BANDO "
           "ALEMAN .VIDA 100\n"
           "    .VISTA ( VistaTriangular [ .AMPLITUD 60 .VELGIROCABEZA 2 .RECORTAR_VISTA_DUMMY_VENTANA 1 ] )\n"
           "    .MOTOR ( MotorPeaton [ ] ) .PUEDE_CONDUCIR ( MONTA_ALEMAN )\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
           "    .OIDO Oido .OLFATO Olfato .USAHAB [ ] .TIPOTRAZA ALEMAN .COLORPUNTOLIBRETA ALEMAN\n"
           "    .HTIP SOLD .CONTENEDOR 1\n"
           "    .COMPORTAMIENTO ( ComporAlemanScript [\n"
           "      .VIGILADOR [ .LONG_CORTA 300 .LONG_NORMAL 600 .LONG_LARGA 601 .AMPL_CORTA 30 .AMPL_NORMAL 40\n"
           "        .AMPL_LARGA 60 .MAX_ANG_BARRIDO 45 ] .MUERTE [ ]\n"
           "      .DISPARADOR [ ] .GESTOR_MOVIMIENTO [ ]\n"
           "      .QUEDARSE_EN_EL_SITIO 1 .PUEDE_VOLVER_A_RUTA 1 .NO_ESCANEAR 0 .NO_ESCUCHA_SONIDOS 0\n"
           "      .EMPIEZA_FANTASMA 0 .ANIMACION \"alemet.ani\" .POS_PREDEF_INICIAL \"\" .POSTURA_INICIAL NORMAL\n"
           "      .EVENTOS_RUTA ( \"GUA3\" ) .SOY_BUZO 0 .NUM_GRANADAS 0\n"
           "      .SOY_FRANCOTIRADOR 0 .SOY_VIGIA 0 .SOY_ARTILLERO 0 .SOY_TORTURADOR 0\n"
           "      .SOY_CONDUCTOR_ARMA_ESTATICA 0 .SOY_UN_DORMILON 0\n"
           "      .TENGO_LINTERNA 0 .TOKEN_FOCO_ASOCIADO \"\" .NO_MIRAR_AL_PERRO 0 .TOOLTIP \"\" ] )\n"
           "    # His figure, whose everyday and binocular animations his script plays.\n"
           "    .ANIMADOR ( AnimadorHumano [ .ANIM ALEMET.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n"
           "  # An invader in the pen beyond the yard's north wall: hidden until his group sends him over the\n"
           "  # pen's invasion network, he cuts the barbed wire across it on his way. He neither sees nor hears.\n"
           "  [ .TOKEN INVASOR1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO3 .XYZ ( 30 530 0 ) ] .ANGULO 270 .BANDO "
           "ALEMAN .VIDA 100\n"
           "    .MOTOR ( MotorPeaton [ ] ) .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON\n"
           "    .ZONASELECCION ( ) .USAHAB [ ] .TIPOTRAZA ALEMAN .COLORPUNTOLIBRETA ALEMAN .HTIP SOLD .CONTENEDOR 1\n"
           "    .COMPORTAMIENTO ( ComporAlemanScript [\n"
           "      .VIGILADOR [ .LONG_CORTA 300 .LONG_NORMAL 600 .LONG_LARGA 601 .AMPL_CORTA 30 .AMPL_NORMAL 40\n"
           "        .AMPL_LARGA 60 .MAX_ANG_BARRIDO 45 ] .MUERTE [ ]\n"
           "      .DISPARADOR [ ] .GESTOR_MOVIMIENTO [ ]\n"
           "      .QUEDARSE_EN_EL_SITIO 1 .PUEDE_VOLVER_A_RUTA 1 .NO_ESCANEAR 1 .NO_ESCUCHA_SONIDOS 1\n"
           "      .EMPIEZA_FANTASMA 0 .ANIMACION \"alemet.ani\" .POS_PREDEF_INICIAL \"\" .POSTURA_INICIAL NORMAL\n"
           "      .INVASION [ .NODO_INICIAL \"CORRAL_NORTE\" ] .SOY_BUZO 0 .NUM_GRANADAS 0\n"
           "      .SOY_FRANCOTIRADOR 0 .SOY_VIGIA 0 .SOY_ARTILLERO 0 .SOY_TORTURADOR 0\n"
           "      .SOY_CONDUCTOR_ARMA_ESTATICA 0 .SOY_UN_DORMILON 0\n"
           "      .TENGO_LINTERNA 0 .TOKEN_FOCO_ASOCIADO \"\" .NO_MIRAR_AL_PERRO 0 .TOOLTIP \"\" ] )\n"
           "    .ANIMADOR ( AnimadorHumano [ .ANIM ALEMET.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n"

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
           "    .ANIMADOR ( AnimadorVehiculoCamion [ .ANIM CAMION.ANI .VOL ( Cilindro [ .RADIO 40 .ALTURA 50 ] ) ] )\n"
           "    # Where characters stand to get in: the driver's door and the seats behind.\n"
           "    .PUNTOMANEJO [ .TIPO PRECONFIGURADO_HABITACULO\n"
           "      .PUNTOS ( [ .POS ( 30 -45 0 ) .ASIENTO 0 ] [ .POS ( -30 -45 0 ) .ASIENTO 1 ] [ .POS ( -30 45 0 ) "
           ".ASIENTO 2 ] ) ]\n"
           "    .HABITACULO [ .TIPO CAMION .POS_DEFECTO_SALIDA ( 0 -40 0 ) .ANG_DEFECTO_SALIDA 270\n"
           "      .POS_DEFECTO_ENTRADA ( 0 0 0 ) .PERMITE_ALIADOS 1 .PERMITE_ALEMANES 1\n"
           "      .ANIM_CONDUCIR_HACIA_DELANTE CONDUCE_WILLIS .ANIM_CONDUCIR_HACIA_ATRAS CONDUCE_WILLIS_MA\n"
           "      .ANIM_CONDUCIR_HACIA_DELANTE_EN_AGUA \"\" .ANIM_CONDUCIR_HACIA_ATRAS_EN_AGUA \"\"\n"
           "      .DATOS ( [ .FLAGS ( COND PINT ) .XYZ_DENTRO ( 0 0 0 ) .ZONASELDESPLAZADA ( 0 0 0 )\n"
           "          .ANIM_DENTRO \"\" .ANIM_DENTRO_EN_AGUA \"\" ]\n"
           "        [ .FLAGS ( PINT ) ] [ .FLAGS ( PINT ) ] ) ]\n"
           "    # A lorry's slower speeds; it shares the jeep's engine sounds.\n"
           "    .COMPORTAMIENTO ( ComporCamion [ .ES_TIPO_JAPO 0 .VEL [ .NORMAL 3 .RAPIDA 6 .SUPER_RAPIDA 7 .GIRO 3 ]\n"
           "      .TIPO_RECEPCION_IMPACTO ENERGIA .RECEPTOR_IMPACTOS [ .BLINDAJE 0 ]\n"
           "      .GESTOR_ESTADOS [ .TIPO CAMION .FLAGS ( SONIDO ) .FLI_LOGICO VVEH .FLI_ST_ARRANCAR WLAR\n"
           "        .FLI_ST_RALENTI WLPD .FLI_ST_MOVIENDOSE WLMO .FLI_ST_MOVIENDOSERAPIDO WLMO\n"
           "        .FLI_ST_MOVIENDOSESRAPIDO WLMO .FLI_ST_APAGANDO WLPN\n"
           "        ]\n"
           "      # Four wheels of radius 7 spin with its speed and the front pair steers; the body pitches\n"
           "      # as it speeds up and brakes and rolls in a turn, less than the jeep's. Blown up, it\n"
           "      # becomes its burnt-out wreck.\n"
           "      .GESTOR_ANIMACIONES [\n"
           "         .TIPO CAMION .MODO LIBRE .CAMBIAR_ANI 1 .ANI_EXPLOTANDO CAMION_ROTO.ANI .SEC_EXPLOTANDO "
           "EXPLOSION\n"
           "         .RETARDO_CAMBIO_ANI 0 .RUEDAS_RADIO 7 .RUEDAS_MAX_ANGULO_A_VEL_MIN 25\n"
           "         .RUEDAS_MAX_ANGULO_A_VEL_MAX 15 .RUEDAS_AVANCE_FACTOR_LINEAL 1 .RUEDAS_AVANCE_FACTOR_ANGULAR 1\n"
           "         .VOLANTE_ANGULO_A_VEL_MIN 25 .VOLANTE_ANGULO_A_VEL_MAX 15 .VOLANTE_ACELERACION 0.1\n"
           "         .VEL_ANG_REF_PORCENTAGE_GIRO_VOLANTE 3 .MAX_ANGULO_LONGITUDINAL 3 .MAX_ANGULO_TRANSVERSAL 2\n"
           "         .ACELERACION_LONGITUDINAL 0.4 .ACELERACION_TRANSVERSAL 0.4 .FACTOR_LONGITUDINAL 8\n"
           "         .FACTOR_TRANSVERSAL 8 .ANGULO_LONGITUDINAL_DEFECTO 0 .ANGULO_TRANSVERSAL_DEFECTO 0\n"
           "         .NUM_BRAZOS_EXPLOSION_VEHICULO 0 ]\n"
           "      .GESTOR_PASAJEROS [ .TIPO CAMION .PASAJEROS_EN_EL_CENTRO 0 ]\n"
           "      .TICKS_PETICION_LARGA_A_CORTA 0 .RAILES 0 .COMIENZAARRANCADO 0 .ESTROPEADO 0\n"
           "      .DESAPARECE_AL_MORIR 0 ] ) ]\n"
           "  # A jeep in the yard facing east along y 650, with the yard's lamp 150 ahead: a driver's seat and\n"
           "  # one beside it.\n"
           "  [ .TOKEN JEEP1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 500 650 0 ) ] .ANGULO 0 .BANDO "
           "NEUTRAL "
           ".VIDA 300\n"
           "    # Walkers up to 150 ahead (100 behind when it backs) and 40 to each side are warned; they step\n"
           "    # off its long sides. A motor lacking either zone or either edge pair warns nobody.\n"
           "    .MOTOR ( MotorRuedas [ .ZONA_AVISO_ATROPELLO_DELANTE ( ( 0 -40 ) ( 150 -40 ) ( 150 40 ) ( 0 40 ) )\n"
           "      .ZONA_AVISO_ATROPELLO_DETRAS ( ( 0 -40 ) ( 0 40 ) ( -100 40 ) ( -100 -40 ) )\n"
           "      .ARISTAS_ESCAPE_DELANTE ( ( 0 1 ) ( 3 2 ) ) .ARISTAS_ESCAPE_DETRAS ( ( 0 3 ) ( 1 2 ) )\n"
           "      .DESTRUYE_POR_COLISION 0 .DESTRUIBLE_POR_COLISION 0\n"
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
           "      .ANIM_CONDUCIR_HACIA_DELANTE CONDUCE_WILLIS .ANIM_CONDUCIR_HACIA_ATRAS CONDUCE_WILLIS_MA\n"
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
           "         .NUM_BRAZOS_EXPLOSION_VEHICULO 0 ]\n"
           "      .GESTOR_PASAJEROS [ .TIPO WILLIS .PASAJEROS_EN_EL_CENTRO 0 ]\n"
           "      .TICKS_PETICION_LARGA_A_CORTA 0 .RAILES 0 .COMIENZAARRANCADO 0 .ESTROPEADO 0\n"
           "      .DESAPARECE_AL_MORIR 0 .EMPIEZA_FANTASMA 0 ] ) ]\n"
           "  # A harbour worker standing on the jeep's line 300 ahead of it, led by the script group\n"
           "  # PEATON_PATIO; a moving vehicle's warning sends him off its path.\n"
           "  [ .TOKEN PEATON1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 800 650 0 ) ] .ANGULO 180 "
           ".BANDO NEUTRAL .VIDA 100\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
           "    .MOTOR ( MotorPeaton [ ] )\n"
           "    .COMPORTAMIENTO ( ComporAliadoScript [ .CIVIL 1 .POSTURA_INICIAL NORMAL .SOY_NINO 0 .HUIDA_LOCAL 0\n"
           "      .ANIMINICIAL \"\" .EMPIEZA_INVISIBLE 0 .EMPIEZA_SIN_ARMA 0 .PARAMETRICO 0 .MINUSVALIDO 0\n"
           "      .EVENTO_CURACION \"\" .EVENTO_AL_SER_LIBERADO \"\" .INTERACTUABLE 0\n"
           "      .NO_MANEJABLE_HASTA_INTERACTUAR 0 .PUEDO_DISFRAZARME 0 .GESTOR_MOVIMIENTO [ ]\n"
           "      .ACCIONES ( ( ASGoTo [ ] ) )\n"
           "      .VIGILADOR [ .LONG_CORTA 300 .LONG_NORMAL 600 .LONG_LARGA 601 .AMPL_CORTA 30 .AMPL_NORMAL 40\n"
           "        .AMPL_LARGA 60 .MAX_ANG_BARRIDO 45 ] ] )\n"
           "    .ANIMADOR ( AnimadorHumano [ .ANIM CHUSMA.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n"
           "  # A tank in the yard 90 south of the lamp, facing east: a driver's seat and a gunner's seat that\n"
           "  # climbs out on the turret.\n"
           "  [ .TOKEN TANQUE1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 650 560 0 ) ] .ANGULO 0 .BANDO "
           "NEUTRAL .VIDA 1000\n"
           "    # Tracks: it turns on the spot; turn rate and its change in degrees a tick, speeds in units a tick.\n"
           "    .MOTOR ( MotorOrugas [ .VELANGULARMAX 3 .ACELANGULAR 0.5 .VELMAX 4 .ACEL 0.2 .ANFIBIO 0 "
           ".ATROPELLA_SIEMPRE 0 ] )\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 25 .ALTURA 70 ] )\n"
           "    .TIPOCOLISION VEHICULO .ZONASELECCION ( ) .TIPOTRAZA VEHICULO .CONTENEDOR 1\n"
           "    .ANIMADOR ( AnimadorVehiculoTanque [ .ANIM TANQUE.ANI .VOL ( Cilindro [ .RADIO 25 .ALTURA 70 ] ) ] )\n"
           "    .PUNTOMANEJO [ .TIPO PRECONFIGURADO_HABITACULO\n"
           "      .PUNTOS ( [ .POS ( 0 -55 0 ) .ASIENTO 0 ] [ .POS ( 0 55 0 ) .ASIENTO 1 ] ) ]\n"
           "    .HABITACULO [ .TIPO TANQUE .POS_DEFECTO_SALIDA ( 0 -55 0 ) .ANG_DEFECTO_SALIDA 270\n"
           "      .POS_DEFECTO_ENTRADA ( 0 0 0 ) .PERMITE_ALIADOS 1 .PERMITE_ALEMANES 1\n"
           "      .ANIM_CONDUCIR_HACIA_DELANTE \"\" .ANIM_CONDUCIR_HACIA_ATRAS \"\"\n"
           "      .ANIM_CONDUCIR_HACIA_DELANTE_EN_AGUA \"\" .ANIM_CONDUCIR_HACIA_ATRAS_EN_AGUA \"\"\n"
           "      # Both climb in and out through the hatch, from and to the tank's right side; inside they\n"
           "      # sit level with the ground they climb down to.\n"
           "      .DATOS ( [ .FLAGS ( COND ) .XYZ_DENTRO ( 10 0 0 ) .ZONASELDESPLAZADA ( 0 0 0 )\n"
           "          .ANIM_DENTRO \"\" .ANIM_DENTRO_EN_AGUA \"\"\n"
           "          .ENTRADA ( [ .ESTADO_FISICO FST_ANDANDO .SEC MONTAR_TANKE ] )\n"
           "          .SALIDA ( [ .ESTADO_FISICO FST_ANDANDO .SEC SALIR_DE_TANKE ] ) ]\n"
           "        # The gunner stands in the turret hatch, 40 up, facing the gun.\n"
           "        [ .XYZ_DENTRO ( -10 0 0 ) .EXTERIOR [ .XYZ_FUERA ( -10 0 40 ) .ANGULOFUERA 0 ]\n"
           "          .ENTRADA ( [ .ESTADO_FISICO FST_ANDANDO .SEC MONTAR_TANKE ] )\n"
           "          .SALIDA ( [ .ESTADO_FISICO FST_ANDANDO .SEC SALIR_DE_TANKE ] ) ] ) ]\n"
           "    # Speeds in units a tick and the hull's turn in degrees a tick; the turret turns 2 degrees a tick\n"
           "    # and fires every 100 ticks.\n"
           "    .COMPORTAMIENTO ( ComporTanque [ .VEL [ .NORMAL 3 .RAPIDA 4 .SUPER_RAPIDA 4 .GIRO 3 ]\n"
           "      .TORRETA [ .GIROVEL 2 .GIROACEL 0.2 .ANGULO 0 .XYZ ( 0 0 50 ) .UMBRAL_DISPARO 1\n"
           "        .MIN_DIST_DISPARO_CANION 70 .MAX_ANG_INCLINACION_CANION 8 .CANIONANGULO 0 .CANIONVEL 1 .CANIONACEL "
           "0.1 ]\n"
           "      .TIPO_RECEPCION_IMPACTO ENERGIA .RECEPTOR_IMPACTOS [ .BLINDAJE 20 ]\n"
           "      .GESTOR_ESTADOS [ .TIPO TANQUE .FLAGS ( SONIDO ) .FLI_LOGICO VVEH .FLI_ST_ARRANCAR TKAR\n"
           "        .FLI_ST_RALENTI TKPD .FLI_ST_MOVIENDOSE TKMO .FLI_ST_MOVIENDOSERAPIDO TKMO\n"
           "        .FLI_ST_APAGANDO TKPN .FLI_ST_EXTRA_GIRATORRETA TORR .FLI_ST_EXTRA_INCLINACANION MEC1 ]\n"
           "      # Tracks scroll with speed and turn; the hull leans when braking and kicks when it fires.\n"
           "      .GESTOR_ANIMACIONES [ .TIPO TANQUE_PANZER .MODO RAILES .RUEDAS_RADIO 8\n"
           "        .RUEDAS_AVANCE_FACTOR_LINEAL 1 .RUEDAS_AVANCE_FACTOR_ANGULAR 1\n"
           "        .MAX_ANGULO_LONGITUDINAL 3 .ACELERACION_LONGITUDINAL 0.5 .FACTOR_LONGITUDINAL 4\n"
           "        .MAX_ANGULO_TRANSVERSAL 2 .ACELERACION_TRANSVERSAL 0.5 .FACTOR_TRANSVERSAL 4\n"
           "        .VEHICULO_ANCHURA_IZ 40 .VEHICULO_ANCHURA_DER 40 .VEHICULO_LARGURA_DETRAS 60\n"
           "        .VEHICULO_LARGURA_DELANTE 60 .T_ETAPA0_DISPARO 3 .T_ETAPA1_DISPARO 8 .T_ETAPA2_DISPARO 20\n"
           "        .MAX_ANG_LONG_DISPARO 4 .MAX_ANG_TRAN_DISPARO 2 .TANTO_X_UNO_MAX_LONG 0.9\n"
           "        .TANTO_X_UNO_MAX_TRAN 0.9 .T_ETAPA2_AMP_INI_LONG 1 .T_ETAPA2_AMP_INI_TRAN 0.5\n"
           "        .T_ETAPA2_AMP_FIN_LONG 0 .T_ETAPA2_AMP_FIN_TRAN 0 .T_2_ANG 0.8 .HOLGURA_RUEDAS_DISPARO 2\n"
           "        .MAX_DIF_ALTURA_RUEDAS 10 .PLANO0_FACTOR 1 .PLANO1_FACTOR 1 .PLANO2_FACTOR 1\n"
           "        .T_ETAPA0_RETROCESO_CANION 2 .T_ETAPA1_RETROCESO_CANION 10 .MAX_RETROCESO 12\n"
           "        .RETROCESO_TANTO_X_UNO_MAX 0.9 .EXPL_VEL_BALA 40 .HACER_EXPLOSION 1 .MAXTAPA 80 .FRAME_INICIO 0\n"
           "        # Blown up, it becomes its burnt-out wreck.\n"
           "        .CAMBIAR_ANI 1 .ANI_EXPLOTANDO TANQUE_ROTO.ANI .SEC_EXPLOTANDO EXPLOSION\n"
           "        .NUM_BRAZOS_EXPLOSION_TNK 0 .PLANO0_FACTOR_AGUA 1 .PLANO1_FACTOR_AGUA 1 .PLANO2_FACTOR_AGUA 1\n"
           "        # It does not swim: no water tilt; the rocking keeps its usual sizes and speeds.\n"
           "        .MAX_ANGULO_LONGITUDINAL_AGUA 0 .ACELERACION_LONGITUDINAL_AGUA 0 .FACTOR_LONGITUDINAL_AGUA 0\n"
           "        .MAX_ANGULO_TRANSVERSAL_AGUA 0 .ACELERACION_TRANSVERSAL_AGUA 0 .FACTOR_TRANSVERSAL_AGUA 0\n"
           "        .LONG_MAMBOLEO_ALFA 134 .LONG_MAMBOLEO_BETA 45 .ALTURA_MAXIMA_MAMBOLEO_ALFA 3.05\n"
           "        .ALTURA_MAXIMA_MAMBOLEO_BETA 2.28 .ALTURA_MAXIMA_PLATAFORMA_MAMBOLEO 2.28 .VEL_MAMBOLEO_ALFA "
           "11.05\n"
           "        .VEL_MAMBOLEO_BETA 8.59 .VEL_MAMBOLEO_VERTICAL 11.48 ]\n"
           "      .GESTOR_PASAJEROS [ .TIPO TANQUE .PASAJEROS_EN_EL_CENTRO 0 ]\n"
           "      .TICKS_PETICION_LARGA_A_CORTA 0 .AUTOCENTRADO 0 .RAILES 0 .TICKS_NUEVO_DISPARO 100 "
           ".COMIENZAARRANCADO 0\n"
           "      .ESTROPEADO 0 ] ) ]\n"
           "  # A light gun on the quay facing the water, turning only over the water's half: a gunner's place\n"
           "  # behind the breech, where the gunner stands while manning it.\n"
           "  [ .TOKEN CANION1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 540 60 0 ) ] .ANGULO 90 .BANDO "
           "NEUTRAL .VIDA 800\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 20 .ALTURA 40 ] )\n"
           "    .TIPOCOLISION VEHICULO .ZONASELECCION ( ) .TIPOTRAZA VEHICULO .CONTENEDOR 1\n"
           "    .ANIMADOR ( AnimadorArmaEstaticaCanion [ .ANIM CANION.ANI\n"
           "      .VOL ( Cilindro [ .RADIO 20 .ALTURA 40 ] ) ] )\n"
           "    .PUNTOMANEJO [ .TIPO PRECONFIGURADO_HABITACULO .PUNTOS ( [ .POS ( -35 0 0 ) .ASIENTO 0 ] ) ]\n"
           "    .HABITACULO [ .TIPO CANION_ESTATICO .POS_DEFECTO_SALIDA ( -35 0 0 ) .ANG_DEFECTO_SALIDA 0\n"
           "      .POS_DEFECTO_ENTRADA ( 0 0 0 ) .PERMITE_ALIADOS 1 .PERMITE_ALEMANES 1\n"
           "      .ANIM_CONDUCIR_HACIA_DELANTE \"\" .ANIM_CONDUCIR_HACIA_ATRAS \"\"\n"
           "      .ANIM_CONDUCIR_HACIA_DELANTE_EN_AGUA \"\" .ANIM_CONDUCIR_HACIA_ATRAS_EN_AGUA \"\"\n"
           "      .DATOS ( [ .FLAGS ( COND PINT ) .XYZ_DENTRO ( -25 0 0 ) .ZONASELDESPLAZADA ( 0 0 0 )\n"
           "          .ANIM_DENTRO \"\" .ANIM_DENTRO_EN_AGUA \"\"\n"
           "          .EXTERIOR [ .XYZ_FUERA ( -25 0 0 ) .ANGULOFUERA 0 ] ] ) ]\n"
           "    # It turns 2 degrees a tick between headings 0 and 180, fires every 60 ticks and its shell flies\n"
           "    # 30 units a tick.\n"
           "    .COMPORTAMIENTO ( ComporCanionEstatico [ .TIPO_EXACTO CANION_LIGERO .TICKS_NUEVO_DISPARO 60\n"
           "      .GIROVEL 2 .GIROACEL 0.2 .UMBRAL_DISPARO 1\n"
           "      .LIMITE_ANGULAR 1 .LIMITE_DERECHO 0 .LIMITE_IZQUIERDO 180\n"
           "      .TIPO_RECEPCION_IMPACTO ENERGIA .RECEPTOR_IMPACTOS [ .BLINDAJE 20 ]\n"
           "      .GESTOR_ESTADOS [ .TIPO CANION_ESTATICO .FLAGS ( SONIDO ) .FLI_LOGICO VVEH\n"
           "        .FLI_ST_EXTRA_GIRATORRETA TORR .FLI_ST_EXTRA_INCLINACANION MEC1 ]\n"
           "      # A cannon: no blast arms or growth kept, no burst.\n"
           "      .GESTOR_ANIMACIONES [ .EXPL_VEL_BALA 30 .HACER_EXPLOSION 1 .ELEVAR_POS_ORD 0 .FRAME_INICIO 0\n"
           "        .NUM_BRAZOS_EXPLOSION_BALA_TNK 0 .EXPL_RADIOINI 0 .EXPL_RADIOFIN 0 .EXPL_ALTURA 0 .EXPL_VELEXP 0\n"
           "        .EXPL_DURACION 0 .RAFAGA_AMETRALLADORA_LONG_ARCO_DISPARO 0 .RAFAGA_AMETRALLADORA_VEL_GIRO 0\n"
           "        .RAFAGA_AMETRALLADORA_NUM_TICKS_ENTRE_BALAS 0\n"
           "        # Blown up, it becomes its wreck.\n"
           "        .CAMBIAR_ANI 1 .ANI_EXPLOTANDO CANION_ROTO.ANI .SEC_EXPLOTANDO EXPLOSION ]\n"
           "      .GESTOR_PASAJEROS [ .TIPO CANION_ESTATICO .PASAJEROS_EN_EL_CENTRO 0 ]\n"
           "      .EVENTO_AL_REVENTAR \"\" ] ) ]\n"
           "  # An inflatable boat on the harbour's deep water west of the bridge, bow to the far bank: a\n"
           "  # rower's place and one behind it.\n"
           "  [ .TOKEN BOTE1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 40 240 -45 ) ] .ANGULO 90 "
           ".BANDO NEUTRAL .VIDA 200\n"
           "    # It keeps to the water; turn rate and its change in degrees a tick, speeds in units a tick.\n"
           "    .MOTOR ( MotorZodiac [ .DESTRUYE_POR_COLISION 0 .DESTRUIBLE_POR_COLISION 0\n"
           "      .VELANGULARMAX 4 .ACELANGULAR 0.15 .VELMAX 3.2 .ACEL 0.8 ] )\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 20 .ALTURA 20 ] )\n"
           "    .TIPOCOLISION VEHICULO .ZONASELECCION ( ) .TIPOTRAZA VEHICULO .CONTENEDOR 1\n"
           "    .ANIMADOR ( AnimadorVehiculo [ .ANIM BOTE.ANI .VOL ( Cilindro [ .RADIO 20 .ALTURA 20 ] ) ] )\n"
           "    .PUNTOMANEJO [ .TIPO PRECONFIGURADO_HABITACULO\n"
           "      .PUNTOS ( [ .POS ( 10 -25 0 ) .ASIENTO 0 ] [ .POS ( -10 -25 0 ) .ASIENTO 1 ] ) ]\n"
           "    .HABITACULO [ .TIPO ZODIAC .POS_DEFECTO_SALIDA ( 0 -30 0 ) .ANG_DEFECTO_SALIDA 270\n"
           "      .POS_DEFECTO_ENTRADA ( 0 0 0 ) .PERMITE_ALIADOS 1 .PERMITE_ALEMANES 1\n"
           "      # The rower paddles forward and back; each stroke sounds at the paddle.\n"
           "      .ANIM_CONDUCIR_HACIA_DELANTE REMAR_ZODIAK .ANIM_CONDUCIR_HACIA_ATRAS REMAR_ATRAS_ZODIAK\n"
           "      .ANIM_CONDUCIR_HACIA_DELANTE_EN_AGUA \"\" .ANIM_CONDUCIR_HACIA_ATRAS_EN_AGUA \"\"\n"
           "      .DATOS ( [ .FLAGS ( COND PINT ) .XYZ_DENTRO ( 0 0 0 ) .ZONASELDESPLAZADA ( 0 0 0 )\n"
           "          .ANIM_DENTRO \"\" .ANIM_DENTRO_EN_AGUA \"\" ]\n"
           "        [ .FLAGS ( PINT ) ] ) ]\n"
           "    # Rowing speeds in units a tick and the turn in degrees a tick; the inflating, deflating and\n"
           "    # puncture sounds; how hits wear it down; the wake rises from both sides of the stern.\n"
           "    .COMPORTAMIENTO ( ComporZodiac [ .VEL [ .NORMAL 2 .RAPIDA 3.2 .SUPER_RAPIDA 3.2 .GIRO 4 ]\n"
           "      .TIPO_RECEPCION_IMPACTO ENERGIA .RECEPTOR_IMPACTOS [ .BLINDAJE 0 ]\n"
           "      .GESTOR_ESTADOS [ .TIPO ZODIAC .FLAGS ( SONIDO ) .FLI_LOGICO VVEH .FLI_ST_INFLAR INFL\n"
           "        .FLI_ST_DESINFLAR DINF .FLI_ST_PINCHAR PCHA\n"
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
           "      .GESTOR_ANIMACIONES [\n"
           "         .TIPO ZODIAC .MODO LIBRE .CAMBIAR_ANI 0 .ANI_EXPLOTANDO \"\" .SEC_EXPLOTANDO \"\"\n"
           "         .RETARDO_CAMBIO_ANI 0 .RUEDAS_RADIO 0 .RUEDAS_MAX_ANGULO_A_VEL_MIN 0\n"
           "         .RUEDAS_MAX_ANGULO_A_VEL_MAX 0 .RUEDAS_AVANCE_FACTOR_LINEAL 0 .RUEDAS_AVANCE_FACTOR_ANGULAR\n"
           "         0 .VOLANTE_ANGULO_A_VEL_MIN 0 .VOLANTE_ANGULO_A_VEL_MAX 0 .VOLANTE_ACELERACION 0\n"
           "         .VEL_ANG_REF_PORCENTAGE_GIRO_VOLANTE 0 .MAX_ANGULO_LONGITUDINAL 0 .MAX_ANGULO_TRANSVERSAL 0\n"
           "         .ACELERACION_LONGITUDINAL 0 .ACELERACION_TRANSVERSAL 0 .FACTOR_LONGITUDINAL 0\n"
           "         .FACTOR_TRANSVERSAL 0 .ANGULO_LONGITUDINAL_DEFECTO 0 .ANGULO_TRANSVERSAL_DEFECTO 0\n"
           "         .NUM_BRAZOS_EXPLOSION_VEHICULO 0 ]\n"
           "      .GESTOR_PASAJEROS [ .TIPO ZODIAC .PASAJEROS_EN_EL_CENTRO 0 ]\n"
           "      .TICKS_PETICION_LARGA_A_CORTA 0 .ESTROPEADO 0 .AVANCE_ANIM_A_TODA_PASTILLA 1.5\n"
           "      .VEL_ALTURA_AGUA_HUNDIENDOSE 0.4 .VEL_Z_POR_REF_HUNDIENDOSE 0.4 .NO_COGIBLE 0\n"
           "      .POSICIONES_PARTICULAS_L ( ( -25 12 0 ) ) .POSICIONES_PARTICULAS_R ( ( -25 -12 0 ) ) ] ) ]\n"
           "  # A motor boat on the deep water east of the bridge, bow to the far bank: the helm and a seat.\n"
           "  [ .TOKEN LANCHA1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 160 240 -45 ) ] .ANGULO 90 "
           ".BANDO NEUTRAL .VIDA 400\n"
           "    # It keeps to the water; turn rate and its change in degrees a tick, speeds in units a tick.\n"
           "    .MOTOR ( MotorLanchaMotora [ .DESTRUYE_POR_COLISION 0 .DESTRUIBLE_POR_COLISION 0\n"
           "      .VELANGULARMAX 1.3 .ACELANGULAR 0.15 .VELMAX 4 .ACEL 1 ] )\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 20 .ALTURA 20 ] )\n"
           "    .TIPOCOLISION VEHICULO .ZONASELECCION ( ) .TIPOTRAZA VEHICULO\n"
           "    .ANIMADOR ( AnimadorVehiculo [ .ANIM LANCHA.ANI .VOL ( Cilindro [ .RADIO 20 .ALTURA 20 ] ) ] )\n"
           "    .PUNTOMANEJO [ .TIPO PRECONFIGURADO_HABITACULO\n"
           "      .PUNTOS ( [ .POS ( 10 -25 0 ) .ASIENTO 0 ] [ .POS ( -10 -25 0 ) .ASIENTO 1 ] ) ]\n"
           "    .HABITACULO [ .TIPO LANCHA_MOTORA .POS_DEFECTO_SALIDA ( 0 -30 0 ) .ANG_DEFECTO_SALIDA 270\n"
           "      .POS_DEFECTO_ENTRADA ( 0 0 0 ) .PERMITE_ALIADOS 1 .PERMITE_ALEMANES 1\n"
           "      .ANIM_CONDUCIR_HACIA_DELANTE \"\" .ANIM_CONDUCIR_HACIA_ATRAS \"\"\n"
           "      .ANIM_CONDUCIR_HACIA_DELANTE_EN_AGUA \"\" .ANIM_CONDUCIR_HACIA_ATRAS_EN_AGUA \"\"\n"
           "      .DATOS ( [ .FLAGS ( COND PINT ) .XYZ_DENTRO ( 0 0 0 ) .ZONASELDESPLAZADA ( 0 0 0 )\n"
           "          .ANIM_DENTRO \"\" .ANIM_DENTRO_EN_AGUA \"\" ]\n"
           "        [ .FLAGS ( PINT ) ] ) ]\n"
           "    # Speeds in units a tick and the turn in degrees a tick; how hits wear it down; the wake\n"
           "    # rises from both sides of the stern going ahead and of the bow backing.\n"
           "    .COMPORTAMIENTO ( ComporLanchaMotora [ .VEL [ .NORMAL 2 .RAPIDA 3 .SUPER_RAPIDA 4 .GIRO 3 ]\n"
           "      .TIPO_RECEPCION_IMPACTO ENERGIA .RECEPTOR_IMPACTOS [ .BLINDAJE 0 ]\n"
           "      .GESTOR_ESTADOS [ .TIPO LANCHA_MOTORA .FLAGS ( SONIDO ) .FLI_LOGICO VVEH .FLI_ST_ARRANCAR LMAR\n"
           "        .FLI_ST_RALENTI LMPD .FLI_ST_MOVIENDOSE LMMO .FLI_ST_MOVIENDOSERAPIDO LMMO\n"
           "        .FLI_ST_MOVIENDOSESRAPIDO LMMO .FLI_ST_APAGANDO LMPN\n"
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
           "      .GESTOR_ANIMACIONES [\n"
           "         .TIPO LANCHA_MOTORA .MODO LIBRE .CAMBIAR_ANI 0 .ANI_EXPLOTANDO \"\" .SEC_EXPLOTANDO \"\"\n"
           "         .RETARDO_CAMBIO_ANI 0 .RUEDAS_RADIO 0 .RUEDAS_MAX_ANGULO_A_VEL_MIN 0\n"
           "         .RUEDAS_MAX_ANGULO_A_VEL_MAX 0 .RUEDAS_AVANCE_FACTOR_LINEAL 0 .RUEDAS_AVANCE_FACTOR_ANGULAR\n"
           "         0 .VOLANTE_ANGULO_A_VEL_MIN 0 .VOLANTE_ANGULO_A_VEL_MAX 0 .VOLANTE_ACELERACION 0\n"
           "         .VEL_ANG_REF_PORCENTAGE_GIRO_VOLANTE 0 .MAX_ANGULO_LONGITUDINAL 0 .MAX_ANGULO_TRANSVERSAL 0\n"
           "         .ACELERACION_LONGITUDINAL 0 .ACELERACION_TRANSVERSAL 0 .FACTOR_LONGITUDINAL 0\n"
           "         .FACTOR_TRANSVERSAL 0 .ANGULO_LONGITUDINAL_DEFECTO 0 .ANGULO_TRANSVERSAL_DEFECTO 0\n"
           "         .NUM_BRAZOS_EXPLOSION_VEHICULO 0 ]\n"
           "      .GESTOR_PASAJEROS [ .TIPO LANCHA_MOTORA .PASAJEROS_EN_EL_CENTRO 0 ]\n"
           "      .TICKS_PETICION_LARGA_A_CORTA 0 .RAILES 0 .COMIENZAARRANCADO 0 .ESTROPEADO 0\n"
           "      .POSICIONES_PARTICULAS_L_AVANZAR ( ( -30 12 0 ) ) .POSICIONES_PARTICULAS_L_RETROCEDER ( ( 30 12 0 ) "
           ")\n"
           "      .POSICIONES_PARTICULAS_R_AVANZAR ( ( -30 -12 0 ) ) .POSICIONES_PARTICULAS_R_RETROCEDER ( ( 30 -12 0 "
           ") )\n"
           "      ] ) ]\n"
           "  # A patrol boat under the bridge, bow to the far bank: the helm and a seat, a machine-gun turret.\n"
           "  [ .TOKEN PATRULLERA1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 100 250 -45 ) ] .ANGULO 90 "
           ".BANDO NEUTRAL .VIDA 600\n"
           "    .MOTOR ( MotorLanchaMotora [ .DESTRUYE_POR_COLISION 0 .DESTRUIBLE_POR_COLISION 0\n"
           "      .VELANGULARMAX 1.3 .ACELANGULAR 0.15 .VELMAX 3 .ACEL 1 ] )\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 20 ] )\n"
           "    .TIPOCOLISION VEHICULO .ZONASELECCION ( ) .TIPOTRAZA VEHICULO\n"
           "    .ANIMADOR ( AnimadorVehiculo [ .ANIM PATRULLERA.ANI .VOL ( Cilindro [ .RADIO 10 .ALTURA 20 ] ) ] )\n"
           "    .PUNTOMANEJO [ .TIPO PRECONFIGURADO_HABITACULO\n"
           "      .PUNTOS ( [ .POS ( 10 -25 0 ) .ASIENTO 0 ] [ .POS ( -10 -25 0 ) .ASIENTO 1 ] ) ]\n"
           "    .HABITACULO [ .TIPO PATRULLERA .POS_DEFECTO_SALIDA ( 0 -30 0 ) .ANG_DEFECTO_SALIDA 270\n"
           "      .POS_DEFECTO_ENTRADA ( 0 0 0 ) .PERMITE_ALIADOS 1 .PERMITE_ALEMANES 1\n"
           "      .ANIM_CONDUCIR_HACIA_DELANTE \"\" .ANIM_CONDUCIR_HACIA_ATRAS \"\"\n"
           "      .ANIM_CONDUCIR_HACIA_DELANTE_EN_AGUA \"\" .ANIM_CONDUCIR_HACIA_ATRAS_EN_AGUA \"\"\n"
           "      .DATOS ( [ .FLAGS ( COND PINT ) .XYZ_DENTRO ( 0 0 0 ) .ZONASELDESPLAZADA ( 0 0 0 )\n"
           "          .ANIM_DENTRO \"\" .ANIM_DENTRO_EN_AGUA \"\" ]\n"
           "        [ .FLAGS ( PINT ) .XYZ_DENTRO ( -10 0 0 ) ] ) ]\n"
           "    .COMPORTAMIENTO ( ComporPatrullera [ .VEL [ .NORMAL 2 .RAPIDA 3 .SUPER_RAPIDA 3 .GIRO 2 ]\n"
           "      .TIPO_RECEPCION_IMPACTO ENERGIA .RECEPTOR_IMPACTOS [ .BLINDAJE 0 ]\n"
           "      .GESTOR_ESTADOS [ .TIPO PATRULLERA .FLAGS ( SONIDO ) .FLI_LOGICO VVEH .FLI_ST_ARRANCAR LMAR\n"
           "        .FLI_ST_RALENTI LMPD .FLI_ST_MOVIENDOSE LMMO .FLI_ST_MOVIENDOSERAPIDO LMMO\n"
           "        .FLI_ST_MOVIENDOSESRAPIDO LMMO .FLI_ST_APAGANDO LMPN .FLI_ST_EXTRA_GIRATORRETA TORR\n"
           "        .FLI_ST_EXTRA_INCLINACANION MEC1\n"
           "        .CONTROL_DINAMICO_FRECUENCIA 0 .FACTOR_FRECUENCIA_DINAMICA 1 ]\n"
           "      # The hull rocks on the water and kicks when a shot lands near; angles in degrees.\n"
           "      # Sunk, it burns 20 ticks and goes down as its wreck.\n"
           "      .GESTOR_ANIMACIONES [ .TIPO PATRULLERA .MODO LIBRE .CAMBIAR_ANI 1 .FRAME_INICIO 20\n"
           "         .ANI_EXPLOTANDO PATRULLERA_ROTA.ANI .SEC_EXPLOTANDO EXPLOSION\n"
           "         .MAX_ANGULO_LONGITUDINAL 4 .MAX_ANGULO_TRANSVERSAL 4 .ACELERACION_LONGITUDINAL 0.5\n"
           "         .ACELERACION_TRANSVERSAL 0.5 .FACTOR_LONGITUDINAL 6 .FACTOR_TRANSVERSAL 6\n"
           "         .VEHICULO_ANCHURA_IZ 20 .VEHICULO_ANCHURA_DER 20 .VEHICULO_LARGURA_DETRAS 60\n"
           "         .VEHICULO_LARGURA_DELANTE 60 .T_ETAPA0_DISPARO 6 .T_ETAPA1_DISPARO 14 .T_ETAPA2_DISPARO 40\n"
           "         .MAX_ANG_LONG_DISPARO 5 .MAX_ANG_TRAN_DISPARO 5 .TANTO_X_UNO_MAX_LONG 0.9\n"
           "         .TANTO_X_UNO_MAX_TRAN 0.9 .T_ETAPA2_AMP_INI_LONG 2 .T_ETAPA2_AMP_INI_TRAN 2\n"
           "         .T_ETAPA2_AMP_FIN_LONG 0 .T_ETAPA2_AMP_FIN_TRAN 0 .T_2_ANG 0.6\n"
           "         .ALTURA_MAXIMA_BAMBOLEO_ALFA 2 .ALTURA_MAXIMA_BAMBOLEO_BETA 1.5 .ALTURA_MAXIMA_PLATAFORMA 1.5\n"
           "         .LONG_MAMBOLEO_ALFA 120 .LONG_MAMBOLEO_BETA 40 .VEL_MAMBOLEO_ALFA 6 .VEL_MAMBOLEO_BETA 4.5\n"
           "         .VEL_MAMBOLEO_VERTICAL 5\n"
           "         # A burst sweeps an arc of 60 at the target, one bullet every 4 ticks at 266.\n"
           "         .ALTURA_AGUA 0 .RAFAGA_AMETRALLADORA_LONG_ARCO_DISPARO 60 .RAFAGA_AMETRALLADORA_VEL_GIRO 1\n"
           "         .RAFAGA_AMETRALLADORA_NUM_TICKS_ENTRE_BALAS 4 ]\n"
           "      .GESTOR_PASAJEROS [ .TIPO PATRULLERA .PASAJEROS_EN_EL_CENTRO 0 ]\n"
           "      .TICKS_PETICION_LARGA_A_CORTA 0 .RAILES 0 .COMIENZAARRANCADO 0 .ESTROPEADO 0\n"
           "      # The machine-gun turret turns up to 6 degrees a tick and fires once on target.\n"
           "      .AUTOCENTRADO 0 .TICKS_NUEVO_DISPARO 50\n"
           "      .TORRETA [ .GIROVEL 6 .GIROACEL 1 .ANGULO 0 .XYZ ( 20 0 15 ) .UMBRAL_DISPARO 1\n"
           "        .MIN_DIST_DISPARO_CANION 70 ]\n"
           "      .POSICIONES_PARTICULAS_L ( ( -40 14 0 ) ) .POSICIONES_PARTICULAS_R ( ( -40 -14 0 ) ) ] ) ]\n"
           "  # A barge under the bridge by the far bank, bow to the quay.\n"
           "  [ .TOKEN BARCAZA1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 100 390 -45 ) ] .ANGULO 270 "
           ".BANDO NEUTRAL .VIDA 600\n"
           "    .MOTOR ( MotorLanchaMotora [ .DESTRUYE_POR_COLISION 0 .DESTRUIBLE_POR_COLISION 0\n"
           "      .VELANGULARMAX 1.3 .ACELANGULAR 0.15 .VELMAX 3 .ACEL 1 ] )\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 20 ] )\n"
           "    .TIPOCOLISION VEHICULO .ZONASELECCION ( ) .TIPOTRAZA VEHICULO\n"
           "    .ANIMADOR ( AnimadorVehiculo [ .ANIM BARCAZA.ANI .VOL ( Cilindro [ .RADIO 10 .ALTURA 20 ] ) ] )\n"
           "    .PUNTOMANEJO [ .TIPO PRECONFIGURADO_HABITACULO\n"
           "      .PUNTOS ( [ .POS ( 10 -25 0 ) .ASIENTO 0 ] [ .POS ( -10 -25 0 ) .ASIENTO 1 ] ) ]\n"
           "    .HABITACULO [ .TIPO BARCAZA .POS_DEFECTO_SALIDA ( 0 -30 0 ) .ANG_DEFECTO_SALIDA 270\n"
           "      .POS_DEFECTO_ENTRADA ( 0 0 0 ) .PERMITE_ALIADOS 1 .PERMITE_ALEMANES 1\n"
           "      .ANIM_CONDUCIR_HACIA_DELANTE \"\" .ANIM_CONDUCIR_HACIA_ATRAS \"\"\n"
           "      .ANIM_CONDUCIR_HACIA_DELANTE_EN_AGUA \"\" .ANIM_CONDUCIR_HACIA_ATRAS_EN_AGUA \"\"\n"
           "      .DATOS ( [ .FLAGS ( COND PINT ) .XYZ_DENTRO ( 0 0 0 ) .ZONASELDESPLAZADA ( 0 0 0 )\n"
           "          .ANIM_DENTRO \"\" .ANIM_DENTRO_EN_AGUA \"\" ]\n"
           "        [ .FLAGS ( PINT ) .XYZ_DENTRO ( -10 0 0 ) ] ) ]\n"
           "    .COMPORTAMIENTO ( ComporBarcaza [ .VEL [ .NORMAL 2 .RAPIDA 3 .SUPER_RAPIDA 3 .GIRO 2 ]\n"
           "      .TIPO_RECEPCION_IMPACTO ENERGIA .RECEPTOR_IMPACTOS [ .BLINDAJE 0 ]\n"
           "      .GESTOR_ESTADOS [ .TIPO BARCAZA .FLAGS ( SONIDO ) .FLI_LOGICO VVEH .FLI_ST_ARRANCAR LMAR\n"
           "        .FLI_ST_RALENTI LMPD .FLI_ST_MOVIENDOSE LMMO .FLI_ST_MOVIENDOSERAPIDO LMMO\n"
           "        .FLI_ST_MOVIENDOSESRAPIDO LMMO .FLI_ST_APAGANDO LMPN .FLI_ST_EXTRA_GIRATORRETA TORR\n"
           "        .FLI_ST_EXTRA_INCLINACANION MEC1\n"
           "        .CONTROL_DINAMICO_FRECUENCIA 0 .FACTOR_FRECUENCIA_DINAMICA 1 ]\n"
           "      # The hull rocks on the water and kicks when a shot lands near; angles in degrees.\n"
           "      # Sunk, it burns 20 ticks and stays afloat as its wreck.\n"
           "      .GESTOR_ANIMACIONES [ .TIPO BARCAZA .MODO LIBRE .CAMBIAR_ANI 1 .FRAME_INICIO 20\n"
           "         .ANI_EXPLOTANDO BARCAZA_ROTA.ANI .SEC_EXPLOTANDO EXPLOSION\n"
           "         .MAX_ANGULO_LONGITUDINAL 4 .MAX_ANGULO_TRANSVERSAL 4 .ACELERACION_LONGITUDINAL 0.5\n"
           "         .ACELERACION_TRANSVERSAL 0.5 .FACTOR_LONGITUDINAL 6 .FACTOR_TRANSVERSAL 6\n"
           "         .VEHICULO_ANCHURA_IZ 20 .VEHICULO_ANCHURA_DER 20 .VEHICULO_LARGURA_DETRAS 60\n"
           "         .VEHICULO_LARGURA_DELANTE 60 .T_ETAPA0_DISPARO 6 .T_ETAPA1_DISPARO 14 .T_ETAPA2_DISPARO 40\n"
           "         .MAX_ANG_LONG_DISPARO 5 .MAX_ANG_TRAN_DISPARO 5 .TANTO_X_UNO_MAX_LONG 0.9\n"
           "         .TANTO_X_UNO_MAX_TRAN 0.9 .T_ETAPA2_AMP_INI_LONG 2 .T_ETAPA2_AMP_INI_TRAN 2\n"
           "         .T_ETAPA2_AMP_FIN_LONG 0 .T_ETAPA2_AMP_FIN_TRAN 0 .T_2_ANG 0.6\n"
           "         .ALTURA_MAXIMA_BAMBOLEO_ALFA 2 .ALTURA_MAXIMA_BAMBOLEO_BETA 1.5 .ALTURA_MAXIMA_PLATAFORMA 1.5\n"
           "         .LONG_MAMBOLEO_ALFA 120 .LONG_MAMBOLEO_BETA 40 .VEL_MAMBOLEO_ALFA 6 .VEL_MAMBOLEO_BETA 4.5\n"
           "         .VEL_MAMBOLEO_VERTICAL 5 ]\n"
           "      .GESTOR_PASAJEROS [ .TIPO BARCAZA .PASAJEROS_EN_EL_CENTRO 0 ]\n"
           "      .TICKS_PETICION_LARGA_A_CORTA 0 .RAILES 0 .COMIENZAARRANCADO 0 .ESTROPEADO 0\n"
           "      .POSICIONES_PARTICULAS_L ( ( -40 14 0 ) ) .POSICIONES_PARTICULAS_R ( ( -40 -14 0 ) ) ] ) ]\n"
           "  # An item that may be picked up.\n"
           "  [ .TOKEN BOTIQUIN1 .LISTAS ( VISI ) .POS [ .ESC PUERTO1 .XYZ ( 150 300 0 ) ] .BANDO NEUTRAL\n"
           "    .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 .GFX CMALETIN ] .PESOENGRAMOS 500 .TRANSFERIBLEAALEMAN 1\n"
           "    .ANIMADOR ( Animador2d [ .ANI SUELO_BOTIQUIN.AN2 .VOL ( Cilindro [ .RADIO 12 .ALTURA 10 ] ) ] )\n"
           "    .ZONASELECCION ( ) .COLORPUNTOLIBRETA OBJETO\n"
           "    .COLOR_FLASHEABLE ( 255 255 0 )\n"
           "    .TRANSFERIBLEACHUSMA 0 .BICHO_ES_FANTASMA 0 .FLOTANDO 0 .SINMOCHILA 0 .RADIOEXTRAMANEJO 5\n"
           "    .CREA_CUADRICULA_A_PARTIR_DEL_ARMA 0 .NO_RECIBE_IMPACTOS_DE_BALA 0 .NUNCA_FLASHEABLE 0\n"
           "    .SILUETA_VIRTUAL_ZONA_SELECCION 0 .VELOCIDADES_PREFIJADAS 0 ]\n"
           "  # A foxhole for two on the west quay, beside the warehouse's window.\n"
           "  [ .TOKEN FOSA_MUELLE .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( 60 170 0 ) ] .BANDO NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 15 .ALTURA 10 ] ) .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporEsconditeFosa [ .CUANTOS_CABEN 2 .AGACHARSE 1 .CUADRICULA 0\n"
           "      .SOLO_CANIJOS 0 ] ) ]\n"
           "  # A scripted plane: when the event AVON fires it appears 700 above the harbour and flies\n"
           "  # VUELO1 of the mission's ZEROS.MSB; the helm's sabotage switches it off.\n"
           "  [ .TOKEN AVION1 .LISTAS ( VISI EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 400 300 0 ) ] .ANGULO 0 .BANDO "
           "NEUTRAL\n"
           "    .ANIMADOR ( AnimadorVehiculo [ .ANIM AVION.ANI .VOL ( Cilindro [ .RADIO 30 .ALTURA 15 ] ) ] )\n"
           "    .COMPORTAMIENTO ( ComporZeroMovil [ .MOVIMIENTOS_AVION VUELO1 .POSICION_ACTIVACION ( 400 300 700 )\n"
           "      .EVENTO_ACTIVACION AVON .EVENTO_DESACTIVACION SABO ] ) ]\n"
           "  # A helm on the quay that a character with wire cutters can sabotage once.\n"
           "  [ .TOKEN TIMON1 .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( 120 60 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 5 .ALTURA 20 ] ) .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporTimonZeroSaboteable [ .EVENTO_A_LANZAR SABO ] ) ]\n"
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
           "  # A fixed ladder from the quay up onto the step east of it.\n"
           "  [ .TOKEN ESCALA_MUELLE .POS [ .ESC PUERTO1 .XYZ ( 185 100 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 60 ] ) .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporEscala [ .ACTIVADA 1 .PORTATIL 0 .AUTOMATICA 0 .SABANA 0 .EN_CAMA 0\n"
           "      .DIBUJAR_COMO_NO_PREFERENTE 0 .ACCESO_ESCOTILLA 0 .PUNTOALTO ( 215 100 40 )\n"
           "      .PUNTOBAJO ( 185 100 0 ) ] ) ]\n"
           "  # A lift for two from the quay's north-east corner up to the platform, kept out of the walkers' way.\n"
           "  [ .TOKEN ASCENSOR1 .LISTAS ( VISI EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 190 190 0 ) ] .ANGULO 0 .BANDO "
           "NEUTRAL\n"
           "    # It slows near each stop; at most 8 a tick it rides up in about 90 ticks.\n"
           "    .MOTOR ( MotorPuntos [ .ESC PUERTO1 .VELMAX 8 .ACEL 0.1 .PUNTOINICIAL 0\n"
           "      .PUNTOS_INTERESCENARIO (\n"
           "        [ .ESC PUERTO1 .XYZ ( 190 190 0 ) .ANG 0 .ES_DE_PASO 0 .XYZ_ACCESO ( 170 190 0 ) .ANGULO_ACCESO 0\n"
           "          .ABI ASCENSOR.ANI .ZBIAS 0 .FACTOR_VOL 1 .VISIBLE_HASTA_SIGUIENTE_NODO_ASCENDENTE 1 ]\n"
           "        [ .ESC PUERTO1 .XYZ ( 270 190 140 ) .ANG 0 .ES_DE_PASO 0 .XYZ_ACCESO ( 290 190 140 )\n"
           "          .ANGULO_ACCESO 180 .ABI ASCENSOR.ANI .ZBIAS 0 .FACTOR_VOL 1\n"
           "          .VISIBLE_HASTA_SIGUIENTE_NODO_ASCENDENTE 1 ] ) ] )\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 8 .ALTURA 60 ] ) .ZONASELECCION ( ) .CONTENEDOR 1\n"
           "    .ANIMADOR ( AnimadorVehiculoAscensor [ .ANIM ASCENSOR.ANI .VOL ( Cilindro [ .RADIO 8 .ALTURA 60 ] ) ] "
           ")\n"
           "    .HABITACULO [ .TIPO ASCENSOR .POS_DEFECTO_SALIDA ( 20 0 0 ) .ANG_DEFECTO_SALIDA 0\n"
           "      .POS_DEFECTO_ENTRADA ( 0 0 0 ) .PERMITE_ALIADOS 1 .PERMITE_ALEMANES 1\n"
           "      .DATOS ( [ .FLAGS ( COND PINT ) ] [ .FLAGS ( PINT ) ] ) ]\n"
           "    # Speeds up and down in units a tick.\n"
           "    .COMPORTAMIENTO ( ComporAscensor [ .VEL [ .SUBIDA 3 .BAJADA 3 ] .ESTROPEADO 0\n"
           "      .TIPO_RECEPCION_IMPACTO ENERGIA .RECEPTOR_IMPACTOS [ .BLINDAJE 0 ]\n"
           "      .GESTOR_PASAJEROS [ .POS_PASAJEROS_DIFERENCIADA 0 .PASAJEROS_TUMBADOS 0\n"
           "        .PASAJEROS_ORDENADOS_POR_ARRIBA 0 ] ] ) ]\n"
           "  # A bench for two on the quay, facing the water, and a crate one character sits on or hides in.\n"
           "  [ .TOKEN BANCO1 .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( 40 120 0 ) ] .ANGULO 90 .BANDO NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 15 .ALTURA 20 ] ) .ZONASELECCION ( )\n"
           "    .ANIMADOR ( AnimadorSimple [ .ANIM ASIENTO.ANI .VOL ( Cilindro [ .RADIO 15 .ALTURA 20 ] ) ] )\n"
           "    .HABITACULO [ .TIPO SILLA .POS_DEFECTO_SALIDA ( 0 -25 0 ) .ANG_DEFECTO_SALIDA 270\n"
           "      .PERMITE_ALIADOS 1 .PERMITE_ALEMANES 1\n"
           "      .DATOS ( [ .FLAGS ( PINT ) .XYZ_DENTRO ( -8 0 0 ) ] [ .FLAGS ( PINT ) .XYZ_DENTRO ( 8 0 0 ) ] ) ]\n"
           "    .COMPORTAMIENTO ( ComporAsiento [ .GESTOR_ANIMACIONES [ .SIN_ANIMADOR 0 .FLOTANTE 0 ]\n"
           "      .GESTOR_PASAJEROS [ .POS_PASAJEROS_DIFERENCIADA 1 ] .SOLO_USABLE_UNA_VEZ 0 .NO_CHOCABLE_DENTRO 1 "
           ".ACERCAMIENTO_POR_LA_ESPALDA 0 ] ) ]\n"
           "  [ .TOKEN ASIENTO_ESCONDITE1 .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( 150 40 0 ) ] .ANGULO 0 .BANDO "
           "NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 25 ] ) .ZONASELECCION ( )\n"
           "    .ANIMADOR ( AnimadorSimple [ .ANIM ASIENTO.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 25 ] ) ] )\n"
           "    .HABITACULO [ .TIPO SILLA .POS_DEFECTO_SALIDA ( 0 -20 0 ) .ANG_DEFECTO_SALIDA 270\n"
           "      .PERMITE_ALIADOS 1 .PERMITE_ALEMANES 1 .DATOS ( [ .FLAGS ( PINT ) ] ) ]\n"
           "    .COMPORTAMIENTO ( ComporAsientoEscondite [ .CUANTOS_CABEN 1 .SOLO_CANIJOS 0 .AGACHARSE 1\n"
           "      .GESTOR_ANIMACIONES [ .SIN_ANIMADOR 0 .FLOTANTE 0 ] .GESTOR_PASAJEROS [ ] .SOLO_USABLE_UNA_VEZ 0 ] ) "
           "]\n"
           "  # A breakable lamp in the quay's south-west corner lighting the ground before it (lit, its pool\n"
           "  # of light LUZ_MUELLE lies round its foot), and the lever switch beside it that turns it off and\n"
           "  # on.\n"
           "  [ .TOKEN FAROL_MUELLE .POS [ .ESC PUERTO1 .XYZ ( 20 20 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 4 .ALTURA 120 ] ) .ZONASELECCION ( )\n"
           "    .ANIMADOR ( AnimadorSimple [ .ANIM FAROL.ANI .VOL ( Cilindro [ .RADIO 4 .ALTURA 120 ] ) ] )\n"
           "    .COMPORTAMIENTO ( ComporBombilla [ .POS_TARGET_LUZ ( 50 50 0 ) .RADIO_LUZ 40 .VEL_GIRO 0 .PARPADEANTE "
           "0\n"
           "      .CON_FOCOGRAFICO 0 .DESTROZO_ASOCIADO LUZ_MUELLE .ROMPIBLE 1 ] ) ]\n"
           "  [ .TOKEN SW_FAROL .LISTAS ( EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 45 10 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 5 .ALTURA 30 ] ) .ZONASELECCION ( )\n"
           "    .ANIMADOR ( AnimadorSimple [ .ANIM PALANCA.ANI .VOL ( Cilindro [ .RADIO 5 .ALTURA 30 ] ) ] )\n"
           "    .PUNTOMANEJO [ .TIPO SOLIDO_SIMPLE_ASEGURA_LLEGADA ]\n"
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
           "  # The harbour radio: its recorded messages follow the story from the code book (CODI) to the\n"
           "  # escape (HUID); a character with the control flag using it after the codes raises SMIT.\n"
           "  [ .TOKEN RADIO_PUERTO .LISTAS ( SELE EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 70 30 0 ) ] .ANGULO 0 .BANDO "
           "NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 6 .ALTURA 20 ] ) .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporRadio [ .EVENTO_SMITH SMIT .EVENTO_ALIADO \"\" .EVENTO_CODIGOS CODI\n"
           "      .EVENTO_HUIDA HUID .CONFIG_SONIDOS [ .DIRECTORIO \"RADIO\\\"\n"
           "        .SONIDOS_INICIALES [ .ALIADOS ( RAD_INI1.WAV RAD_INI2.WAV ) .SMITH ( RAD_SMI1.WAV ) ]\n"
           "        .SONIDOS_ANTES_SMITH [ .ALIADOS ( RAD_COD1.WAV ) .SMITH ( RAD_SMI2.WAV ) ]\n"
           "        .SONIDOS_ESPERANDO_HUIDA [ .ALIADOS ( RAD_ESP1.WAV ) ]\n"
           "        .SONIDOS_INVASION [ .ALIADOS ( RAD_INV1.WAV ) ] ] ] ) ]\n"
           "  # Two ends of a telephone line on the quay: a good call from the first rings the second, and\n"
           "  # SOLDADO1 is told to answer it and, after the call, to go to the ladder's foot.\n"
           "  [ .TOKEN TELEFONO_MUELLE .LISTAS ( SELE EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 95 30 0 ) ] .ANGULO 0 .BANDO "
           "NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 5 .ALTURA 20 ] ) .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporTelefono [ .TOKEN_HERMANO TELEFONO_CASETA .TOKEN_BICHO_AL_QUE_LLAMAN \"\"\n"
           "      .CON_VENTANA_DRAMATICA 1 .POS_DRAMATICA [ .XYZ ( 120 30 0 ) .ESC PUERTO1 ] .ANGGIRO 0 .ANGINCL 40\n"
           "      .NIVELZOOM 1 .TIEMPO_SONANDO 100 .TIEMPO_HASTA_COGER_TELEFONO 50 ] ) ]\n"
           "  [ .TOKEN TELEFONO_CASETA .LISTAS ( SELE EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 120 30 0 ) ] .ANGULO 0 .BANDO "
           "NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 5 .ALTURA 20 ] ) .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporTelefono [ .TOKEN_HERMANO TELEFONO_MUELLE .TOKEN_BICHO_AL_QUE_LLAMAN SOLDADO1\n"
           "      .POS_A_LA_QUE_MANDAR [ .XYZ ( 185 110 0 ) .ESC PUERTO1 ] .TIEMPO_SONANDO 100\n"
           "      .TIEMPO_HASTA_COGER_TELEFONO 50 .TIEMPO_ENGANCHADO_LLAMADA_BUENA 100\n"
           "      .TIEMPO_ENGANCHADO_LLAMADA_ERRONEA 50 .EVENTO_AL_HACER_LLAMADA_BUENA TELE ] ) ]\n"
           "  # The quay's alarm beacon, turned on and off by the harbour siren.\n"
           "  [ .TOKEN LUZ_ALARMA_PUERTO .POS [ .ESC PUERTO1 .XYZ ( 60 60 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "    .COMPORTAMIENTO ( ComporLuzAlarma [ ] ) ]\n"
           "  # In the yard's north-east corner, away from the vehicles' road: an explosive barrel and, beside\n"
           "  # it, a crate that a medium blast blows apart.\n"
           "  [ .TOKEN BARRIL_PATIO .POS [ .ESC PUERTO1 .XYZ ( 1000 770 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 8 .ALTURA 25 ] ) .ZONASELECCION ( )\n"
           "    .ANIMADOR ( AnimadorSimple [ .ANIM BARRIL.ANI .VOL ( Cilindro [ .RADIO 8 .ALTURA 25 ] ) ] )\n"
           "    .COMPORTAMIENTO ( ComporBarril [ ] ) ]\n"
           "  [ .TOKEN CAJA_PATIO .POS [ .ESC PUERTO1 .XYZ ( 1030 770 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 20 ] ) .ZONASELECCION ( )\n"
           "    .ANIMADOR ( AnimadorSimple [ .ANIM CAJA_MADERA.ANI .VOL ( Cilindro [ .RADIO 10 .ALTURA 20 ] ) ] )\n"
           "    .COMPORTAMIENTO ( ComporExplotable [ .INTENSIDAD_DETECCION EXPLOSION_MEDIANA .EVENTO \"\"\n"
           "      .DESTROZOOGRAFICO \"\" .SCRIPTEVENTOS \"\" .ANIEXPLOSION CAJA_ROTA.ANI .CACHE 0 ] ) ]\n"
           ")\n";
}

// The score limits of each difficulty: ten to thirty minutes, up to ten kills, five sightings.
static std::string TextoScoreDemo() {
    // Makes the contents of the `.SCORE` list; TextoMisionComunDemo writes the list's opening
    // bracket before it and the closing one after it. Every entry begins with its own line end,
    // which is why the caller can put the text right behind the bracket.
    std::string t;
    // The three entries differ in the name of the difficulty and nothing else. Limits that depend
    // on the difficulty would need values of their own in this loop, as the literal text below is
    // shared by all three.
    for (const char* d : {"FACIL", "NORMAL", "DIFICIL"})
        t += std::string("\n        [ .DIFICULTAD ") + d +
             " .DANO_RECIBIDO ( 300 0 ) .BAJAS ( 0 10 ) .VECES_VISTO ( 5 0 )\n"
             "          .TIEMPO_EMPLEADO ( [ .HORAS 0 .MINUTOS 10 .SEGUNDOS 0 ] [ .HORAS 0 .MINUTOS 30 .SEGUNDOS 0 ] ) "
             "]";
    // At this point the text has no line end after the last entry: the caller's " )\n" supplies it
    // together with the bracket.
    return t;
}

// The mission's own sections: its flags and variables, the objectives, the squad and the guards,
// the way out across the bridge to the north bank, and the events that may not repeat.
static std::string TextoIntendenciaDemo() {
    // The parts of this text work through shared names. R_SALIDA sees COMANDO in the zone SALIDA,
    // sets the flag FL_SALIDA, which `.FINMISION` names as its sign of success, marks the
    // objective SALIR as achieved and raises SALE, which stops the countdown declared under
    // `.SUPRAINTERFAZ` in TextoMisionComunDemo. The zones SALIDA and MUELLE are defined there too,
    // and the siren's two lights are entities of TextoBichosDemo. A name changed in one place has
    // to be changed in all of them.
    return "      .FLAGS ( ALARMA_PUERTO SALIDA_VISTA FL_SALIDA )\n"
           "      .VARIABLES ( [ .VAR PRIS_LIBERADOS .TIPO INT .VALOR 0 ] [ .VAR PUERTO .TIPO STR .VALOR MUELLE ] )\n"
           "      .INFOJUG [\n"
           "        .OBJETIVOS ( [ .NOMBRE SALIR .VISINI 1 .EVCON SALI .EVINV \"\" .EVPEN \"\" ] )\n"
           "        .OBJETIVOS_SEC ( [ .NOMBRE OBOT .VISINI 1 .EVCON BOTI ] )\n"
           "        .PISTAS ( [ .NOMBRE PPUE .EVVIS PUEN ] )\n"
           "        .SECUENCIAS ( [ .NOMBRE MUESTRA_SALIDA .EVENTO PUEN .SOLO_UNA_VEZ 1\n"
           "          .ACCIONES ( ( VIS_ZONA SALIDA HUIDA ) ( VISUALIZAR PPUE ) ) ] ) ]\n"
           "      .LISTAS_BICHOS ( [ .NOMBRE COMANDOS .BICHOS ( COMANDO ) ]\n"
           "        [ .NOMBRE GUARDIAS .ESPECIAL TODOS_LOS_ALEMANES ] )\n"
           "      .FINMISION [ .ZONA_HUIDA SALIDA .BICHOSVIP ( [ .BICHO COMANDO .TIENEQUEHUIR 1 ] )\n"
           "        .OBJETIVOS_ESPECIALES [ .FLAG_CONSEGUIDO FL_SALIDA ] ]\n"
           "      .EVENTOS [ .ESPECIALES ( [ .EVENTO SALI .REPETIR 0 ]\n"
           "        [ .EVENTO PUEN .REPETIR 1 .TIEMPO_NO_REPETIR 100 ] ) ]\n"
           "      .EVENTO_CHEAT_FINAL FINM .DAR_ALARMA_AL_VER_ALIADO 1\n"
           "      .LOCAL [ .MISION NINGUNA ]\n"
           "      # The harbour siren: the warehouse window lights up and the quay's beacon turns while it rings.\n"
           "      .ALARMAS [ .LISTA_ALARMAS ( [ .NOMBRE SIRENA_PUERTO .TIEMPO 500 .LUCES ( VE_PUERTO_01 "
           "LUZ_ALARMA_PUERTO ) ] ) ]\n"
           "      # An explosion on the quay raises it.\n"
           "      .REACTS ( [ .ESC PUERTO1 .ZONA MUELLE .EVENTO EXPL .TIPO SOLO_EXPLOSIONES .ALARMA SIRENA_PUERTO ] )\n"
           "      # Reaching the far bank's shore east of the bridge achieves the way out; the event MATA kills the "
           "commando.\n"
           "      .REGLAS (\n"
           "        [ .NOMBRE R_SALIDA .TIPOANDOR AND .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
           "          .CONDICIONES ( ( CondBichoEnZona [ .BICHO COMANDO .ZONA SALIDA .CUANDOCOMPROBAR SIEMPRE\n"
           "            .NEGADA 0 .TICKSPARATRUE 1 ] ) )\n"
           "          .OPERACIONES ( ( OperCambiaFlagIntendencia [ .NOMBREFLAG FL_SALIDA .SETALVALOR 1 ] )\n"
           "            ( OperInfoJug [ .INFOJUG SALIR .ACCION CONSEGUIDO ] ) ( OperLanzaEvento [ .EVENTO SALE ] ) ) "
           "]\n"
           "        [ .NOMBRE R_MATA .TIPOANDOR AND .CUANDOEJECUTAR CADAVEZQUESECUMPLA\n"
           "          .CONDICIONES ( ( CondEvento [ .EVENTO MATA .CUANDOCOMPROBAR SIEMPRE .NUM_MINIMO 1 ] ) )\n"
           "          .OPERACIONES ( ( OperMataBicho [ .BICHO COMANDO ] ) ) ] )\n";
}

// A crowd person on the quay who takes the player's orders through its nine scripted steps, and a
// radio west of the ladder's foot for it to use.
static std::string TextoChusmaPuenteDemo() {
    // Used by TextoMisionPuenteDemo, which also replaces the quay's sectors by MUELLE00.SEC, where
    // the store room behind the door PS_TRASTERO exists; the text is not suited to the common
    // mission by itself. RADIO1 has to keep its token, because CIVIL1's ASActuarSobre names it.
    // CIVIL1 is named in turn by the group PASEO_CIVIL, as its member, and by NINO1, as its
    // missionary.
    return "  # A civilian on the quay who carries out orders: walking, crouching, the ladder, doors and\n"
           "  # transfers, the radio, and acting on the radio. A body in its sight makes it escape.\n"
           "  [ .TOKEN CIVIL1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 120 160 0 ) ] .ANGULO 225 "
           ".BANDO NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
           "    .MOTOR ( MotorPeaton [ .ENCARAESCALAS 1 ] ) .VISTA ( VistaTriangular [ .AMPLITUD 90 ] )\n"
           "    .COMPORTAMIENTO ( ComporAliadoScript [ .CIVIL 1 .POSTURA_INICIAL NORMAL\n"
           "      .VIGILADOR [ .LONG_CORTA 300 .LONG_NORMAL 600 .LONG_LARGA 601 .AMPL_CORTA 30 .AMPL_NORMAL 40\n"
           "        .AMPL_LARGA 60 .MAX_ANG_BARRIDO 45 ] .GESTOR_MOVIMIENTO [ ]\n"
           "      .ACCIONES ( ( ASGoTo [ ] ) ( ASUsarEscala [ ] ) ( ASUsarTransfer [ ] ) ( ASCambiarPostura [ ] )\n"
           "        ( ASGuia [ ] ) ( ASUsarRadio [ ] ) ( ASAbrirPuertaInterior [ ] ) ( ASEntrarEnVehiculo [ ] )\n"
           "        ( ASActuarSobre [ .TOKENS_ACTUA_SOBRE ( RADIO1 ) ] ) ) ] )\n"
           "    .ANIMADOR ( AnimadorHumano [ .ANIM CHUSMA.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n"
           "  # The store room's sector door, north of the step the quay's ladder leads up to.\n"
           "  [ .TOKEN PS_TRASTERO .POS [ .ESC PUERTO1 .XYZ ( 230 205 40 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 15 .ALTURA 60 ] ) .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporPuertaSector [ .ABIFILE HOJA_SECTOR.ABI .ALTO 60 .GROSOR 4\n"
           "      .BASE_P0 ( 215 205 40 ) .BASE_P1 ( 245 205 40 ) .DOBLE 1 .ABIERTA 0 .CAMBIA_FLAG_OCLUSOR 1\n"
           "      .BLOQUEADA 0 .FORZABLE 1 .TIPO_PUERTA PUERTA ] ) ]\n"
           "  # A radio on the quay, reached as a point: each use raises RADI.\n"
           "  [ .TOKEN RADIO1 .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( 150 200 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "    .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporRadioSimple [ .EVENTO_QUE_LANZA RADI .TOOLTIP \"\" ] ) ]\n";
}

// Two tied prisoners and a wounded man in the yard north-east of the far bank, out of the guards'
// way: a prisoner freed (message 205) frees the other one in its sight; the wounded man lies dying
// until a first-aid kit (message 111) heals him. None of them is a civilian, so each has a shooter,
// unarmed.
static std::string TextoPresosPuenteDemo() {
    // Makes one person's record for the scenario PUERTO1. claves goes in at the start of the
    // behaviour's brackets and holds everything that sets one person apart from another. The side
    // is ALIADO unless the caller says otherwise, and contenido, empty by default, is for things
    // the person carries.
    auto persona = [](const char* token, int x, int y, int angulo, const std::string& claves,
                      const std::string& bando = "ALIADO", const std::string& contenido = "") {
        // claves needs no line end, since the text behind it starts with one. contenido is
        // different: it is put between whole lines, so it has to bring its own line ends and
        // closed brackets, as the pistol's text below does. An empty contenido leaves no trace in
        // the record.
        return std::string("  [ .TOKEN ") + token + " .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( " +
               std::to_string(x) + " " + std::to_string(y) + " 0 ) ] .ANGULO " + std::to_string(angulo) + " .BANDO " +
               bando +
               "\n"
               "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
               "    .MOTOR ( MotorPeaton [ ] ) .VISTA ( VistaTriangular [ .AMPLITUD 120 ] )\n" +
               contenido + "    .COMPORTAMIENTO ( ComporAliadoScript [ " + claves +
               "\n      .VIGILADOR [ .LONG_CORTA 300 .LONG_NORMAL 600 .LONG_LARGA 601 .AMPL_CORTA 30 .AMPL_NORMAL 40\n"
               "        .AMPL_LARGA 60 .MAX_ANG_BARRIDO 45 ] .GESTOR_MOVIMIENTO [ ] ] )\n"
               "    .ANIMADOR ( AnimadorHumano [ .ANIM CHUSMA.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
               "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n";
    };
    // The allied soldier's pistol, in his pocket from the start.
    const std::string pistola = "    .CONTENEDOR 1 .BICHOS (\n" +
                                ExpandeMacro("PISTOLAALEMANA", {{"Token", "PISTOLA_ALIADO1"},
                                                                {"PosMundo", "[ .ESC PUERTO1 .XYZ ( 1020 680 0 ) ]"},
                                                                {"Municion", "8"}}) +
                                "    )\n";
    // PRESO1 at (900, 560) has heading 0 and PRESO2 at (1000, 560) heading 180, so they look at
    // each other across 100 units and each is in the other's sight. The pistol's position repeats
    // that of ALIADO1, who carries it. CIVIL2 flees to REFUGIO_PATIO, a place that exists only
    // after ConPuntosHuidaPuenteDemo has edited the mission, so the two functions have to be used
    // together. He is a civilian and is the one person here without a `.DISPARADOR`.
    return "  # Two prisoners tied in the yard, facing each other; each freeing raises its own event.\n" +
           persona("PRESO1", 900, 560, 0, ".EMPIEZA_ATADO 1 .EVENTO_AL_SER_LIBERADO LIB1 .DISPARADOR [ ]") +
           persona("PRESO2", 1000, 560, 180, ".EMPIEZA_ATADO 1 .EVENTO_AL_SER_LIBERADO LIB2 .DISPARADOR [ ]") +
           "  # A wounded man lying in the yard; healed, he raises CURA.\n" +
           persona("HERIDO1", 900, 760, 0, ".SMITH 1 .EVENTO_CURACION CURA .DISPARADOR [ ]") +
           "  # An allied soldier with a pistol at the yard's east end, watching over the prisoners.\n" +
           persona("ALIADO1", 1020, 680, 180, ".SOLDADO_ALIADO 1 .POSTURA_INICIAL NORMAL .DISPARADOR [ ]", "ALIADO",
                   pistola) +
           "  # A harbour worker in the yard's west part: frightened, he runs to the yard's south-west corner\n"
           "  # (REFUGIO_PATIO) and stays in the map.\n" +
           persona("CIVIL2", 560, 760, 0, ".CIVIL 1 .POSTURA_INICIAL NORMAL .HUIDA_LOCAL 1 .POS_HUIDA REFUGIO_PATIO",
                   "NEUTRAL");
}

// PUENTE's own places: where its civilians escape to, the far bank's west end first and the shore
// path behind the bank after it, and the yard's refuge.
static std::string ConPuntosHuidaPuenteDemo(std::string t) {
    // The last entry of the mission's `.BANCOPOSICIONES` list, exactly as TextoMisionComunDemo
    // writes it. It ends with the entry's own brackets and leaves out the bracket that closes the
    // list, so that text put behind it still falls inside the list.
    const std::string ultimaPosicion = "[ .NOMBRE ORILLA_HUIDA .POS [ .ESC PUERTO1 .XYZ ( 40 440 0 ) ] ]";
    // The text is searched as a whole and not by the name ORILLA_HUIDA, because that name also
    // occurs in the list of places to flee to, where an insertion of position records would not
    // fit.
    const size_t p = t.find(ultimaPosicion);
    // If the common mission no longer contains the entry, this edit is left out without a message
    // and the mission is written without the two new places. HUIDA_SENDERO in the list below and
    // REFUGIO_PATIO in CIVIL2's record would then refer to nothing, so a change of the key in the
    // common text has to be repeated here.
    if (p != std::string::npos)
        t.insert(p + ultimaPosicion.size(),
                 "\n      # The shore path behind the far bank, toward the walk's start.\n"
                 "      [ .NOMBRE HUIDA_SENDERO .POS [ .ESC PUERTO1 .XYZ ( 560 475 0 ) ] ]\n"
                 "      # The yard's south-west corner, where its harbour worker takes refuge.\n"
                 "      [ .NOMBRE REFUGIO_PATIO .POS [ .ESC PUERTO1 .XYZ ( 480 530 0 ) ] ]");
    // The common mission's order of places for those who flee. The whole list is the key, because
    // a shorter one such as ".POSICIONES ( POS_MUELLE" also fits a leg of the invasion map, which
    // has its own list of positions.
    const std::string huida = ".POSICIONES ( POS_MUELLE pos_ventana_puerto ORILLA_HUIDA )";
    // This search starts again from the beginning of the text, so the insertion made above, which
    // moved everything behind it, does no harm. An index taken before that insertion would have
    // been out of date.
    const size_t h = t.find(huida);
    // Takes the quay's two places out of the list, puts the far bank first and adds the new path
    // behind it. Since the text says the first place that takes them is used, the order matters.
    // REFUGIO_PATIO is not in the list on purpose of the data: CIVIL2 names it himself through
    // `.POS_HUIDA`.
    if (h != std::string::npos) t.replace(h, huida.size(), ".POSICIONES ( ORILLA_HUIDA HUIDA_SENDERO )");
    // The function works on its own copy of the text and hands it back, so the calls can be
    // nested: TextoMisionPuenteDemo gives it the result of ConVistaMuelleOesteDemo. The two edits
    // touch different parts of the mission and do not depend on each other's order.
    return t;
}

// Adds the bridge mission's animals: a guard dog on a round, a shark in the basin and the squad's
// dog beside COMANDO, with two pieces of food. The records refer to things made elsewhere: the
// route RONDA_TIBURON has to come from the routes that TextoMisionPuenteDemo puts in, and VAZIRI's
// owner is the entity COMANDO.
static std::string TextoAnimalesPuenteDemo() {
    // The same position helper as in PilasObjetosDemo, local to each function: scenario PUERTO1,
    // height 0. The shark is not placed through it, because its position lies below the ground
    // level, at -45 like the boats'.
    auto pos = [](int x, int y) {
        return "[ .ESC PUERTO1 .XYZ ( " + std::to_string(x) + " " + std::to_string(y) + " 0 ) ]";
    };
    // Starts from an empty std::string so that the + signs below join strings; two neighbouring
    // character arrays could not be added. VAZIRI starts at (620, 170), about 36 units from
    // COMANDO's (650, 150). The two pieces of food have one bite each, unlike the two of
    // COMIDA_PERRO, and they have tokens of their own so that one can be drugged and the other
    // left as it is.
    return std::string() +
           "  # A guard dog walking its round on the quay: it barks at intruders, chases and bites them.\n"
           "  [ .TOKEN PERRO1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 20 20 0 ) ] .ANGULO 0 "
           ".BANDO ALEMAN .VIDA 60\n"
           "    .VISTA ( VistaTriangular [ .AMPLITUD 90 .VELGIROCABEZA 2 ] ) .OIDO Oido\n"
           "    .MOTOR ( MotorPeaton [ ] ) .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 30 ] ) .TIPOCOLISION PEATON\n"
           "    .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporDoberman [ .DURMIENTE 0 .MUERTE [ ]\n"
           "      .GESTOR_MOVIMIENTO [ .PATRULLAJE [ .RECPATRULLA " +
           TextoRecPatrullaPerroDemo() +
           " ] ] ] ) ]\n"
           "  # A shark swimming its round in the basin under the bridge.\n"
           "  [ .TOKEN TIBURON1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 40 300 -45 ) ] .ANGULO 0 "
           ".BANDO NEUTRAL .VIDA 100\n"
           "    .VISTA ( VistaTriangular [ .AMPLITUD 60 ] ) .MOTOR ( MotorTiburon [ ] )\n"
           "    .COMPORTAMIENTO ( ComporTiburon [ .RUTA RONDA_TIBURON ] ) ]\n"
           "  # The squad's dog beside the commando: it keeps near him, follows and runs after him, sits\n"
           "  # and barks, and sits or goes where it is sent.\n"
           "  [ .TOKEN VAZIRI .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 620 170 0 ) ] .ANGULO 0 "
           ".BANDO ALIADO .VIDA 60\n"
           "    .MOTOR ( MotorPeaton [ ] ) .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 30 ] ) .TIPOCOLISION PEATON\n"
           "    .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporTarvok [ .DUENO COMANDO .VELANDAR 2 .VELCORRER 5.5 ] )\n"
           "    .ANIMADOR ( AnimadorAnimal [ .ANIM TARVOK.ANI .VOL ( Cilindro [ .RADIO 10 .ALTURA 30 ] ) ] ) ]\n"
           // Dog food for the player to throw, beyond the smell's reach of the guard dog's round: one
           // to be eaten and one to be drugged with the pills first.
           + ExpandeMacro("COMIDAPERRO", {{"Token", "COMIDA1"}, {"PosMundo", pos(760, 30)}, {"Bocados", "1"}}) +
           ExpandeMacro("COMIDAPERRO", {{"Token", "COMIDA2"}, {"PosMundo", pos(785, 30)}, {"Bocados", "1"}});
}

// A child on the quay who plays around CIVIL1, its missionary, hides from shots and tells the
// nearest soldier where it saw one of the player's characters. The north bank is its escape zone.
static std::string TextoNinoPuenteDemo() {
    // The child depends on two names from other functions: CIVIL1, whom it plays around, comes
    // from TextoChusmaPuenteDemo, and its escape zone SALIDA is defined among the common mission's
    // zones. It starts at (140, 120), about 45 units from CIVIL1's (120, 160). The coordinates
    // (160, 60) stand both in the comment line and in `.POS_CONFINAMIENTO`; change them together.
    return "  # A child playing around the civilian on the quay; it runs to (160, 60) when lost.\n"
           "  [ .TOKEN NINO1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 140 120 0 ) ] .ANGULO 0 "
           ".BANDO NEUTRAL .VIDA 40\n"
           "    .VISTA ( VistaTriangular [ .AMPLITUD 90 ] ) .OIDO Oido\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 8 .ALTURA 40 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
           "    .MOTOR ( MotorPeaton [ ] )\n"
           "    .COMPORTAMIENTO ( ComporNino [ .MISIONERO CIVIL1 .EMPIEZOCONMISIONERO 0 .VELANDAR 2 .VELCORRER 5.5\n"
           "      .POS_CONFINAMIENTO [ .XYZ ( 160 60 0 ) .ESC PUERTO1 ] .ZONA_HUIDA SALIDA\n"
           "      .VIGILADOR [ .LONG_CORTA 200 .LONG_NORMAL 400 .LONG_LARGA 401 .AMPL_CORTA 30 .AMPL_NORMAL 60\n"
           "        .AMPL_LARGA 90 .MAX_ANG_BARRIDO 45 ] .GESTOR_MOVIMIENTO [ ] ] )\n"
           "    .ANIMADOR ( AnimadorHumano [ .ANIM NINO.ANI .VOL ( Cilindro [ .RADIO 8 .ALTURA 40 ] )\n"
           "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n";
}

// The bridge and the fort open on the quay's west part, where their own scenes play.
static std::string ConVistaMuelleOesteDemo(std::string t) {
    // Edits two records that hold the same start of the view: the viewer that is opened and the
    // default one. Changing just one would leave them in disagreement. Each key runs up to the
    // opening bracket of the coordinates and includes the scenario, so a viewer placed in a
    // scenario other than PUERTO1 is not touched.
    for (const char* v : {".VISORES [ .ESC \"PUERTO1\" .XYZ ( ", ".VISOR_POR_DEFECTO [ .ESC \"PUERTO1\" .XYZ ( "}) {
        // The first match is the one that counts. Each of the two keys occurs once in the common
        // mission, so there is no second record to look for.
        const size_t i = t.find(v);
        // One missing record does not keep the other from being changed.
        if (i == std::string::npos) continue;
        // a is the first character after the opening bracket and b the blank before the closing
        // one. In ".XYZ ( 420 0 0 ) .CAMARA 0" the stretch between them is "420 0 0", seven
        // characters long. Because the end is searched for, the old numbers do not matter and the
        // common mission's view can be moved freely.
        const size_t a = i + std::string(v).size(), b = t.find(" )", a);
        // Replaces the numbers alone, so what follows the closing bracket, such as the first
        // viewer's `.CAMARA 0`, stays in place. The new text is shorter than the old one, which is
        // harmless because the next key is searched for afresh.
        if (b != std::string::npos) t.replace(a, b - a, "0 0 0");
    }
    // In this way TextoMisionPuenteDemo and TextoMisionFortinDemo open on the west part of the
    // quay, while TextoMisionDemo, which does not pass through here, keeps the view at 420.
    return t;
}

// CIVIL1's group: from the mission's start it walks a few steps south-west (facing the west end of
// SOLDADO1's round), waits, walks back to its place and waits, over and over.
static std::string TextoGrupoCivilPuenteDemo() {
    // One more entry for the list of script groups. It begins with a line end and finishes without
    // one, because it is put right behind the last group's brackets and before the bracket that
    // closes the list. The script loops by itself: INICIO is a label and GOTO returns to it after
    // the two walks and two waits. CIVIL1 starts at (120, 160), the point the second walk returns
    // to, so moving him means changing that target as well. PASEO is both the script's name and
    // what the group launches.
    return "\n      # The civilian's stroll on the quay: to the south-west and back.\n"
           "      [ .NOMBRE PASEO_CIVIL .FLAGS_CONFIGURABLES_EP ( ) .VARIABLES ( ) .GRUPO_ASESINO \"\"\n"
           "        .MIEMBROS ( CIVIL1 ) .FLAGS_ESTADO_PUBLICO ( TODOS_MIEMBROS_MUERTOS )\n"
           "        .SCRIPTS ( [ .NOMBRE PASEO .SIMPLE 1\n"
           "          .ORDENES ( ! : INICIO ! IRAPOS ( 100 140 0 PUERTO1 ) ! ESPERAR_TIEMPO 40\n"
           "            ! IRAPOS ( 120 160 0 PUERTO1 ) ! ESPERAR_TIEMPO 40 ! GOTO INICIO ) ] )\n"
           "        .SCRIPT_DE_GRUPO [ .CONTADOR_DISPAROS_MATA 0 .ORDENES ( ! LANZAR_SCRIPT PASEO ! ESPERAR_INFINITO ) "
           "] ]";
}

// Derives the bridge mission from the common one by editing its text: find a known piece, then
// replace it or add behind it. Every piece is checked before use, and a piece that is not found
// leaves that part as in the common mission, without a message. After a change to the common text,
// compare the finished mission to see that all edits still took place.
std::string TextoMisionPuenteDemo() {
    // Starts from TextoMisionComunDemo and not from TextoMisionDemo: the latter has its entity
    // list changed by ConEquipoMandadoDemo, and the search for TextoBichosDemo's exact text below
    // would no longer find it. The two edits applied here leave that list alone.
    std::string t = ConPuntosHuidaPuenteDemo(ConVistaMuelleOesteDemo(TextoMisionComunDemo()));
    // The quay's sectors with the store room behind its sector door.
    const std::string sectores = ".SECTORES \"PUERTO00.SEC\"";
    // The key contains the file's name, not just `.SECTORES`. PUERTO00.SEC belongs to PUERTO1, the
    // one scenario the mission itself describes; the sectors of PUERTO2 and PUERTO3 are named in
    // the base file and are not affected.
    const size_t k = t.find(sectores);
    // Gives PUERTO1 the sector file that has the store room. The door PS_TRASTERO, added further
    // down with the entities, stands in front of that room, so the file and the door belong
    // together: one without the other leaves a door with no room behind it, or a room without its
    // door.
    if (k != std::string::npos) t.replace(k, sectores.size(), ".SECTORES \"MUELLE00.SEC\"");
    // The civilian's group closes the list of script groups.
    const std::string ultimoGrupo = ".ORDENES ( ! LANZAR_SCRIPT ESPERA ! ESPERAR_INFINITO ) ] ]";
    // The program of PEATON_PATIO, the last group of the list. It can be told apart from the
    // others because no other group launches a script called ESPERA. The key ends with the two
    // brackets that close the program and the group, so the position behind it is still inside the
    // list.
    const size_t g = t.find(ultimoGrupo);
    // Adds the group behind PEATON_PATIO's. Its member CIVIL1 is not yet in the text at this
    // point; the entities follow in the next edit, and the order of the two edits is free because
    // neither key lies in what the other adds.
    if (g != std::string::npos) t.insert(g + ultimoGrupo.size(), TextoGrupoCivilPuenteDemo());
    // The crowd person, the door, the radio, the prisoners, the wounded man, the animals and the child
    // close the entity list.
    const std::string bichos = TextoBichosDemo();
    // Finds the list by building it a second time and comparing it whole. This holds as long as
    // nothing before this line has changed a character inside the list, so an edit to one of the
    // harbour's own entities would have to come after this insertion, or be made in
    // TextoBichosDemo.
    const size_t i = t.find(bichos);
    // The place is two characters before the end of the list, in front of its ")\n", so the
    // additions become its last members. The texts added are runs of whole records that end in a
    // line end, and the closing bracket therefore stays on a line of its own.
    if (i != std::string::npos)
        t.insert(i + bichos.size() - 2,
                 TextoChusmaPuenteDemo() + TextoPresosPuenteDemo() + TextoAnimalesPuenteDemo() + TextoNinoPuenteDemo());
    // The shark's round joins the mission's routes.
    const std::string banco = TextoBancoRutasDemo();
    // The routes are found in the same manner as the entities, by producing the common text again
    // and searching for it. It has to be looked up now and not earlier, because the insertions
    // above may have moved it.
    const size_t j = t.find(banco);
    // Replaces the whole block of routes by the bridge's own and does not add to it. Routes that
    // both missions need must therefore be part of TextoBancoRutasPuenteDemo's text as well.
    // RONDA_TIBURON, which TIBURON1 names, has to be in it.
    if (j != std::string::npos) t.replace(j, banco.size(), TextoBancoRutasPuenteDemo());
    // The result is meant to go with the same base file as the common mission: its `.BAS` line is
    // not changed here, and neither are the names of the scenarios.
    return t;
}

// FORTIN's animals: the harbour's sea creatures on the quay and by the basin. Further animals
// join this list.
static std::string TextoAnimalesFortinDemo() {
    // The sight settings shared by the three animals below, written once so that they stay alike.
    // The distances are half those of the soldiers (150 and 300 against 300 and 600) and the
    // angles wider, 60 to 120 against 30 to 60. The text ends in a line end, so whatever follows
    // it starts a new line.
    const std::string vigilador = "      .VIGILADOR [ .LONG_CORTA 150 .LONG_NORMAL 300 .LONG_LARGA 301 .AMPL_CORTA 60 "
                                  ".AMPL_NORMAL 90 .AMPL_LARGA 120 .MAX_ANG_BARRIDO 45 ]\n";
    // Three whole records without list brackets, to be put into the entity list by
    // TextoMisionFortinDemo. The penguin and the walrus have an empty `.GESTOR_MOVIMIENTO` and
    // stay where they are put until something comes near, while the crocodile's contains a patrol
    // from TextoRecPatrullaCocodriloDemo. Its start (40, 215) is given here and its round there,
    // so moving it concerns both. The blocks `.VIGILADOR` and `.MUERTE` stand inside each
    // behaviour's brackets; a new animal has to close them in the same way.
    return "  # A penguin standing on the quay: it flees what comes near, squawking.\n"
           "  [ .TOKEN PINGUINO1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 60 180 0 ) ] .ANGULO 0 "
           ".BANDO NEUTRAL .VIDA 20\n"
           "    .VISTA ( VistaTriangular [ .AMPLITUD 120 ] ) .OIDO Oido\n"
           "    .MOTOR ( MotorPeaton [ ] ) .VOLCOLISION ( Cilindro [ .RADIO 6 .ALTURA 20 ] ) .TIPOCOLISION PEATON\n"
           "    .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporPinguino [ .GESTOR_MOVIMIENTO [ ]\n" +
           vigilador +
           "      .MUERTE [ ] ] )\n"
           "    .ANIMADOR ( AnimadorAnimal [ .ANIM PINGUINO.ANI .VOL ( Cilindro [ .RADIO 6 .ALTURA 20 ] ) ] ) ]\n"
           "  # A walrus resting on the quay: it chases and bites what comes within its reach.\n"
           "  [ .TOKEN MORSA1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 240 200 0 ) ] .ANGULO 180 "
           ".BANDO NEUTRAL .VIDA 150\n"
           "    .VISTA ( VistaTriangular [ .AMPLITUD 90 ] ) .OIDO Oido\n"
           "    .MOTOR ( MotorPeaton [ ] ) .VOLCOLISION ( Cilindro [ .RADIO 14 .ALTURA 25 ] ) .TIPOCOLISION PEATON\n"
           "    .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporMorsa [ .GESTOR_MOVIMIENTO [ ]\n" +
           vigilador +
           "      .MUERTE [ ] ] )\n"
           "    .ANIMADOR ( AnimadorAnimal [ .ANIM MORSA.ANI .VOL ( Cilindro [ .RADIO 14 .ALTURA 25 ] ) ] ) ]\n"
           "  # A crocodile swimming its round along the basin's north side, by the quay.\n"
           "  [ .TOKEN COCODRILO1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 40 215 0 ) ] .ANGULO 0 "
           ".BANDO NEUTRAL .VIDA 200\n"
           "    .VISTA ( VistaTriangular [ .AMPLITUD 90 ] ) .OIDO Oido\n"
           "    .MOTOR ( MotorPeaton [ ] ) .VOLCOLISION ( Cilindro [ .RADIO 14 .ALTURA 20 ] ) .TIPOCOLISION PEATON\n"
           "    .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporCocodrilo [ .GESTOR_MOVIMIENTO [ .PATRULLAJE [ .RECPATRULLA " +
           TextoRecPatrullaCocodriloDemo() + " ] ]\n" + vigilador +
           "      ] )\n"
           "    .ANIMADOR ( AnimadorAnimal [ .ANIM COCODRILO.ANI .VOL ( Cilindro [ .RADIO 14 .ALTURA 20 ] ) ] ) ]\n";
}

// FORTIN's parrot, dying man and lorry. The parrot flies its round over the quay and, perching by
// the quay's west end, raises LORO: the dying man shows up and the ghost co-pilot riding in the
// lorry wakes.
static std::string TextoPersonasFortinDemo() {
    // Holds the parrot and the dying man; the lorry comes from TextoCamionFortinDemo. The man
    // appears on LORO through `.EVENTOAPARECER`, and the co-pilot reacts to the same event, so its
    // name has to be the same in both functions. The parrot starts at height 80, and its two
    // routes VUELO_PAJARO and HUIDA_PAJARO are not defined here: TextoMisionFortinDemo puts the
    // text of TextoRutasPajaroFortinDemo into the mission's routes for it.
    return "  # A green parrot flying its round over the quay; scared off, it takes its second route.\n"
           "  [ .TOKEN PAJARO1 .LISTAS ( VISI EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 100 100 80 ) ] .ANGULO 0 "
           ".BANDO NEUTRAL .VIDA 5\n"
           "    .OIDO Oido .VOLCOLISION ( Cilindro [ .RADIO 4 .ALTURA 6 ] ) .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporPajaro [ .TIPO_PAJARO LORO_VERDE .RUTA VUELO_PAJARO .RUTA2 HUIDA_PAJARO\n"
           "      .FLI_NORMAL LORO .FLI_ASUSTADO LOAS .FLI_MURIENDO LOMU ] )\n"
           "    .ANIMADOR ( AnimadorAnimal [ .ANIM PAJARO.ANI .VOL ( Cilindro [ .RADIO 4 .ALTURA 6 ] ) ] ) ]\n"
           "  # A dying man lying on the quay's south-west corner, out of sight until LORO.\n"
           "  [ .TOKEN MORIBUNDO1 .LISTAS ( SELE VISI EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 30 30 0 ) ] .ANGULO 90 "
           ".BANDO NEUTRAL .VIDA 10\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 20 ] ) .ZONASELECCION ( )\n"
           "    .COMPORTAMIENTO ( ComporMoribundo [ .EVENTOAPARECER LORO .EVENTO MURI ] )\n"
           "    .ANIMADOR ( AnimadorAnimal [ .ANIM MORIBUNDO.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 20 ] ) ] ) ]\n";
}

// The lorry beside the quay's patrol walk: the demo's lorry with a ghost co-pilot riding in it,
// who wakes on LORO.
static std::string TextoCamionFortinDemo() {
    // Copies the record of CAMION1 out of the common list and changes the copy, so the fort's
    // lorry follows every change made to the harbour's: speeds, seats and sounds need no second
    // version. The price is that three pieces of that record's text are search keys here.
    const std::string bichos = TextoBichosDemo();
    // The two leading spaces and the blank after the token belong to the key. The blank keeps a
    // token that merely begins with CAMION1, such as CAMION10, from being taken for it.
    const std::string inicio = "  [ .TOKEN CAMION1 ";
    // The last line of the lorry's record, with its indentation and line end. The jeep's record
    // has a similar line, but there `.DESAPARECE_AL_MORIR 0` is followed by another key, so this
    // text does not fit it.
    const std::string fin = "      .DESAPARECE_AL_MORIR 0 ] ) ]\n";
    const size_t a = bichos.find(inicio);
    // Searches from the record's start onward, so that an earlier record with the same last line
    // could not be taken as the end. If the start was not found, b takes over that result, and the
    // single test below covers both cases.
    const size_t b = a == std::string::npos ? a : bichos.find(fin, a);
    // Without a recognisable record the mission gets no second lorry and no co-pilot, and the rest
    // of it is built as usual. The empty text is harmless to the caller, which just adds it to the
    // entities before it.
    if (b == std::string::npos) return "";
    // b is where the last line begins, so its length is added to take the whole line into the
    // copy. The copy thus starts with the two spaces before the bracket and ends with "]\n".
    std::string camion = bichos.substr(a, b + fin.size() - a);
    // Gives the copy a token of its own, since CAMION1 itself stays in the mission's list. The
    // piece replaced is the very start of the copy, which is why no search is needed.
    camion.replace(0, inicio.size(), "  [ .TOKEN CAMION2 ");
    // The closing bracket of the position is part of the key because the replacement has to add
    // something behind it.
    const std::string pos = ".XYZ ( 300 400 0 ) ]";
    const size_t p = camion.find(pos);
    // Moves the lorry from (300, 400) to (100, 120) and states a heading, which the harbour's
    // record does not have. If the lorry were moved in TextoBichosDemo without changing this key,
    // the copy would stay at the new harbour position, on top of CAMION1, instead of going to the
    // quay.
    if (p != std::string::npos) camion.replace(p, pos.size(), ".XYZ ( 100 120 0 ) ] .ANGULO 0");
    // The copy ends in "]\n", so two characters before its end is just inside the record's last
    // bracket: the contents become a further key of the lorry. The co-pilot has no `.POS`, because
    // he rides in it. `.PUEDE_CONDUCIR ( CAMION )` agrees with the type of the lorry's cab, and
    // `.EMPIEZA_FANTASMA 1` together with `.EVENTO_REACCION LORO` makes him wait unseen for the
    // event.
    camion.insert(
        camion.size() - 2,
        "\n    # The co-pilot riding in it, a ghost until LORO.\n"
        "    .BICHOS ( [ .TOKEN COPILOTO1 .LISTAS ( VISI CHOC EJEC ) .BANDO ALEMAN .VIDA 40\n"
        "      .VISTA ( VistaTriangular [ .AMPLITUD 60 ] ) .OIDO Oido .USAHAB [ ]\n"
        "      .MOTOR ( MotorPeaton [ ] ) .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
        "      .TIPOCOLISION PEATON .ZONASELECCION ( ) .CONTENEDOR 1 .TIPOTRAZA ALEMAN .PUEDE_CONDUCIR ( CAMION )\n"
        "      .COMPORTAMIENTO ( ComporCopilotoAleman [ .EMPIEZA_FANTASMA 1 .EVENTO_REACCION LORO\n"
        "        .ANIMACION \"alemet.ani\" .DISPARADOR [ ] .GESTOR_MOVIMIENTO [ ] ] )\n"
        "      .ANIMADOR ( AnimadorHumano [ .ANIM ALEMET.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) ] ) "
        "] )");
    // The finished record is indented and ended like its model, so it can be put among the other
    // entities without any separator.
    return camion;
}

// Derives the fort's mission from the common one in the same way as TextoMisionPuenteDemo, with
// fewer edits: the view, the entities and the parrot's routes. The sectors, the script groups and
// the places to flee to remain the harbour's.
std::string TextoMisionFortinDemo() {
    // As with the bridge, the base has to be the common mission: the entity list is searched for
    // below in the form TextoBichosDemo gives it, which TextoMisionDemo no longer contains. Moving
    // the view first is harmless because the viewers lie outside the list.
    std::string t = ConVistaMuelleOesteDemo(TextoMisionComunDemo());
    // The animals close the entity list.
    const std::string bichos = TextoBichosDemo();
    // One position serves for two insertions. That works because both take place behind it, so the
    // beginning of the list does not move between them.
    const size_t i = t.find(bichos);
    // The parrot, the dying man and the lorry come last; the parrot's routes join the mission's.
    if (i != std::string::npos) t.insert(i + bichos.size() - 2, TextoPersonasFortinDemo() + TextoCamionFortinDemo());
    // Uses the same place as the insertion before it, and so pushes that text back: the animals
    // end up in front of the parrot, the dying man and the lorry, although they are added later in
    // the code. Swapping the two statements would swap the order in the mission file.
    if (i != std::string::npos) t.insert(i + bichos.size() - 2, TextoAnimalesFortinDemo());
    // The parrot's rounds open the mission's routes. (The fish swim in the fort's pond, FORTIN.)
    const std::string rutas = ".BANCORUTAS [ .RUTAS (";
    // The key joins the word the common mission writes, `.BANCORUTAS`, to the start of the text
    // that TextoBancoRutasDemo returns, "[ .RUTAS (". A change of spacing on either side would
    // make it fail and leave the parrot without its routes.
    const size_t j = t.find(rutas);
    // Puts the routes in as the first ones, right behind the opening bracket, and keeps all the
    // harbour's routes after them. This differs from the bridge's mission, which replaces the
    // block as a whole. The line end and the indentation come first so that the new text starts on
    // its own line.
    if (j != std::string::npos) t.insert(j + rutas.size(), "\n    " + TextoRutasPajaroFortinDemo());
    // If one of the pieces was not found, the text still comes back as a complete mission, lacking
    // just that addition.
    return t;
}

// The text all the demo's missions start from: TextoMisionDemo, TextoMisionPuenteDemo and
// TextoMisionFortinDemo each edit a copy of it. A change here reaches all three. The entities,
// routes, score limits, mission rules, patrol, briefing and collector's section are made by other
// functions and joined in at their places, and the first two of these have to be put in unchanged,
// since the variants search for them whole.
std::string TextoMisionComunDemo() {
    // Keep the spelling of the pieces that are searched for: the sectors' line, the two viewers,
    // the position ORILLA_HUIDA, the list of places to flee to, PEATON_PATIO's program, the start
    // of the routes and COMANDO's panel. Some places are also given twice: INVASOR1 starts at (30,
    // 530), the place of the node CORRAL_NORTE that his script sets out from, and PASEO_INICIO is
    // COMANDO's start. Comments after # inside the text go into the file and must not swallow the
    // key behind them.
    return "# The demo mission: its world with the entities in it, the viewers and the game screen's files.\n"
           "[\n  .BAS \"PUERTO.BAS\"\n"
           "  .MUNDO [\n"
           "    .ESCENARIOS ( [ .NOMBRE PUERTO1 .TIPO \"2D\" .FICHERO \"PUERTO1.ESC\" .AGUA \"PUERTO1.H2O\"\n"
           "      .CARGADINAMICA \"PUERTO1.FCD\" .SECTORES \"PUERTO00.SEC\"\n"
           "      # The block description (MURO1 and the overlay), and the scenario's switches as they stand.\n"
           "      .SUPERBITMAPS \"PUERTO1.DES\"\n"
           "      # It rains on the harbour from the first tick.\n"
           "      .NOCTURNO 0 .VIRADO_SEPIA 0 .COLORIZE 0 .FRIO 0 .NEVANDO 0 .LLOVIENDO 1 .PRIMER_TICK_LLUVIA 0\n"
           "      .METEOROLOGIA_EN_BRIEFING 0 .DEFORMABLE_AGUA 0 .APLICAR_CURVA_AMBIENTE_AGUA 1\n"
           "      .SEPUEDEMIRARCONPRISMATICOS 0 .PAREDESSOLIDAS_FINALMUNDO 0 .PAREDESSOLIDAS_GOLPEABLES 0\n"
           "      .ZOOM_BASE 1 .ALTURA_VISION_DUMMYS_0 5000 .ALTURA_VISION_DUMMYS_1 6000 .ALTURA_VISION_DUMMYS_2 7000\n"
           "      .ALTURA_VISION_DUMMYS_3 8000 .CAMARADEFECTO 1 .SONIDOPASOSAMPLIO 0 .INCLINACION 40\n"
           "      .ANGULOSOMBRA 160 .ELONGSOMBRA 0.5\n"
           "      # No lit sprite shadows, outside or inside an alternative shadow zone.\n"
           "      .LUCES_SOMBRA ( 0 0 0 ) .LUCES_SOMBRA_ALTERNATIVA ( 0 0 0 )\n"
           "      # The view cones drawn on the quay (added over the floor): enemies warm, allies cold.\n"
           "      .COLORVISTAALEMANCERCA ( 120 48 0 ) .COLORVISTAALEMANLEJOS ( 64 24 0 ) .COLORVISTAALEMANRANGOFOCO ( "
           "160 0 0 )\n"
           "      .COLORVISTAALIADOCERCA ( 0 48 120 ) .COLORVISTAALIADOLEJOS ( 0 24 64 ) .COLORVISTAALIADORANGOFOCO ( "
           "0 0 160 )\n"
           "      .ESCENARIO_PADRE_VISUALIZABLE \"\" .DESTINOBUCEO \"\" .DESTINOSALIDABUCEO \"\" .MUSICA \"\" ] )\n"
           "    .PARAMETRICA_CHUSMA \"CHUSMA.DAT\"\n"
           "    # The office's sector door can carry current; a switch turns it on.\n"
           "    .MODIF_DAT_POST_INIT [ .PUERTAS ( [ .TOKEN PS_OFICINA .FLAGS ( ELECTRIFICABLE ) ] )\n"
           "      .VALLAS_ELECTRIFICADAS ( VALLA_ELECTRICA ) ]\n"
           "    .ENCOMBATE 0 .INFILTRACION 1 .PINTAR_ALIAS_PIES_BICHOS_EN_ORILLA 1\n"
           "    # Daylight, and grey footprints.\n"
           "    .DATOS_LUZAMBIENTE [ .NOCTURNA 0 ]\n"
           "    .HUELLAS [ .TONO_HUELLAS TONO_GRIS ]\n"
           "    # The basin's water lapping, heard on the quay while the main viewer shows it: a loop at the\n"
           "    # centre of the first view.\n"
           "    .SONIDOSAMBIENTE ( [ .ESC PUERTO1 .XYZ ( ( 0 240 0 ) ) .FLISONIDO RIOS .CONTINUO 1 .OMNIPRESENTE 0\n"
           "      .VOL 0.5 .RETARDOS ( ) ] )\n"
           "    # The loading bay at the foot of the ramp, and the whole warehouse as the hideout.\n"
           "    .ZONASFLOTANTES (\n"
           "      [ .NOMBRE CARGA .ESCENARIO PUERTO2\n"
           "        .LISTA_POLYS ( ( ( 250 0 ) ( 350 0 ) ( 350 120 ) ( 250 120 ) ) ) ]\n"
           "      [ .NOMBRE ESCONDRIJO .ESCENARIO PUERTO2 .TODO_EL_ESCENARIO 1 ] )\n"
           "    # The lorries' track on the quay: a straight run east, then a bend north into a yard\n"
           "    # where they may turn.\n"
           "    .RAILES_NUEVOS ( [ .ESCENARIO PUERTO1\n"
           "      .NODOS ( [ .ID 1 .POS ( 300 150 0 ) ] [ .ID 2 .POS ( 600 150 0 ) ] [ .ID 3 .POS ( 800 300 0 ) ] )\n"
           "      .ARISTAS ( [ .TIPO NORMAL .ID 1 .NODO0 1 .NODO1 2 .R1 ( 300 0 ) .R4 ( 300 0 ) ]\n"
           "        [ .TIPO NORMAL .ID 2 .MANIOBRAS 1 .NODO0 2 .NODO1 3 .R1 ( 300 0 ) .R4 ( 0 300 ) ] ) ] )\n"
           "    # The lighthouse lamp turning on the platform's north-west corner, a shower by the warehouse,\n"
           "    # and a crane turning over the ramp.\n"
           "    .CHUMINADAS ( ( ANIM_2D [ .ESC PUERTO1 .XYZ ( 262 190 140 ) .ANG 90 .AN2 \"FARO.MSB\" .RADIO 10 "
           ".ALTURA 40\n"
           "      .FRAME_INICIAL 0 ] )\n"
           "      ( DUCHA [ .ESC PUERTO1 .POS ( 180 220 0 ) ] )\n"
           "      ( ANIM_SIMPLE [ .ABI GRUA.ABI .SECUENCIA GIRA .ESC 1 .XYZ ( 300 60 15 ) .RADIO 10\n"
           "      .ALTURA 100 .ANG 0 .FRAMEINICIAL 0 .SOMBRA \"\" ] ) )\n"
           "    # A street lamp on the far bank across the bridge, on a base polygon of its own (which stops\n"
           "    # walkers): a vehicle\n"
           "    # that drives into it knocks it down.\n"
           "    .FAROLAS ( [ .POSMUNDO [ .ESC PUERTO1 .XYZ ( 180 440 0 ) ] .ALTURA 120 .RADIO 4 .ABI FAROLA1.ABI\n"
           "      .INIT_ANG 0 .OFFSET_ANG 90 ]\n"
           "      # The yard's lamp on its own base, in the jeep's way.\n"
           "      [ .POSMUNDO [ .ESC PUERTO1 .XYZ ( 650 650 0 ) ] .ALTURA 120 .RADIO 4 .ABI FAROLA1.ABI .INIT_ANG 0\n"
           "        .OFFSET_ANG 90 ] )\n"
           "    .BICHOS " +
           TextoBichosDemo() + "    .INTENDENCIA [ .BANCORUTAS " + TextoBancoRutasDemo() +
           "\n      .ZONAS ( [ .NOMBRE MUELLE .LISTA_MAPZON ( [ .ESC PUERTO1 .ZON MUELLE ] ) ]\n"
           "        [ .NOMBRE SALIDA .LISTA_MAPZON ( [ .ESC PUERTO1 .ZON SALIDA_ORILLA ] ) ] )\n"
           "      .SCORE (" +
           TextoScoreDemo() + " )\n" + TextoIntendenciaDemo() +
           "    ]\n"
           "    # A named alarm that scripts may ask about; a patrol of a sergeant and two rows of two in the\n"
           "    # barracks yard, walking its round there. It starts facing west.\n"
           "    .ENTES ( ( Ente [ .TOKEN ALARMA_PUERTO .TIPO 1 ] )\n"
           "      ( EntePatrulla [ .TOKEN PAT1 .TIPO 0 .EMPIEZA \"PATRULLANDO\" .NSOLDADOSCOLUMNA 2 .NCOLUMNAS 2\n"
           "        .ESC PUERTO3 .XYZ ( 500 75 0 ) .ANGULO 180 .ANIMSARGENTO \"ALECABO.ANI\" .ANIMSOLDADO "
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
           "      [ .NOMBRE PASEO_FIN .POS [ .ESC PUERTO1 .XYZ ( 1400 50 -40 ) ] ]\n"
           "      # The far bank's west end, in the way out, where a frightened civilian runs.\n"
           "      [ .NOMBRE ORILLA_HUIDA .POS [ .ESC PUERTO1 .XYZ ( 40 440 0 ) ] ] )\n"
           "    # The yard's guard group: its program sends SOLDADO2 on his round (west along the yard's north\n"
           "    # side, then facing west), waits 200 ticks and raises GRDA; an explosion (EXPL) ends the round.\n"
           "    .GRUPOS_SCRIPT [ .VARIABLES ( ) .VAR_EVENTOS ( ) .LISTA_GRUPOS ( [ .NOMBRE GUARDIA\n"
           "      .FLAGS_CONFIGURABLES_EP ( ) .VARIABLES ( ) .GRUPO_ASESINO \"\" .MIEMBROS ( SOLDADO2 )\n"
           "      .FLAGS_ESTADO_PUBLICO ( TODOS_MIEMBROS_MUERTOS )\n"
           "      .SCRIPTS ( [ .NOMBRE RONDA .SIMPLE 1\n"
           "        .ORDENES ( ! IRAPOS ( 110 340 0 PUERTO3 ) ! SET_ANGULO 180 ! ESPERAR_INFINITO ) ] )\n"
           "      .SCRIPT_DE_GRUPO [ .CONTADOR_DISPAROS_MATA 0\n"
           "        .ORDENES ( ! LANZAR_SCRIPT RONDA ! ON_GOTO ALERTA ( EVENTO EXPL ) ! ESPERAR_TIEMPO 200\n"
           "          ! LANZAR_EVENTO GRDA ! ESPERAR_INFINITO ! : ALERTA ! FINALIZAR_SCRIPT ( CUALQUIERA CANT 1 ) ! "
           "FIN ) ] ]\n"
           "      # The sentry's group: ESCOLTA1 marches to the block's north face, smokes, looks through his\n"
           "      # binoculars and waits, over and over.\n"
           "      [ .NOMBRE GUARDIA_PATIO .FLAGS_CONFIGURABLES_EP ( ) .VARIABLES ( ) .GRUPO_ASESINO \"\"\n"
           "        .MIEMBROS ( ESCOLTA1 ) .FLAGS_ESTADO_PUBLICO ( TODOS_MIEMBROS_MUERTOS )\n"
           "        .SCRIPTS ( [ .NOMBRE CASETA .SIMPLE 1\n"
           "          .ORDENES ( ! : INICIO ! PON_VARIACION_ANDAR \"VARIACION_ANDAR_MARCIAL\" ! IRAPOS ( 300 275 0 "
           "PUERTO3 )\n"
           "            ! PON_ANIM_COSTUMBRISTA 40 FUMAR_MITAD 2 3 * 1 1 FUMAR_PRINCIPIO FUMAR_FINAL\n"
           "            ! PONTE_EN_MODO_ESPECIAL MODO_VIGIA 200 ! ESPERAR_TIEMPO 100 ! GOTO INICIO ) ] )\n"
           "        .SCRIPT_DE_GRUPO [ .CONTADOR_DISPAROS_MATA 0 .ORDENES ( ! LANZAR_SCRIPT CASETA ! ESPERAR_INFINITO "
           ") ] ]\n"
           "      # The pen's invader: shown and sent over the pen's invasion network from its north node.\n"
           "      [ .NOMBRE INVASION_CORRAL .FLAGS_CONFIGURABLES_EP ( ) .VARIABLES ( ) .GRUPO_ASESINO \"\"\n"
           "        .MIEMBROS ( INVASOR1 ) .FLAGS_ESTADO_PUBLICO ( TODOS_MIEMBROS_MUERTOS )\n"
           "        .SCRIPTS ( [ .NOMBRE INVADIR .SIMPLE 1\n"
           "          .ORDENES ( ! NOSEAS_FANTASMA ! SEGUIR_MAPA_INVASION MAPA CORRAL_NORTE ) ] )\n"
           "        .SCRIPT_DE_GRUPO [ .CONTADOR_DISPAROS_MATA 0 .ORDENES ( ! LANZAR_SCRIPT INVADIR\n"
           "          ( CUALQUIERA CANT 1 ) [ .USAR_CRISELBI_SCRIPT_SINO 0 .EJECUTAR_SCRIPT_A_TODA_COSTA 1 ]\n"
           "          ! ESPERAR_INFINITO ) ] ]\n"
           "      # The yard's harbour worker waits where he stands.\n"
           "      [ .NOMBRE PEATON_PATIO .FLAGS_CONFIGURABLES_EP ( ) .VARIABLES ( ) .GRUPO_ASESINO \"\"\n"
           "        .MIEMBROS ( PEATON1 ) .FLAGS_ESTADO_PUBLICO ( TODOS_MIEMBROS_MUERTOS )\n"
           "        .SCRIPTS ( [ .NOMBRE ESPERA .SIMPLE 1 .ORDENES ( ! ESPERAR_INFINITO ) ] )\n"
           "        .SCRIPT_DE_GRUPO [ .CONTADOR_DISPAROS_MATA 0 .ORDENES ( ! LANZAR_SCRIPT ESPERA ! ESPERAR_INFINITO "
           ") ] ] ) "
           "]\n"
           "    # The stairs at the walk's end take walkers down to the lower quay; the platform's passage and\n"
           "    # the yard's east gate lead walkers between the platform and the barracks yard; the passage's\n"
           "    # foot lies clear of the gate, so that a walker pushed aside there is not carried back up.\n"
           "    .AUTOTRANSFERS ( [ .ESC PUERTO1 .POS ( 1150 50 0 ) .ESCDEST PUERTO1 .POSDEST ( 1350 50 -40 ) .ANGDEST "
           "0\n"
           "      .ANGORIG 0 .AUTOTRANSFER_PEATONES 1 .AUTOTRANSFER_VEHICULOS 0 ]\n"
           "      [ .ESC PUERTO1 .POS ( 406 170 140 ) .ESCDEST PUERTO3 .POSDEST ( 575 75 0 ) .ANGDEST 180\n"
           "        .ANGORIG 0 .AUTOTRANSFER_PEATONES 1 .AUTOTRANSFER_VEHICULOS 0 ]\n"
           "      [ .ESC PUERTO3 .POS ( 607 75 0 ) .ESCDEST PUERTO1 .POSDEST ( 385 170 140 ) .ANGDEST 180\n"
           "        .ANGORIG 0 .AUTOTRANSFER_PEATONES 1 .AUTOTRANSFER_VEHICULOS 0 ] )\n"
           "    # The warehouse footprint's south wall on the quay: a medium blast there starts the script\n"
           "    # BRCH, which fires the destructions BRCH, switches the scene's block MURO1 on (the\n"
           "    # breach), sets off a second explosion and holds the camera on the wall while it shakes.\n"
           "    .DETECTORES_EXPLOSION ( [ .TOKEN MURO_ALMACEN .POSMUNDO [ .ESC PUERTO1 .XYZ ( 750 95 0 ) ]\n"
           "      .VOLCOLISION ( Cilindro [ .RADIO 30 .ALTURA 40 ] ) .INTENSIDAD_DETECCION EXPLOSION_MEDIANA\n"
           "      .FLI_SCRIPT_EVENTOS BRCH ] )\n"
           "    .DESTROZOS_GRAFICOS ( [ .FLI BRCH .ESCENARIO PUERTO1 .LISTA_BLOQUES_ACTIVABLES ( BRECHA )\n"
           "      .LISTA_BLOQUES_DESACTIVABLES ( MURO_ALMACEN ) ] )\n"
           "    # No scenario is destroyed and no floor zone falls: the quay stays walkable.\n"
           "    .DESTROZOS_LOGICOS ( [ .FLI BRCH .LISTA_ESCENARIOS ( ) .ZONA_SECTORES \"\"\n"
           "      .ESCENARIO_ZONA_SECTORES \"\" ] )\n"
           "    # The same wall breaks where a blast reaches it.\n"
           "    .LINEAS_PAREDES_ROMPIBLES ( [ .POS_INI ( 700 100 0 ) .POS_END ( 800 100 0 ) .ESCENARIO PUERTO1\n"
           "      .ASPECTO ParedRota_LN .ALTURA 60 ] )\n"
           "    .SCRIPTS_EVENTOS_DESTRUCCION ( [ .FLI BRCH .LISTA_EVENTOS (\n"
           "      [ .TIPO DESTRUCCION_LOGICA .FLI BRCH ] [ .TIPO DESTRUCCION_GRAFICA .FLI BRCH ]\n"
           "      [ .TIPO SUSTITUCION_YUV .ESCENARIO PUERTO1 .ID 1 ]\n"
           "      [ .TIPO DESTRUCCION_MAPA .ESCENARIO PUERTO1 .NOMBRE MURO1 .ACTIVAR 1 ]\n"
           "      [ .TIPO FIJAR_CAMARA .ESCENARIO PUERTO1 .DURACION 50 .TEMBLEQUE 1 .ZOOM_FIJAR_CAMARA 1\n"
           "        .INDICE_CAMARA_FIJADA 0 .POS_FIJAR_CAMARA ( 750 100 0 ) ]\n"
           "      [ .TIPO CREA_EXPLOSION .TICK 10 .POSICION ( 760 90 0 ) .ESCENARIO PUERTO1 .CON_SONIDO 1 ]\n"
           "      [ .TIPO LANZA_EVENTO_INTENDENCIA .TICK 20 .FLI BRCH ] ) ] )\n"
           "    # An outflow at the foot of the quay wall spouts into the basin toward the far bank: a\n"
           "    # shower of water and a thin steam above it.\n"
           "    .PARTICULAS ( [ .ESC PUERTO1 .POSVOL ( 300 200 -45 ) .ANGVOL 90 .MANGUERAS (\n"
           "      [ .POS ( 300 200 -40 ) .TIPO CHAPOTEO_DUCHA .VEL 2 ]\n"
           "      [ .POS ( 300 200 -35 ) .TIPO HUMILLO .ANGREL 30 .VEL 0.5 ] ) ] )\n"
           "    # The store's back (south) wall can be knocked on.\n"
           "    .PAREDES_GOLPEABLES ( [ .NOMBRE PARED_ALMACEN .ESCENARIO PUERTO2 .BASEIZ ( 0 0 0 )\n"
           "      .BASEDER ( 150 0 0 ) .ALTURA 80 ] )\n"
           "    .GESTOR_CARCELES [ .CARCELES ( [ .NOMBRE CALABOZO .POSICION_PATRULLA GUARDIA_CALABOZO\n"
           "      .POSICIONES_CARCEL ( CELDA1 CELDA2 ) ] ) ]\n"
           "    # Where fleeing harbour workers run to, the first that takes them.\n"
           "    .GESTOR_PUNTOS_HUIDA_DENTRO_DEL_MAPA [ .POSICIONES ( POS_MUELLE pos_ventana_puerto ORILLA_HUIDA ) ]\n"
           "    # Where harbour workers walk to blend in: the quay's west end, the walk's start and the stair\n"
           "    # head; each use turns the list by one.\n"
           "    .PUNTOS_HUIDA_DISIMULO ( [ .XYZ ( 150 300 0 ) .ESC PUERTO1 ] [ .XYZ ( 650 150 0 ) .ESC PUERTO1 ]\n"
           "      [ .XYZ ( 1120 50 0 ) .ESC PUERTO1 ] )\n"
           "    # An enemy soldier that finds itself on the quay leaves it by the walk's start and the stair head.\n"
           "    .ZONAS_PERDIDAS_ALEMANES ( [ .ZONA MUELLE .ESC PUERTO1 .PUNTOS ( ( 650 150 0 ) ( 1120 50 0 ) ) ] )\n"
           "    # The guards' round along the quay: west end, the walk's start and its middle. The first\n"
           "    # leg is walked eastward only back; the second passes the kneeling place on the quay.\n"
           "    .MAPA_INVASION [ .NODOS ( [ .TOKEN MUELLE_OESTE .ESC PUERTO1 .ID 1 .POS ( 150 300 0 ) ]\n"
           "      [ .TOKEN MUELLE_CENTRO .ESC PUERTO1 .ID 2 .POS ( 650 150 0 ) ]\n"
           "      [ .TOKEN MUELLE_ESTE .ESC PUERTO1 .ID 3 .POS ( 1120 50 0 ) ]\n"
           "      [ .TOKEN CORRAL_NORTE .ESC PUERTO3 .ID 4 .POS ( 30 530 0 ) ]\n"
           "      [ .TOKEN CORRAL_SUR_OESTE .ESC PUERTO3 .ID 5 .POS ( 30 440 0 ) ]\n"
           "      [ .TOKEN CORRAL_SUR_ESTE .ESC PUERTO3 .ID 6 .POS ( 100 440 0 ) ] )\n"
           "      .ARISTAS ( [ .TOKEN OESTE_CENTRO .ID 1 .NODO_A 1 .NODO_B 2 .IDA 0 .VUELTA 1 ]\n"
           "        [ .TOKEN CENTRO_ESTE .ID 2 .NODO_A 2 .NODO_B 3 .POSICIONES ( POS_MUELLE ) ]\n"
           "        # The invader's pen beyond the yard: across the wire, then east along its south part.\n"
           "        [ .TOKEN CORRAL_ALAMBRADA .ID 3 .NODO_A 4 .NODO_B 5 .ALAMBRADA_IDA ALAMBRADA_CORRAL ]\n"
           "        [ .TOKEN CORRAL_SUR .ID 4 .NODO_A 5 .NODO_B 6 ] ) ]\n"
           "  ]\n"
           "  # The first view looks at the quay's east part: COMANDO's start and the ground round it, the\n"
           "  # soldier's round as far as its east leg.\n"
           "  .VISORES [ .ESC \"PUERTO1\" .XYZ ( 420 0 0 ) .CAMARA 0 ]\n"
           "  .VISOR_POR_DEFECTO [ .ESC \"PUERTO1\" .XYZ ( 420 0 0 ) ]\n"
           "  .FICHEROS [ .STR \"PUERTO.STR\" ]\n"
           "  .MANUAL_LIBRETA \"LIBRETA.TXT\"\n"
           "  # The mini map: its pictures' library and name, the map's place in it and the pixels of the\n"
           "  # world origin and of the world point (1600, 0).\n"
           "  .LIBRETA [ .BMP \"LIBRETA\" .OFFSETXMAPA 8 .OFFSETYMAPA 8 .P0 [ .LIBRETA ( 8 48 ) ]\n"
           "    .P1 [ .LIBRETA ( 88 48 ) .MUNDO_X 1600 ] ]\n"
           "  .TUTORIAL \"\"\n"
           "  .INVULNERABLE_INVISIBLE 0\n"
           "  " +
           SeccionBriefingPuertoDemo() +
           "\n"
           "  .MUSICA [ .MUSICA_POR_DEFECTO DEFECTO ]\n"
           "  " +
           SeccionColeccionarioDemo() +
           "\n"
           "  # The squad member's panel; a minute and a half counted down from the end of the first\n"
           "  # briefing until the way out is reached.\n"
           "  .INTERFAZ [ .SUBINTERFACES ( ( MOCHILA [ .TOKEN COMANDO\n"
           "    .ITEMS_BASICOS ( IT_AGACHARSE_S IT_LEVANTARSE_NORMAL_S )\n"
           "    .ITEMS ( IT_PISTOLA_S IT_CUCHILLO_S IT_LATA_COMIDA_S ) ] ) )\n"
           "    # The group page: posture buttons for several characters at once.\n"
           "    .MULTIPLE [ .ITEMS_BASICOS ( IT_AGACHARSE_M IT_LEVANTARSE_M IT_AGACHARSE_LEVANTARSE_M ) ]\n"
           "    .SUPRAINTERFAZ [ .ELEMENTOS ( [ .ELEM CONTADOR .EVENTO_INICIALIZA BRFN .EVENTO_FINALIZA SALE\n"
           "      .EVENTO_LANZA \"\" .CONDICION_DESBLOQUEO \"\" .TIEMPO_NIVEL_FACIL 0 .TIEMPO_NIVEL_NORMAL 0\n"
           "      .TIEMPO_NIVEL_DIFICIL 0 .TIEMPO 90 ] ) ] ]\n"
           "]\n";
}

// Holds the warehouse PUERTO2 and the yard PUERTO3 with their fixed parts; the quay PUERTO1 is
// described in the mission. References run both ways. The telephones and the facade's window and
// door named here are entities of TextoBichosDemo, while the mission names PS_OFICINA,
// VALLA_ELECTRICA and ALAMBRADA_CORRAL from this text. All the mission variants keep the same
// `.BAS` line, so a token changed here concerns each of them.
std::string TextoBaseDemo() {
    // Doors between scenarios come in pairs with matching places. PU_ALMACEN at (75, 5) leads to
    // (680, 200) on the quay, next to PU_MUELLE at (698, 200), and that door leads back to (75,
    // 25) in the store. Moving a door means moving the other's arrival point. Some records give
    // the scenario by number: 1 beside positions in PUERTO2 and 2 beside those in PUERTO3. The
    // levers name what they work, so SW_PORTON needs PC_PORTON and SW_GARAJE needs PG_GARAJE.
    return "# The demo mission's base file: the quay beside the harbour.\n"
           "[\n  .MUNDO [\n"
           "    .ESCENARIOS ( [ .NOMBRE PUERTO2 .TIPO \"3D\" .SECTORES \"PUERTO01.SEC\"\n"
           "      .NO_MIRAR_CON_CAMARA_SUBJETIVA 0 .LIMITE3D \"\" ]\n"
           "      # The barracks yard.\n"
           "      [ .NOMBRE PUERTO3 .TIPO \"3D\" .SECTORES \"PUERTO02.SEC\" .NO_MIRAR_CON_CAMARA_SUBJETIVA 0\n"
           "        .LIMITE3D \"\"\n"
           "        # Where a soldier who comes to himself searches: the yard's four corners.\n"
           "        .PUNTOS_INTERESANTES ( [ .ESC PUERTO3 .XYZ ( 100 60 0 ) ] [ .ESC PUERTO3 .XYZ ( 500 60 0 ) ]\n"
           "          [ .ESC PUERTO3 .XYZ ( 500 330 0 ) ] [ .ESC PUERTO3 .XYZ ( 100 330 0 ) ] ) ] )\n"
           "    # The two telephones are told of each other once, when the mission loads.\n"
           "    .TRANSFERS_HERMANOS ( ( TELEFONO_MUELLE TELEFONO_CASETA ) )\n"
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
           "      # The bridge's rope rail along its east edge, drawn in the first view.\n"
           "      [ .TOKEN CABLE_MUELLE .ESC PUERTO1 .ELASTICIDAD 0 .ELECTRIFICABLE 0 .ELECTRIFICADO 0\n"
           "        .NODOS ( [ .POS ( 121 205 0 ) .ALTURA 20 ] [ .POS ( 121 290 0 ) .ALTURA 20 ] [ .POS ( 121 370 0 ) "
           ".ALTURA 20 ] )\n"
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
           "        .ANIMADOR ( Animador2d [ .VOL ( Cilindro [ .RADIO 25 .ALTURA 30 ] ) .ANI ALAMBRADA.AN2 ] )\n"
           "        .COMPORTAMIENTO ( ComporAlambrada [ .ESC 1 .POSA ( 205 215 0 ) .POSB ( 255 215 0 )\n"
           "          .POSESPERA ( POS_MUELLE POS_VENTANA_PUERTO ) ] ) ]\n"
           "      # The pen's barbed wire: cut at the north side, whose soldiers have nowhere to wait.\n"
           "      [ .TOKEN ALAMBRADA_CORRAL .POS [ .ESC PUERTO3 .XYZ ( 60 470 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "        .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 30 ] ) .ZONASELECCION ( )\n"
           "        .ANIMADOR ( Animador2d [ .VOL ( Cilindro [ .RADIO 25 .ALTURA 30 ] ) .ANI ALAMBRADA.AN2 ] )\n"
           "        .COMPORTAMIENTO ( ComporAlambrada [ .ESC 2 .POSA ( 30 495 0 ) .POSB ( 30 445 0 ) .POSESPERA ( ) ] "
           ") ]\n"
           "      # A fence across the yard north of the ramp, live from the mission's fence list.\n"
           "      [ .TOKEN VALLA_ELECTRICA .POS [ .ESC PUERTO2 .XYZ ( 310 145 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "        .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 90 ] ) .ZONASELECCION ( )\n"
           "        .COMPORTAMIENTO ( ComporVallaElectrificable [ .ESC 1 .POS_A ( 270 145 0 ) .POS_B ( 350 145 0 )\n"
           "          .ELECTRICA 0 .ELECTRIFICADA 0 .ANCHO 80 .ANIM VALLAELEC.AN2 ] ) ]\n"
           "      # A sliding gate across the ramp's east end, worked by a lever on the ramp; while it stands open\n"
           "      # the office's sector door is held shut, while closed the floor under it is barred.\n"
           "      [ .TOKEN PC_PORTON .POS [ .ESC PUERTO2 .XYZ ( 340 60 27 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "        .LISTAS ( EJEC ) .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 60 ] ) .ZONASELECCION ( )\n"
           "        .COMPORTAMIENTO ( ComporPuertaCorrediza [ .ESCENARIO PUERTO2 .PUNTO_A ( 345 10 28.5 )\n"
           "          .PUNTO_B ( 345 110 28.5 ) .DOBLE 1 .ENGANCHADAS 0 .DIST_REC 0 .VEL_REC 25 .ANIM_A PORTON.AN2\n"
           "          .ANIM_B PORTON.AN2 .ALTURA 60 .GROSOR 2 .HOJAS_OCLUSORAS 0 .PUERTA_ASOCIADA PS_OFICINA\n"
           "          .EMPIEZA_ABIERTA 0 .SECTORES_DEBAJO ( ( 346 60 28.8 ) ) .SECTORES_ESCAPE ( ( 300 60 15 ) )\n"
           "          .SECTORES_DEBAJO_ABIERTA ( ) .SECTORES_ESCAPE_ABIERTA ( ) .FACHADAS ( ) ] ) ]\n"
           "      [ .TOKEN SW_PORTON .POS [ .ESC PUERTO2 .XYZ ( 320 115 21 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "        .LISTAS ( EJEC ) .VOLCOLISION ( Cilindro [ .RADIO 5 .ALTURA 30 ] ) .ZONASELECCION ( )\n"
           "        .PUNTOMANEJO [ .TIPO SOLIDO_SIMPLE_ASEGURA_LLEGADA ]\n"
           "        .COMPORTAMIENTO ( ComporInterruptor [ .ENCENDIDO 0 .TIPO_INTERRUPTOR PALANCA\n"
           "          .TBICHOSACTIVABLES ( PC_PORTON ) ] ) ]\n"
           "      # A garage door in the store, down at the start, with a lever beside it; it moves each tick.\n"
           "      [ .TOKEN PG_GARAJE .POS [ .ESC PUERTO2 .XYZ ( 170 190 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "        .LISTAS ( EJEC ) .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 60 ] ) .ZONASELECCION ( )\n"
           "        .COMPORTAMIENTO ( ComporPuertaGaraje [ .GRL GARAJE.GRL .POS [ .ESC PUERTO2 .XYZ ( 170 190 0 ) ]\n"
           "          .BITMAP0 PERSIANA .VISTABITMAP0 0 .XCLIPINI0 0 .XCLIPEND0 0 .YCLIPINI0 0 .YCLIPEND0 0\n"
           "          .XALIASINI0 0 .XALIASEND0 40 .YALIASINI0 0 .YALIASEND0 48 .BITMAP1 \"\" .VISTABITMAP1 -1\n"
           "          .DESP_MIN_Y 0 .DESP_MAX_Y 48 .VOL_POSINI ( 150 190 0 ) .VOL_POSEND ( 190 190 0 ) .VOL_ALTURA 60\n"
           "          .VOL_GROSOR 5 .SECTORES_AUTOTRANSFER0 ( ) .ESCENARIO0 PUERTO2 .SECTORES_AUTOTRANSFER1 ( )\n"
           "          .ESCENARIO1 PUERTO2 .EMPIEZA_BAJADA 1 ] ) ]\n"
           "      [ .TOKEN SW_GARAJE .POS [ .ESC PUERTO2 .XYZ ( 180 160 0 ) ] .ANGULO 0 .BANDO NEUTRAL\n"
           "        .VOLCOLISION ( Cilindro [ .RADIO 5 .ALTURA 30 ] ) .ZONASELECCION ( )\n"
           "        .COMPORTAMIENTO ( ComporInterruptor [ .ENCENDIDO 0 .TIPO_INTERRUPTOR PALANCA\n"
           "          .TBICHOSACTIVABLES ( PG_GARAJE ) ] ) ]\n"
           "      [ .TOKEN CAJA_ESCONDITE .POS [ .ESC PUERTO2 .XYZ ( 30 100 0 ) ] .BANDO NEUTRAL\n"
           "        .VOLCOLISION ( Cilindro [ .RADIO 15 .ALTURA 30 ] ) .ZONASELECCION ( )\n"
           "        .COMPORTAMIENTO ( ComporEscondite [ .CUANTOS_CABEN 1 .AGACHARSE 1 .CUADRICULA 0\n"
           "          .SOLO_CANIJOS 0 ] ) ]\n"
           "      # The office's cupboard, to search.\n"
           "      [ .TOKEN ARMARIO_OFICINA .POS [ .ESC PUERTO2 .XYZ ( 60 150 0 ) ] .BANDO NEUTRAL .CONTENEDOR 1\n"
           "        .MICUADRICULA [ .DIMCUADX 4 .DIMCUADY 4 .GFXCUAD CUADRIC ]\n"
           "        .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 50 ] ) .ZONASELECCION ( )\n"
           "        .COMPORTAMIENTO ( ComporArmario [ .TOOLTIP \"ARMA\" ] ) ]\n"
           "      # A stack of three soldier uniforms on the warehouse floor.\n"
           "      [ .TOKEN UNIFORMES_ALMACEN .POS [ .ESC PUERTO2 .XYZ ( 40 60 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS 1500\n"
           "        .BICHOENCUAD [ .DIMBICHOX 2 .DIMBICHOY 2 .GFX CUSOLD ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )\n"
           "        .COLORPUNTOLIBRETA OBJETO\n"
           "        .COMPORTAMIENTO ( ComporTraje [ .TIPOTRAJE UNIFORME .RANGO RANGO_SOLDADO .ASPECTO ASPECTO_DEFAULT\n"
           "          .TIPOUNIFORME UNIFORME_METRALLERO .ESDENIEVE 0 .ESJAPONES 0 .ZONAPRESO \"\" .SEGASTA 1\n"
           "          .NUMUNIDADES 3 ] ) ]\n"
           "      # A fixed ladder up the store's west wall to the loft, with an access at each end.\n"
           "      [ .TOKEN ES_ALTILLO .POS [ .ESC PUERTO2 .XYZ ( 5 60 0 ) ] .ANGULO 180 .BANDO NEUTRAL\n"
           "        .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 120 ] ) .ZONASELECCION ( )\n"
           "        .COMPORTAMIENTO ( ComporEscala [ .PUNTOALTO ( -10 60 120 ) .PUNTOBAJO ( 10 60 0 )\n"
           "          .DESTINO_SUBIDA [ .XYZ ( -40 60 120 ) .ESC PUERTO2 .ANGULO_SUBIDA 180 ]\n"
           "          .DESTINO_BAJADA [ .XYZ ( 30 80 0 ) .ESC PUERTO2 .ANGULO_BAJADA 0 ] ] ) ] )\n"
           "    # The way out of the warehouse is up the ramp.\n"
           "    .EXIT_POINTS ( [ .ESC PUERTO2 .XYZ ( 340 60 27 ) ] [ .ESC PUERTO2 .XYZ ( 20 20 0 ) ] )\n"
           "  ]\n"
           "]\n";
}

// What the commanded demo adds to the harbour: a second squad member, ESPIA, beside COMANDO's start;
// the hut's door PU_CASETA in the loading bay east of him; the soldier on the quay and the kit
// BOTIQUIN1, a first-aid kit of one dose on the ground beside COMANDO's start, in the list the
// pointer picks from; COMANDO's own first-aid kit in his backpack; a panel of ESPIA's own. The
// other missions built on the harbour keep their entities as they were, so that their runs play as
// before.
static std::string ConEquipoMandadoDemo(std::string t) {
    // ESPIA's record and the hut's door, to be put in as one piece. He has the same behaviour text
    // as COMANDO but, unlike him, no `.ACCIONES` for footprints and nothing in his pockets. At
    // (620, 230) he stands about 85 units from COMANDO. The door leads to (75, 25) in the store,
    // the arrival point that PU_MUELLE uses as well, so both entrances bring a character to the
    // same spot.
    const std::string espia =
        "  # The squad's second member, beside COMANDO's start.\n"
        "  [ .TOKEN ESPIA .LISTAS ( SELE VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 620 230 0 ) ] .ANGULO 90 "
        ".BANDO ALIADO\n"
        "    .PUEDE_CONDUCIR ( CAMION WILLIS MONTA ) .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
        "    .TIPOCOLISION PEATON .ZONASELECCION ( ) .OIDO Oido .USAHAB [ ] .TIPOTRAZA ALIADO .GEL [ ]\n"
        "    .MOTOR ( MotorPeaton [ .VELANGULARMAX 15 .ACELANGULAR 5 .VELMAX 5.0 .ACEL 0.1 .COMIENZAAGACHADO 0\n"
        "      .ENCARAESCALAS 1 .ATRAVIESAALAMBRADAS 0 ] )\n" +
        ComporUsuarioDemo() +
        "    .COLORPUNTOLIBRETA ALIADO .CONTENEDOR 1\n"
        "    .ANIMADOR ( AnimadorHumano [ .ANIM HUMANO.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
        "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n"
        "  # The hut's door, plain and unlocked, in the loading bay's south side, facing the bay; it leads\n"
        "  # into the store.\n"
        "  [ .TOKEN PU_CASETA .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( 720 178 0 ) ] .ANGULO 270 .BANDO NEUTRAL\n"
        "    .VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 60 ] ) .ZONASELECCION ( )\n"
        "    .COMPORTAMIENTO ( ComporPuerta [ .ABI HOJA .ANCHO 20 .ALTO 60 .GROSOR 4 .POS_GRAFICO ( 720 178 0 )\n"
        "      .POS [ .ESC PUERTO2 .XYZ ( 75 25 0 ) ] .ANGULO 90 ] ) ]\n";
    // The list in its untouched form. It is kept beside the edited copy made below, because its
    // length is still needed to cut the old list out of the mission.
    const std::string bichos = TextoBichosDemo();
    const size_t i = t.find(bichos);
    // Without the list there is nothing to change, and the text goes back as it came. ESPIA's
    // panel is left out too in that case, so that the mission does not get a panel for a member it
    // lacks.
    if (i == std::string::npos) return t;
    // All changes to entities are made on this copy and put back in one go. Their own searches are
    // thereby limited to the entity list and cannot hit similar text in other parts of the
    // mission.
    std::string lista = bichos;
    // Expands the macro with the same arguments as TextoBichosDemo does for COMANDO's detector,
    // which gives the same characters and so a key to find it by. If the token or the position is
    // changed there, it has to be changed here too, or COMANDO gets no kit.
    const std::string detector =
        ExpandeMacro("DETECTOR", {{"Token", "DETECTOR_COMANDO"}, {"PosMundo", "[ .ESC PUERTO1 .XYZ ( 650 150 0 ) ]"}});
    // The detector is the last of the things listed inside COMANDO's `.BICHOS`, so the place right
    // after it is still among his belongings.
    const size_t d = lista.find(detector);
    // Adds the kit to his backpack with his own position (650, 150), as for the knife and the
    // detector. Its token BOTIQUIN_COMANDO sets it apart from BOTIQUIN1 on the ground and from the
    // stack BOTIQUINES.
    if (d != std::string::npos)
        lista.insert(d + detector.size(), ExpandeMacro("BOTIQUIN", {{"Token", "BOTIQUIN_COMANDO"},
                                                                    {"PosMundo", "[ .ESC PUERTO1 .XYZ ( 650 150 0 ) ]"},
                                                                    {"CantDeDosis", "1"}}));
    // The soldier starts east of his round's first point, on the line from it through his place on the
    // other maps' quays: he walks the round's first leg into the opening view's west side and is still
    // in it at tick 50, apart from COMANDO and the truck.
    const std::string soldado = "[ .TOKEN SOLDADO1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 100 100 0 ) ]";
    // The key covers the record from the token to the end of the position, so that the lists and
    // the place can be changed in one step. The heading, 180, comes after it and stays as it is.
    const size_t s = lista.find(soldado);
    // Two changes in one: SELE is added to his lists, which puts him among what the pointer picks
    // from, and his place goes from (100, 100) to (190, 160). His round itself is not touched,
    // because it comes from TextoRecPatrullaDemo inside the same record. Whoever changes that
    // round has to check this starting point against it.
    if (s != std::string::npos)
        lista.replace(s, soldado.size(),
                      "[ .TOKEN SOLDADO1 .LISTAS ( SELE VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 190 160 0 ) ]");
    // The key includes the line end after the side, so the new behaviour can be given a line of
    // its own between the record's first line and the rest.
    const std::string botiquin =
        "[ .TOKEN BOTIQUIN1 .LISTAS ( VISI ) .POS [ .ESC PUERTO1 .XYZ ( 150 300 0 ) ] .BANDO NEUTRAL\n";
    const size_t b = lista.find(botiquin);
    // Three changes: SELE joins the lists, the kit moves from (150, 300) to (620, 100), about 58
    // units from COMANDO's start, and it gets a behaviour with one dose, which the common record
    // does not have. Its drawing, its weight and its other keys stay as TextoBichosDemo wrote
    // them.
    if (b != std::string::npos)
        lista.replace(
            b, botiquin.size(),
            "[ .TOKEN BOTIQUIN1 .LISTAS ( SELE VISI ) .POS [ .ESC PUERTO1 .XYZ ( 620 100 0 ) ] .BANDO NEUTRAL\n"
            "    .COMPORTAMIENTO ( ComporBotiquin [ .CANT_DE_DOSIS 1 ] )\n");
    // The marker is a comment line of the mission text, the one above SOLDADO1. Rewording that
    // comment in TextoBichosDemo would leave ESPIA and the hut's door out of the mission, although
    // it looks like a harmless change.
    const size_t c = lista.find("  # A soldier on foot, on the quay his round walks.\n");
    // Inserting before the marker places ESPIA between COMANDO and SOLDADO1 and keeps the comment
    // line attached to the soldier it describes. The inserted text ends in a line end, which the
    // marker needs to start a line of its own.
    if (c != std::string::npos) lista.insert(c, espia);
    // i and the old length still describe the mission as it was, since t has not been changed up
    // to here; the edits were made on the copy. The new list may have any length. Positions in t
    // taken before this line are no longer usable after it.
    t.replace(i, bichos.size(), lista);
    // ESPIA's own panel after COMANDO's: the posture buttons and the pistol.
    const std::string panelComando = "    .ITEMS ( IT_PISTOLA_S IT_CUCHILLO_S IT_LATA_COMIDA_S ) ] )";
    // COMANDO's panel is recognised by its three items and the two brackets that close it. The
    // bracket that ends the list of panels is not part of the key, so the place behind it is still
    // within that list. The search comes after the entity list was replaced and therefore gives a
    // valid position.
    const size_t m = t.find(panelComando);
    // The new panel names ESPIA by token, as COMANDO's does, so the two spellings of that name in
    // this function have to agree. It offers the pistol but neither the knife nor the food tin
    // that COMANDO's panel has. Although his panel lists a pistol, his record gives him none at
    // the start.
    if (m != std::string::npos)
        t.insert(m + panelComando.size(),
                 "\n    ( MOCHILA [ .TOKEN ESPIA .ITEMS_BASICOS ( IT_AGACHARSE_S IT_LEVANTARSE_NORMAL_S )\n"
                 "      .ITEMS ( IT_PISTOLA_S ) ] )");
    // The other mission functions do not call this one, and their entity lists stay exactly as
    // TextoBichosDemo returns them.
    return t;
}

// The mission that the demo step and the command both write: the common text with the second squad
// member and the changes that go with him. Further changes meant for this mission alone belong in
// ConEquipoMandadoDemo, and those meant for the bridge and the fort as well belong in
// TextoMisionComunDemo.
std::string TextoMisionDemo() { return ConEquipoMandadoDemo(TextoMisionComunDemo()); }
