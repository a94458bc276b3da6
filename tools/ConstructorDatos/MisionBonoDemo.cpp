// The bonus mission PUERTO_B: the harbour's mission with a rule set of its own that uses every rule
// condition and operation the harbour does not, each rule telling its firing by an event of its own.
#include "ConstructorDatos/EscritorBichos.h"

#include <string>

namespace {

// Conditions: each rule launches Cnnn the first time its condition holds.
const char* const kReglasCondiciones =
    "        [ .NOMBRE R_C01 .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
    "          .CONDICIONES ( ( CondBichoMuerto [ .BICHO SOLDADO1 ] ) )\n"
    "          .OPERACIONES ( ( OperLanzaEvento [ .EVENTO C001 ] ) ) ]\n"
    "        [ .NOMBRE R_C02 .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
    "          .CONDICIONES ( ( CondBichosMuertos [ .BICHOS GUARDIAS .CANTIDAD 1 ] ) )\n"
    "          .OPERACIONES ( ( OperLanzaEvento [ .EVENTO C002 ] ) ) ]\n"
    "        [ .NOMBRE R_C03 .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
    "          .CONDICIONES ( ( CondFlagIntendencia [ .NOMBREFLAG FL_SALIDA .VALORQUEMEACTIVA 1 ] ) )\n"
    "          .OPERACIONES ( ( OperLanzaEvento [ .EVENTO C003 ] ) ) ]\n"
    "        [ .NOMBRE R_C04 .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
    "          .CONDICIONES ( ( CondZonaConSoldados [ .ZONA SALIDA .BANDO ALIADOS ] ) )\n"
    "          .OPERACIONES ( ( OperLanzaEvento [ .EVENTO C004 ] ) ) ]\n"
    "        [ .NOMBRE R_C05 .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
    "          .CONDICIONES ( ( CondBichosEnZona [ .BICHOS COMANDOS .ZONA SALIDA ] ) )\n"
    "          .OPERACIONES ( ( OperLanzaEvento [ .EVENTO C005 ] ) ) ]\n"
    "        [ .NOMBRE R_C06 .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
    "          .CONDICIONES ( ( CondListaEventos [ .EVENTOS ( LE01 LE02 ) .NECESARIOS_TODOS 1 ] ) )\n"
    "          .OPERACIONES ( ( OperLanzaEvento [ .EVENTO C006 ] ) ) ]\n"
    "        [ .NOMBRE R_C07 .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
    "          .CONDICIONES ( ( CondInfoJug [ .INFOJUG SALIR .ESTADO CONSEGUIDO ] ) )\n"
    "          .OPERACIONES ( ( OperLanzaEvento [ .EVENTO C007 ] ) ) ]\n"
    "        [ .NOMBRE R_C08 .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
    "          .CONDICIONES ( ( CondBichosEnBichos [ .BICHO GRANADAS .BICHO_CONTENEDOR ESPIA ] ) )\n"
    "          .OPERACIONES ( ( OperLanzaEvento [ .EVENTO C008 ] ) ) ]\n"
    "        [ .NOMBRE R_C09 .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
    "          .CONDICIONES ( ( CondTipoBichoEnBichos [ .BICHO COMANDO .TIPO_BICHO TPB_BOTIQUIN ] ) )\n"
    "          .OPERACIONES ( ( OperLanzaEvento [ .EVENTO C009 ] ) ) ]\n"
    "        [ .NOMBRE R_C10 .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
    "          .CONDICIONES ( ( CondMisionNoAbortada [ ] ) ( CondEvento [ .EVENTO NA10 ] ) )\n"
    "          .OPERACIONES ( ( OperLanzaEvento [ .EVENTO C010 ] ) ) ]\n"
    "        [ .NOMBRE R_C11 .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
    "          .CONDICIONES ( ( CondBichosVivosGS [ .GRUPO_SCRIPT GUARDIA .CANTIDAD 0 ] ) )\n"
    "          .OPERACIONES ( ( OperLanzaEvento [ .EVENTO C011 ] ) ) ]\n"
    "        [ .NOMBRE R_C12 .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
    "          .CONDICIONES ( ( CondBichoVacio [ .BICHO ASCENSOR1 ] ) ( CondEvento [ .EVENTO VA12 ] ) )\n"
    "          .OPERACIONES ( ( OperLanzaEvento [ .EVENTO C012 ] ) ) ]\n"
    "        [ .NOMBRE R_C13 .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
    "          .CONDICIONES ( ( CondLineaVisibilidad [ .ESC PUERTO1 .POS1 ( 650 150 0 ) .POS2 ( 730 150 0 ) ] )\n"
    "            ( CondEvento [ .EVENTO LV13 ] ) )\n"
    "          .OPERACIONES ( ( OperLanzaEvento [ .EVENTO C013 ] ) ) ]\n";

// Operations: event Onnn runs the operation once and launches Pnnn.
const char* const kReglasOperaciones =
    "        [ .NOMBRE R_O01 .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
    "          .CONDICIONES ( ( CondEvento [ .EVENTO O001 ] ) )\n"
    "          .OPERACIONES ( ( OperActivaAlarma [ .ALARMA SIRENA_PUERTO .TIEMPO 100 ] )\n"
    "            ( OperLanzaEvento [ .EVENTO P001 ] ) ) ]\n"
    "        [ .NOMBRE R_O02 .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
    "          .CONDICIONES ( ( CondEvento [ .EVENTO O002 ] ) )\n"
    "          .OPERACIONES ( ( OperScriptDestrucciones [ .FLI BRCH ] ) ( OperLanzaEvento [ .EVENTO P002 ] ) ) ]\n"
    "        [ .NOMBRE R_O03 .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
    "          .CONDICIONES ( ( CondEvento [ .EVENTO O003 ] ) )\n"
    "          .OPERACIONES ( ( OperNotificaBriefing [ .MSG NOTI ] ) ( OperLanzaEvento [ .EVENTO P003 ] ) ) ]\n"
    "        [ .NOMBRE R_O04 .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
    "          .CONDICIONES ( ( CondEvento [ .EVENTO O004 ] ) )\n"
    "          .OPERACIONES ( ( OperInsEnInventario [ .BICHO GRANADAS .BICHO_CONTENEDOR ESPIA ] )\n"
    "            ( OperLanzaEvento [ .EVENTO P004 ] ) ) ]\n"
    "        [ .NOMBRE R_O05 .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
    "          .CONDICIONES ( ( CondEvento [ .EVENTO O005 ] ) )\n"
    "          .OPERACIONES ( ( OperSustituyeBicho [ .DESAPARECE BOTIQUIN1 .APARECE PISTOLA_MUELLE ] )\n"
    "            ( OperLanzaEvento [ .EVENTO P005 ] ) ) ]\n"
    "        [ .NOMBRE R_O06 .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
    "          .CONDICIONES ( ( CondEvento [ .EVENTO O006 ] ) )\n"
    "          .OPERACIONES ( ( OperLanzaSonido [ .FICHERO TIMBRE.WAV .VOLUMEN EFECTOS ] )\n"
    "            ( OperLanzaEvento [ .EVENTO P006 ] ) ) ]\n"
    "        [ .NOMBRE R_O07 .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
    "          .CONDICIONES ( ( CondEvento [ .EVENTO O007 ] ) )\n"
    "          .OPERACIONES ( ( OperHazNoPintablesBichosEnZona [ .ESC PUERTO1 .ZONA SALIDA ] )\n"
    "            ( OperLanzaEvento [ .EVENTO P007 ] ) ) ]\n"
    "        [ .NOMBRE R_O08 .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
    "          .CONDICIONES ( ( CondEvento [ .EVENTO O008 ] ) )\n"
    "          .OPERACIONES ( ( OperTeletransporta [ .BICHO ESPIA .POS ( 600 230 0 PUERTO1 ) .ANGULO 90 ] )\n"
    "            ( OperLanzaEvento [ .EVENTO P008 ] ) ) ]\n";

} // namespace

