// The statement kinds of creature scripts and their typed variants, as data.
#include "Juego/Scripts/TablaSentencias.h"

#include "Juego/Scripts/ValorScript.h"
#include "utils/TextoSinCaso.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

namespace {

// Builds two tables that describe script statements: one row per kind, and one row per accepted
// first-argument type for the kinds marked as variant. Script looks a keyword up in the first
// table and, if the row is a variant kind, moves on to the second with the type and number of
// arguments given. Both tables are built on first use and kept for the whole run, so statements
// can hold plain pointers to rows. The kinds are sorted by id before any such pointer is handed
// out.
struct ArgSentencia {
    int32_t tipo;
    // The two words of a BOOL argument, stored as palabras[k][0] and [1]: CORRIENDO and ANDANDO
    // for IRAPOS. Both are null for an argument without words of its own.
    const char* si = nullptr;
    const char* no = nullptr;
};

// Flags as letters: V variant, A assigns its first argument, R resumable, B block.
DescSentencia FilaSentencia(int32_t id, const char* nombre, int32_t clase, const char* flags,
                            std::initializer_list<ArgSentencia> args, int32_t opcionales = 0,
                            const char* defectos = nullptr) {
    DescSentencia d;
    d.id = id;
    d.nombre = nombre;
    d.clase = clase;
    // Letters combine, as in "VB", and the empty string sets no flag. A letter outside the four is
    // ignored without notice.
    for (const char* f = flags; *f; f++) {
        if (*f == 'V') d.variante = 1;
        if (*f == 'A') d.asignaPrimero = 1;
        if (*f == 'R') d.reanudable = 1;
        if (*f == 'B') d.bloque = 1;
    }
    for (const ArgSentencia& a : args) {
        // Arguments beyond kMaxArgs are dropped silently, so a longer row needs that constant
        // raised first.
        if (d.numArgs >= DescSentencia::kMaxArgs) break;
        d.tipos[d.numArgs] = a.tipo;
        d.palabras[d.numArgs][0] = a.si;
        d.palabras[d.numArgs][1] = a.no;
        d.numArgs++;
    }
    // The optional arguments are the last ones, and defectos lists one value for each. IRAPOS has
    // four arguments and three optional, so it can be given one to four; the defaults NORMAL,
    // ANDANDO and FALSE belong to the second, third and fourth.
    d.numOpcionales = opcionales;
    // The pointer is kept, not the text, so it has to outlive the table; the rows below pass
    // string literals.
    d.defectos = defectos;
    return d;
}

// Short names for the argument types, so that a signature fits on one line of the tables.
constexpr int32_t E = TDS_ETIQUETA, C = TDS_CADENA, N = TDS_NUMERO, ANG = TDS_ANGULO, POS = TDS_POSXYZESC,
                  PP = TDS_POSPREDEF, EL = TDS_ESTADOLOGICO, BOOL = TDS_BOOL, BI = TDS_BICHO, MI = TDS_MIEMBRO,
                  FR = TDS_FLAGSREACT;
// The class decides what Script::EjecutableDesde does with a statement: it steps over NO rows,
// sends CT rows through Control, and stops at IN and AC rows. FIN is a CT row but stops the walk
// as well.
constexpr int32_t NO = DescSentencia::kNoEjecutable, CT = DescSentencia::kControl, IN = DescSentencia::kInmediata,
                  AC = DescSentencia::kAccion;
// Lets the script leave out a jump label. The name is reserved: label resolution skips it and so
// keeps the target set from the block structure.
constexpr const char* kDefectoEtiquetaNula = "( _ETIQUETA_NULA_ )";

// Ids must run from 0 without gaps or repeats, because Get uses the id as an index after sorting;
// a new kind takes 80 here. Rows with V leave their arguments empty, since the signature comes
// from CreaFilasVariantes, and need at least one row there to be usable.
std::vector<DescSentencia> CreaFilasSentencias() {
    return {
        FilaSentencia(0, "GOTO", CT, "", {{E}}),
        FilaSentencia(1, ":", NO, "", {{E}}),
        FilaSentencia(2, "//", NO, "", {{C}, {C}, {C}, {C}, {C}}, 5, "( _ _ _ _ _ )"),
        FilaSentencia(3, "IF", CT, "VB", {}),
        FilaSentencia(4, "ELSE", CT, "B", {{E}}, 1, kDefectoEtiquetaNula),
        FilaSentencia(5, "ENDIF", NO, "B", {}),
        FilaSentencia(6, "FOR", CT, "AB", {{N}, {N}, {C}, {N}, {E}}, 1, kDefectoEtiquetaNula),
        FilaSentencia(7, "NEXT", CT, "B", {{E}}, 1, kDefectoEtiquetaNula),
        FilaSentencia(8, "WHILE_DO", CT, "VB", {}),
        FilaSentencia(9, "END_WHILE_DO", CT, "B", {{E}}, 1, kDefectoEtiquetaNula),
        FilaSentencia(10, "DO", NO, "B", {}),
        FilaSentencia(11, "WHILE", CT, "VB", {}),
        FilaSentencia(12, "FIN", CT, "", {}),
        FilaSentencia(13, "SETVAR", IN, "VA", {}),
        FilaSentencia(14, "ADDVAR", IN, "VA", {}),
        FilaSentencia(15, "GLOGVAR", IN, "VA", {}),
        FilaSentencia(16, "GLOG", IN, "", {{C}}),
        FilaSentencia(17, "ACTIVA_FLAGS", IN, "", {{FR}}),
        FilaSentencia(18, "DESACTIVA_FLAGS", IN, "", {{FR}}),
        FilaSentencia(19, "BREAKPOINT", IN, "", {}),
        FilaSentencia(20, "LANZAR_SCRIPT", IN, "", {{N}, {N}, {MI}, {BOOL, "MANTENER_ANT", "FALSE"}}, 1, "( FALSE )"),
        FilaSentencia(21, "LANZAR_SCRIPT_NOMBRE", IN, "", {{C}, {C}, {MI}, {BOOL, "MANTENER_ANT", "FALSE"}}, 1,
                      "( FALSE )"),
        FilaSentencia(22, "SET_ETIQ_RECONTINUAR", IN, "", {{E}}),
        FilaSentencia(23, "SET_POS_RECONTINUAR", IN, "", {{PP}}),
        FilaSentencia(24, "QUITA_POS_RECONTINUAR", IN, "", {}),
        FilaSentencia(25, "ACTUALIZAR_POS_RECONTINUAR", IN, "", {{BOOL}}),
        FilaSentencia(26, "NOTIFICA_APLICACION", IN, "R", {{C}, {BOOL, "CON_GLOG", "FALSE"}}, 1, "( FALSE )"),
        FilaSentencia(27, "LANZA_EVENTO", IN, "R", {{C}}),
        FilaSentencia(28, "LANZA_WAV_STREAM", IN, "R", {{C}, {C}, {C}}, 1, "( - )"),
        FilaSentencia(29, "LANZA_WAV", IN, "R", {{C}}),
        FilaSentencia(30, "LANZA_WAV_POS", IN, "R", {{C}, {POS}}),
        FilaSentencia(31, "LANZA_WAV_BICHO", IN, "R", {{C}, {MI}}),
        FilaSentencia(32, "SET_NO_CONTROLABLE_CHUSMA", IN, "R", {}),
        FilaSentencia(33, "SET_EVENTO_INTERRUPCION", IN, "R", {{C}}),
        FilaSentencia(34, "ACTIVA_FLAGS_GRUPO", IN, "", {{C}}),
        FilaSentencia(35, "ESPERAR_TIEMPO", AC, "R", {{N}, {C}}, 1, "( * )"),
        FilaSentencia(36, "ESPERAR_INFINITO", AC, "R", {}),
        FilaSentencia(37, "IRAPOS", AC, "R", {{POS}, {EL}, {BOOL, "CORRIENDO", "ANDANDO"}, {BOOL, "SLOW", "FALSE"}}, 3,
                      "( NORMAL ANDANDO FALSE )"),
        FilaSentencia(38, "IRAPOSP", AC, "R", {{PP}, {EL}, {BOOL, "CORRIENDO", "ANDANDO"}, {BOOL, "SLOW", "FALSE"}}, 3,
                      "( NORMAL ANDANDO FALSE )"),
        FilaSentencia(39, "ENGANCHA_POSICION", AC, "", {{PP}}),
        FilaSentencia(40, "DISPARA_POS", AC, "R", {{POS}}),
        FilaSentencia(41, "SET_ANGULO", AC, "R", {{ANG}, {BI}}, 1, "(-)"),
        FilaSentencia(42, "PARAPETARSE_ABAJO", AC, "R", {}),
        FilaSentencia(43, "SET_ESTADO_LOGICO", AC, "R", {{EL}}),
        FilaSentencia(44, "SET_INSTANTANEO_ESTADO_LOGICO", AC, "R", {{EL}}),
        FilaSentencia(45, "USA_RUTA", AC, "R", {{C}}),
        FilaSentencia(46, "SE_FANTASMA", AC, "R", {}),
        FilaSentencia(47, "NOSEAS_FANTASMA", AC, "R", {}),
        FilaSentencia(48, "ASOMA_POR_TRANSFER", AC, "R", {}),
        FilaSentencia(49, "DEJA_DE_ASOMARTE", AC, "R", {}),
        FilaSentencia(50, "SET_EL_VENTANA_LATERAL", AC, "R", {{BI}}),
        FilaSentencia(51, "SET_EL_VENTANA_ABAJO", AC, "R", {{BI}}),
        FilaSentencia(52, "PARAPETARSE_LATERAL", AC, "R", {}),
        FilaSentencia(53, "PON_ANIMSECUENCIA", AC, "R", {{C}, {BOOL, "MANTENER", "FALSE"}}, 1, "( FALSE )"),
        FilaSentencia(54, "DISPARA_MATA", AC, "R", {{MI}}),
        FilaSentencia(55, "SEGUIR_MAPA_INVASION", AC, "", {{C}, {C}}),
        FilaSentencia(56, "VIGILA_ZONAPOSACT", AC, "R", {{N}}, 1, "( -1 )"),
        FilaSentencia(57, "TELEPORT", AC, "R", {{POS}}),
        FilaSentencia(58, "SET_INVISIBLE", AC, "R", {{BOOL}}, 1, "( TRUE )"),
        FilaSentencia(59, "PONTE_A_ESCANEAR", AC, "R", {}),
        FilaSentencia(60, "DEJA_DE_ESCANEAR", AC, "R", {}),
        FilaSentencia(61, "ESCANEA_POR_DEFECTO", AC, "R", {{BOOL}}, 1, "( TRUE )"),
        FilaSentencia(62, "PONTE_EN_MODO_ESPECIAL", AC, "R", {{C}, {N}}, 1, " ( 0 ) "),
        FilaSentencia(63, "SET_PERCEPCION_INVASION", AC, "R", {}),
        FilaSentencia(64, "CORTA_ALAMBRADA", AC, "R", {{BI}}),
        FilaSentencia(65, "SET_MODO_HUIDA", AC, "R", {}),
        FilaSentencia(66, "ENGANCHA_POSTE", AC, "R", {{C}}),
        FilaSentencia(67, "BAJA_DE_POSTE", AC, "R", {}),
        FilaSentencia(68, "SUBE_POSTE", AC, "R", {}),
        FilaSentencia(69, "PONTE_EN_HABITACULO", AC, "R", {{BI}, {N}}),
        FilaSentencia(70, "TESTEA_SI_CAJABOTELLAS_ESTA_NARCOTIZADA", AC, "R", {{BI}}),
        FilaSentencia(71, "ENTRA_EN_HABITACULO", AC, "R", {{BI}}),
        FilaSentencia(72, "SAL_DEL_HABITACULO", AC, "R", {}),
        FilaSentencia(73, "BEBE_LOGICO", AC, "R", {}),
        FilaSentencia(74, "PON_ANIM_COSTUMBRISTA", AC, "R", {{N}, {C}, {N}, {N}, {C}, {N}, {N}, {C}, {C}}, 7,
                      "( 1 1 * 1 1 * * )"),
        FilaSentencia(75, "EMERGER", AC, "R", {}),
        FilaSentencia(76, "PON_VARIACION_ANDAR", AC, "R", {{C}}),
        FilaSentencia(77, "QUITA_VARIACION_ANDAR", AC, "R", {}),
        // Kept out of id order, as the table always was; Ordena fixes the places.
        FilaSentencia(79, "SET_NO_CONTROLABLE", AC, "R", {}),
        FilaSentencia(78, "SET_CONTROLABLE", AC, "R", {}),
    };
}

// Each row repeats the id, name and class of its kind but not the V, as the choice is already
// made. The other letters must be repeated too, because the variant row replaces the kind's row in
// the compiled statement: without B an IF would never be linked to its ENDIF.
std::vector<DescSentencia> CreaFilasVariantes() {
    std::vector<DescSentencia> v;
    // Both arguments have the same type, so a variable is set only from a value of its own type.
    for (int32_t t : std::initializer_list<int32_t>{E,
                                                    C,
                                                    N,
                                                    POS,
                                                    PP,
                                                    BI,
                                                    MI,
                                                    EL,
                                                    FR,
                                                    BOOL,
                                                    ANG,
                                                    TDS_LISTA_POSPREDEF,
                                                    TDS_LISTA_BICHO,
                                                    TDS_LISTA_MIEMBRO,
                                                    TDS_LISTA_BOOL,
                                                    TDS_LISTA_NUMERO,
                                                    TDS_LISTA_CADENA,
                                                    TDS_LISTA_POSXYZESC,
                                                    TDS_LISTA_ESTADOLOGICO,
                                                    TDS_LISTA_FLAGSREACT,
                                                    TDS_MULTITIPO})
        v.push_back(FilaSentencia(13, "SETVAR", IN, "A", {{t}, {t}}));
    for (int32_t t : std::initializer_list<int32_t>{C, N, POS})
        v.push_back(FilaSentencia(14, "ADDVAR", IN, "A", {{t}, {t}}));
    // The second argument is text, except for a logical state, which takes another logical state.
    for (int32_t t : std::initializer_list<int32_t>{E, C, N, POS, PP, BI, MI, BOOL, ANG, EL, TDS_LISTA_POSPREDEF,
                                                    TDS_LISTA_BICHO, TDS_LISTA_MIEMBRO})
        v.push_back(FilaSentencia(15, "GLOGVAR", IN, "A", {{t}, {t == EL ? EL : C}}));
    // Only the condition is required. A bare IF is filled up as NOGOTO and NOELSE with null
    // labels, which is the block form closed by ENDIF; IF c GOTO A gives three arguments and takes
    // NOELSE and the null label from the defaults.
    for (int32_t t : std::initializer_list<int32_t>{BOOL, N, PP, BI, MI})
        v.push_back(FilaSentencia(3, "IF", CT, "B", {{t}, {C}, {E}, {C}, {E}}, 4,
                                  "( NOGOTO _ETIQUETA_NULA_ NOELSE _ETIQUETA_NULA_ )"));
    // The label is the exit of the loop, normally left out and filled in when END_WHILE_DO is
    // compiled.
    for (int32_t t : std::initializer_list<int32_t>{BOOL, N, PP, BI, MI})
        v.push_back(FilaSentencia(8, "WHILE_DO", CT, "B", {{t}, {E}}, 1, kDefectoEtiquetaNula));
    // Here the label is the way back to the start of the body, taken while the condition holds.
    for (int32_t t : std::initializer_list<int32_t>{BOOL, N, PP, BI, MI})
        v.push_back(FilaSentencia(11, "WHILE", CT, "B", {{t}, {E}}, 1, kDefectoEtiquetaNula));
    return v;
}

// Not const, because Ordena sorts the rows in place.
std::vector<DescSentencia>& TablaSentenciasFilas() {
    static std::vector<DescSentencia> tabla = CreaFilasSentencias();
    return tabla;
}

// Searched row by row and never sorted, so the order of the rows matters only if two of them match
// the same call.
const std::vector<DescSentencia>& TablaVariantesFilas() {
    static const std::vector<DescSentencia> tabla = CreaFilasVariantes();
    return tabla;
}

bool gSentenciasOrdenadas = false;

} // namespace