// Builds the mission by text splicing: it takes the harbour's text, finds the end of one known
// rule and puts both rule blocks in there, conditions first. Nothing is parsed, so a slip in the
// brackets of either block goes into the result unnoticed. The two blocks touch the same things:
// R_O04 puts GRANADAS into ESPIA, the very pair R_C08 tests, and R_O07 works on the zone SALIDA
// that R_C04 and R_C05 watch. The order in which the O events are launched can therefore bear on
// which C events follow.
std::string TextoMisionBonoDemo() {
    // The rules refer to bichos, zones, flags and groups by name, such as SOLDADO1, SALIDA,
    // FL_SALIDA and GUARDIA. None of these names is looked up in this text here, so renaming one
    // in the harbour means renaming it in the rule blocks too.
    std::string t = TextoMisionDemo();
    // The rules go after the harbour's last one, inside REGLAS.
    const std::string ultima = "( ( OperMataBicho [ .BICHO COMANDO ] ) ) ]";
    // The match is exact, down to the single spaces between brackets, and find gives the first
    // occurrence. The marker must thus stay spelled as the harbour writes it and appear first at
    // the rule meant, or the new rules land behind another one.
    const size_t i = t.find(ultima);
    // Without the marker the harbour's text comes back as it was, with none of the rules added.
    // The result is not empty then, so a caller testing for an empty string sees no difference;
    // only the absence of names such as R_C01 tells.
    if (i == std::string::npos) return t;
    // Adding the marker's length puts the new text behind the bracket that closes the harbour's
    // rule, not inside it: the marker is 42 characters long, so found at 1000 it gives an
    // insertion at 1042. The newline ends that rule's line, and as each block ends in a newline of
    // its own, whatever followed the marker goes on after R_O08 on a fresh line. The std::string
    // around the newline is needed because two plain character pointers can't be joined with +.
    t.insert(i + ultima.size(), std::string("\n") + kReglasCondiciones + kReglasOperaciones);
    return t;
}