// Sorting moves rows, so it has to happen before a pointer to one is given out; Find and Get both
// call this first, and the flag makes later calls return at once.
void TablaSentencias::Ordena() {
    if (gSentenciasOrdenadas) return;
    std::vector<DescSentencia>& t = TablaSentenciasFilas();
    std::stable_sort(t.begin(), t.end(), [](const DescSentencia& a, const DescSentencia& b) { return a.id < b.id; });
    gSentenciasOrdenadas = true;
}

// Ignores case. For a kind with variants the row found has no arguments, and the caller must go on
// to TablaVariantes::Find.
const DescSentencia* TablaSentencias::Find(const char* nombre) {
    if (!nombre) return nullptr;
    Ordena();
    for (const DescSentencia& d : TablaSentenciasFilas()) {
        if (IgualTextoSinCaso(d.nombre, nombre)) return d.id < 0 ? nullptr : &d;
    }
    return nullptr;
}

const DescSentencia* TablaSentencias::Get(int32_t id) {
    Ordena();
    const std::vector<DescSentencia>& t = TablaSentenciasFilas();
    // The id check makes a gap in the numbering give null instead of a neighbour: if 40 were
    // missing, index 40 would hold kind 41.
    if (id < 0 || id >= int32_t(t.size()) || t[size_t(id)].id != id) return nullptr;
    return &t[size_t(id)];
}

const DescSentencia* TablaVariantes::Find(int32_t id, int32_t tipoPrimero, int32_t numDados) {
    for (const DescSentencia& d : TablaVariantesFilas()) {
        if (d.id != id || d.numArgs < 1 || d.tipos[0] != tipoPrimero) continue;
        // Accepts any count from the required arguments up to all of them: one to five for IF,
        // exactly two for SETVAR. A count of 0 matches no row, since each variant requires at
        // least one argument.
        if (d.numArgs - d.numOpcionales <= numDados && numDados <= d.numArgs) return &d;
    }
    return nullptr;
}

const DescSentencia& TablaVariantes::Get(int32_t i) {
    const std::vector<DescSentencia>& t = TablaVariantesFilas();
    // An index out of range gives the first or last row, so a caller cannot detect the end of the
    // table from the result.
    return t[size_t(std::clamp<int32_t>(i, 0, int32_t(t.size()) - 1))];
}

// Never returns null, so the result can go straight into a message. Variants share the id of their
// kind and therefore its name.
const char* NombreSentencia(int32_t id) {
    if (id == -1) return "INDEFINIDA";
    const DescSentencia* d = TablaSentencias::Get(id);
    return d ? d->nombre : "DESCONOCIDA ";
}
