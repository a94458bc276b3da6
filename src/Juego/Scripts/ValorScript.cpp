// Typed script values: names of the types, reading, comparing, printing and saving each class.
#include "Juego/Scripts/ValorScript.h"

#include "Juego/Bichos/NombresEstadoLogico.h"
#include "Juego/Criaturas/LecturaScript.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Mundo/ReferenciasDatos.h"
#include "Juego/ObjetosMundo/GestorNombres.h"
#include "Juego/Scripts/Variables.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Turns script literals into typed values and lets the scripts compare, print, copy and save them.
// Lee takes a literal from a node, and for creatures and members it stores just the name, so
// Resuelve must run before their pointers mean anything. Igual and Menor receive variable slots
// and go through ValorDe, which yields the other operand only when its type fits, so unsupported
// pairs compare false. Serializa handles both directions with one sequence of fields, and loading
// a creature or member clears its pointers, which makes Resuelve necessary again. The position of
// a name in the table below is its type id.
const char* const kNombresTipoDato[] = {
    "TDS_ETIQUETA",       "TDS_CADENA",       "TDS_NUMERO",      "TDS_ANGULO",   "TDS_POSXYZESC",  "TDS_POSPREDEF",
    "TDS_ESTADOLOGICO",   "TDS_BOOL",         "TDS_BICHO",       "TDS_MIEMBRO",  "TDS_FLAGSREACT", "TDS_POSPREDEF{}",
    "TDS_BICHO{}",        "TDS_MIEMBRO{}",    "TDS_BOOL{}",      "TDS_NUMERO{}", "TDS_CADENA{}",   "TDS_POSXYZESC{}",
    "TDS_ESTADOLOGICO{}", "TDS_FLAGSREACT{}", "TDS_MULTITIPO{}",
};
constexpr int32_t kNumTiposDato = int32_t(sizeof kNombresTipoDato / sizeof kNombresTipoDato[0]);
// Ties the table to the enum: ids run from 0 to 20, so there must be 21 names. Adding a type
// without its name, or the reverse, stops the build instead of shifting lookups.
static_assert(kNumTiposDato == kUltimoTipoLista + 1);

// The element type of each list type, from the first.
constexpr int32_t kElementoDeLista[] = {TDS_POSPREDEF, TDS_BICHO,     TDS_MIEMBRO,      TDS_BOOL,       TDS_NUMERO,
                                        TDS_CADENA,    TDS_POSXYZESC, TDS_ESTADOLOGICO, TDS_FLAGSREACT, TDS_INDEFINIDO};

// The written length including the terminator, as the buffer allows.
int32_t Escribe(char* buffer, int32_t tamano, const char* texto) {
    // With no room even for a terminator nothing is written and the result is 0.
    if (!buffer || tamano <= 0) return 0;
    const int32_t n = int32_t(std::strlen(texto));
    // One byte is kept for the terminator: a text of 5 characters in a buffer of 4 copies 3 and
    // returns 4.
    const int32_t copia = n < tamano - 1 ? n : tamano - 1;
    std::memcpy(buffer, texto, size_t(copia));
    buffer[copia] = 0;
    return copia + 1;
}

// Fills the whole array with zeros first, because creature names are later compared and saved as
// 32 raw bytes and leftovers after the text would count. A null node gives an empty name.
void CopiaNombre(char (&destino)[32], const NodoMsb* nodo) {
    std::memset(destino, 0, sizeof destino);
    if (nodo) nodo->CopyCadena(destino, int32_t(sizeof destino));
    // Guarantees a terminator whatever the copy did, so a name holds at most 31 characters.
    destino[31] = 0;
}

// The other slot's scalar value when it is of that type.
template <class T> const T* ValorDe(const Variable& v, int32_t tipo) {
    // The cast is valid because tipo is set by the constructor of the matching class. Null covers
    // both an empty slot and another type, which lets callers try several types in a row.
    return v.valor && v.valor->tipo == tipo ? static_cast<const T*>(v.valor.get()) : nullptr;
}

} // namespace

// The index found is the id. A null or unknown name gives -1, the same value as TDS_INDEFINIDO,
// whose own name is not in the table.
int32_t GetTipoDato(const char* nombre) {
    if (!nombre) return -1;
    for (int32_t i = 0; i < kNumTiposDato; i++) {
        if (IgualTextoSinCaso(nombre, kNombresTipoDato[i])) return i;
    }
    return -1;
}

// The undefined id is tested first because -1 cannot index the table.
const char* NombreTipoDato(int32_t tipo) {
    if (tipo == TDS_INDEFINIDO) return "TDS_INDEFINIDO";
    return tipo >= 0 && tipo < kNumTiposDato ? kNombresTipoDato[tipo] : "DESCONOCIDO";
}

int32_t GetTipoElemento(int32_t tipo) {
    // List ids start at 11, so TDS_LISTA_NUMERO (15) reads index 4 and gives TDS_NUMERO.
    // TDS_MULTITIPO (20) reads the last entry, which is -1.
    return tipo >= kPrimerTipoLista && tipo <= kUltimoTipoLista ? kElementoDeLista[tipo - kPrimerTipoLista] : -1;
}

// Reading the word as signed makes the upper half turn negative, so results run from -180 to 179:
// 0x40000000 gives 90 and 0xC0000000 gives -90. The product needs 64 bits, since 2^31 times 180
// does not fit in 32.
int32_t GradosDeAnguloScript(uint32_t angulo) { return int32_t(int64_t(int32_t(angulo)) * 180 / 2147483648LL); }

uint32_t AnguloScriptDeGrados(double grados) {
    const double a = std::trunc(grados * 2147483648.0 / 180.0);
    // Beyond 64 bits (or not a number) the cast would be undefined.
    if (!(std::fabs(a) < 9.0e18)) return 0;
    // Keeping the low 32 bits drops whole turns and folds negatives: 270 gives 3221225472, and -90
    // gives -1073741824, which wraps to the same word.
    return uint32_t(uint64_t(int64_t(a)));
}

// Fallback text for a class that does not override the method.
int32_t ValorScript::ATexto(char* buffer, int32_t tamano) const {
    return Escribe(buffer, tamano, "***NO ESTA HECHO***");
}

// The caller owns the new object, which starts with its class's initial values. List types have no
// class here and take the default branch, so the result must be tested for null.
ValorScript* CreaValor(int32_t tipo) {
    switch (tipo) {
        case TDS_ETIQUETA: return new ValorEtiqueta;
        case TDS_CADENA: return new ValorCadena;
        case TDS_NUMERO: return new ValorNumero;
        case TDS_ANGULO: return new ValorAngulo;
        case TDS_POSXYZESC: return new ValorPosXYZEsc;
        case TDS_POSPREDEF: return new ValorPosPredef;
        case TDS_ESTADOLOGICO: return new ValorEstadoLogico;
        case TDS_BOOL: return new ValorBool;
        case TDS_BICHO: return new ValorBicho;
        case TDS_MIEMBRO: return new ValorMiembro;
        case TDS_FLAGSREACT: return new ValorFlagsReact;
        default: return nullptr;
    }
}

// Labels.

void ValorEtiqueta::Reset() {
    destino = -1;
    std::memset(nombre, 0, sizeof nombre);
}

// Reads the name alone. destino is left as it was, so a newly created label still holds -1
// afterwards.
int ValorEtiqueta::Lee(const NodoMsb* nodo, const char*, const char*, int32_t, const char* const*) {
    if (!nodo) return 1;
    CopiaNombre(nombre, nodo);
    return 0;
}

// The destination travels with the name, so a copy of a resolved label is resolved too.
void ValorEtiqueta::Copia(const ValorScript& otro) {
    if (otro.tipo != tipo) return;
    const auto& o = static_cast<const ValorEtiqueta&>(otro);
    std::memcpy(nombre, o.nombre, sizeof nombre);
    destino = o.destino;
}

int32_t ValorEtiqueta::ATexto(char* buffer, int32_t tamano) const { return Escribe(buffer, tamano, nombre); }

// Labels are compared by destination, not by name, and a number is taken as a statement index. Two
// labels still at -1 are therefore equal whatever their names.
bool ValorEtiqueta::Igual(const Variable& otra) const {
    if (const auto* e = ValorDe<ValorEtiqueta>(otra, TDS_ETIQUETA)) return destino == e->destino;
    if (const auto* n = ValorDe<ValorNumero>(otra, TDS_NUMERO)) return destino == n->valor;
    return false;
}

bool ValorEtiqueta::Menor(const Variable& otra) const {
    // The unsigned comparison turns -1 into 4294967295, so an unresolved label sorts after the
    // resolved ones. Against a number the comparison below is signed, and -1 comes before 0.
    if (const auto* e = ValorDe<ValorEtiqueta>(otra, TDS_ETIQUETA)) return uint32_t(destino) < uint32_t(e->destino);
    if (const auto* n = ValorDe<ValorNumero>(otra, TDS_NUMERO)) return destino < n->valor;
    return false;
}

int ValorEtiqueta::Serializa(int grabar, StreamGrabacion* s) {
    s->Serializa(grabar, nombre, int32_t(sizeof nombre));
    // Loaded bytes may lack a terminator, and ATexto measures the name with strlen.
    nombre[31] = 0;
    s->SerializaInt32(grabar, destino);
    return s->HayError() ? 1 : 0;
}

// Texts.

int ValorCadena::Lee(const NodoMsb* nodo, const char*, const char*, int32_t, const char* const*) {
    if (!nodo) return 1;
    // A text longer than 31 characters is cut here without an error.
    CopiaNombre(texto, nodo);
    return 0;
}

void ValorCadena::Copia(const ValorScript& otro) {
    if (otro.tipo != tipo) return;
    std::memcpy(texto, static_cast<const ValorCadena&>(otro).texto, sizeof texto);
    texto[31] = 0;
}

int32_t ValorCadena::ATexto(char* buffer, int32_t tamano) const { return Escribe(buffer, tamano, texto); }

// Case is ignored, and only another text can be equal. Texts have no order, so Menor stays at the
// base's false.
bool ValorCadena::Igual(const Variable& otra) const {
    const auto* c = ValorDe<ValorCadena>(otra, TDS_CADENA);
    return c && IgualTextoSinCaso(texto, c->texto);
}

int ValorCadena::Serializa(int grabar, StreamGrabacion* s) {
    s->Serializa(grabar, texto, int32_t(sizeof texto));
    texto[31] = 0;
    return s->HayError() ? 1 : 0;
}

// Numbers.

int ValorNumero::Lee(const NodoMsb* nodo, const char*, const char*, int32_t, const char* const*) {
    if (!nodo) return 1;
    valor = nodo->GetInt();
    return 0;
}

void ValorNumero::Copia(const ValorScript& otro) {
    if (otro.tipo == tipo) valor = static_cast<const ValorNumero&>(otro).valor;
}

// Other types are ignored. The sum goes through Incrementa, so it wraps at 32 bits in the same
// way.
void ValorNumero::Suma(const ValorScript& otro) {
    if (otro.tipo == tipo) Incrementa(static_cast<const ValorNumero&>(otro).valor);
}

int32_t ValorNumero::ATexto(char* buffer, int32_t tamano) const {
    // The longest number, -2147483648, takes 11 characters plus the terminator.
    char t[16];
    std::snprintf(t, sizeof t, "%d", valor);
    return Escribe(buffer, tamano, t);
}

bool ValorNumero::Igual(const Variable& otra) const {
    if (const auto* n = ValorDe<ValorNumero>(otra, TDS_NUMERO)) return valor == n->valor;
    // The angle is reduced to whole degrees first, so 90 equals an angle of 90.5 degrees. Those
    // degrees lie between -180 and 179, so the number 270 matches no angle, while -90 does.
    if (const auto* a = ValorDe<ValorAngulo>(otra, TDS_ANGULO)) return valor == GradosDeAnguloScript(a->angulo);
    return false;
}

bool ValorNumero::Menor(const Variable& otra) const {
    if (const auto* n = ValorDe<ValorNumero>(otra, TDS_NUMERO)) return valor < n->valor;
    if (const auto* a = ValorDe<ValorAngulo>(otra, TDS_ANGULO)) return valor < GradosDeAnguloScript(a->angulo);
    return false;
}

int ValorNumero::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, valor);
    return s->HayError() ? 1 : 0;
}

// Angles.

int ValorAngulo::Lee(const NodoMsb* nodo, const char*, const char*, int32_t, const char* const*) {
    if (!nodo) return 1;
    // Fractions of a degree survive in the binary form: 22.5 becomes 268435456.
    angulo = AnguloScriptDeGrados(double(nodo->GetFloat()));
    return 0;
}

void ValorAngulo::Copia(const ValorScript& otro) {
    if (otro.tipo == tipo) angulo = static_cast<const ValorAngulo&>(otro).angulo;
}

int32_t ValorAngulo::ATexto(char* buffer, int32_t tamano) const {
    char t[16];
    std::snprintf(t, sizeof t, "%d", GradosDeAnguloScript(angulo));
    return Escribe(buffer, tamano, t);
}

// The precision depends on the other operand: whole degrees against a number, the exact binary
// word against an angle. An angle of 90.5 equals the number 90 but not the angle 90.
bool ValorAngulo::Igual(const Variable& otra) const {
    if (const auto* n = ValorDe<ValorNumero>(otra, TDS_NUMERO)) return GradosDeAnguloScript(angulo) == n->valor;
    if (const auto* a = ValorDe<ValorAngulo>(otra, TDS_ANGULO)) return angulo == a->angulo;
    return false;
}

bool ValorAngulo::Menor(const Variable& otra) const {
    if (const auto* n = ValorDe<ValorNumero>(otra, TDS_NUMERO)) return GradosDeAnguloScript(angulo) < n->valor;
    // Between angles the order is unsigned, from 0 up to a full turn, so -90 (3221225472) is
    // greater than 90 (1073741824). Against a number the signed degrees are used and -90 is less
    // than 90.
    if (const auto* a = ValorDe<ValorAngulo>(otra, TDS_ANGULO)) return angulo < a->angulo;
    return false;
}

int ValorAngulo::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint32(grabar, angulo);
    return s->HayError() ? 1 : 0;
}

// World positions.

void ValorPosXYZEsc::Reset() {
    x = y = z = 0.0f;
    poligono = nullptr;
}

int ValorPosXYZEsc::Lee(const NodoMsb* nodo, const char* nombreScript, const char*, int32_t, const char* const*) {
    float p[3] = {};
    PoligonoSuelo* pol = nullptr;
    // A position counts as read only when a polygon came with it. The locals keep the old value
    // intact if reading fails.
    if (LoadPosScript(nodo, 1, p, pol, nombreScript, true) != 0 || !pol) return 1;
    x = p[0];
    y = p[1];
    z = p[2];
    poligono = pol;
    return 0;
}

void ValorPosXYZEsc::Copia(const ValorScript& otro) {
    if (otro.tipo != tipo) return;
    const auto& o = static_cast<const ValorPosXYZEsc&>(otro);
    x = o.x;
    y = o.y;
    z = o.z;
    poligono = o.poligono;
}

int32_t ValorPosXYZEsc::ATexto(char* buffer, int32_t tamano) const {
    char t[160];
    // Without a polygon the scenario prints as -1 followed by a marker, as in "(  1.0   2.0   3.0
    // -1<SECTOR NULL>)".
    std::snprintf(t, sizeof t, "(%5.1f %5.1f %5.1f %d%s)", double(x), double(y), double(z),
                  poligono ? EscenarioDePoligono(poligono) : -1, poligono ? "" : "<SECTOR NULL>");
    return Escribe(buffer, tamano, t);
}

// Coordinates must match exactly, with no tolerance, and the polygon must be the same one. Equal
// coordinates on different polygons are different positions.
bool ValorPosXYZEsc::Igual(const Variable& otra) const {
    const auto* p = ValorDe<ValorPosXYZEsc>(otra, TDS_POSXYZESC);
    return p && x == p->x && y == p->y && z == p->z && poligono == p->poligono;
}

int ValorPosXYZEsc::Serializa(int grabar, StreamGrabacion* s) {
    // The helper works on a PosMundo, so the fields are packed into a temporary and taken back
    // only when loading.
    PosMundo pos{x, y, z, poligono};
    const int r = SerializaPosMundo(grabar, pos, s);
    if (!grabar) {
        x = pos.x;
        y = pos.y;
        z = pos.z;
        poligono = pos.poligono;
    }
    // The conditional binds last, so either a helper failure or a stream error gives 1.
    return r != 0 || s->HayError() ? 1 : 0;
}

// Positions of the bank.

int ValorPosPredef::Lee(const NodoMsb* nodo, const char*, const char*, int32_t, const char* const*) {
    if (!nodo) return 1;
    // The name is only needed for the lookup and is not kept, so it is not bound to the 32 bytes
    // of the stored names.
    char nombre[256] = {};
    nodo->CopyCadena(nombre, int32_t(sizeof nombre));
    GestorNombres* nombres = g_Mundo ? g_Mundo->GetGestorNombres() : nullptr;
    // Assigned even when the search fails: an unknown name, or no world, leaves the reference null
    // and returns 1. A null node returns earlier and leaves it unchanged.
    entrada = nombres ? nombres->FindPorNombre(nombre) : nullptr;
    return entrada ? 0 : 1;
}

void ValorPosPredef::Copia(const ValorScript& otro) {
    if (otro.tipo == tipo) entrada = static_cast<const ValorPosPredef&>(otro).entrada;
}

int32_t ValorPosPredef::ATexto(char* buffer, int32_t tamano) const {
    if (!entrada) {
        Escribe(buffer, tamano, "NULL");
        return 0;
    }
    return Escribe(buffer, tamano, entrada->GetNombre());
}

// A valid entry is not enough: the value is true only while its occupant is nonzero, so it can
// change without the script touching it.
bool ValorPosPredef::EsCierto() const { return entrada && entrada->ocupante != 0; }

// Compares which entry is referenced, not its contents, so two null references are equal.
bool ValorPosPredef::Igual(const Variable& otra) const {
    const auto* p = ValorDe<ValorPosPredef>(otra, TDS_POSPREDEF);
    return p && entrada == p->entrada;
}

int ValorPosPredef::Serializa(int grabar, StreamGrabacion* s) {
    return SerializaRefNombreListaW(grabar, entrada, s) != 0 || s->HayError() ? 1 : 0;
}

// Logical postures.

int ValorEstadoLogico::Lee(const NodoMsb* nodo, const char*, const char*, int32_t, const char* const*) {
    if (!nodo) return 1;
    int32_t e = -1;
    // A negative result is refused even when the reader reports success, because -1 is kept for
    // "no posture". The old posture remains on failure.
    if (LeeEstadoLogico(nodo, e, true) != 0 || e < 0) return 1;
    estado = e;
    return 0;
}

void ValorEstadoLogico::Copia(const ValorScript& otro) {
    if (otro.tipo == tipo) estado = static_cast<const ValorEstadoLogico&>(otro).estado;
}

int32_t ValorEstadoLogico::ATexto(char* buffer, int32_t tamano) const {
    // The invalid value is handled here so that -1 is not passed to the name lookup.
    return Escribe(buffer, tamano, estado == -1 ? "EL_INVALIDO" : GetNombreEstadoLogico(estado));
}

bool ValorEstadoLogico::Igual(const Variable& otra) const {
    const auto* e = ValorDe<ValorEstadoLogico>(otra, TDS_ESTADOLOGICO);
    return e && estado == e->estado;
}

int ValorEstadoLogico::Serializa(int grabar, StreamGrabacion* s) {
    // The number itself is saved, not the posture's name, so renumbering postures would change
    // what existing saves mean.
    s->SerializaInt32(grabar, estado);
    return s->HayError() ? 1 : 0;
}

// Booleans.

int ValorBool::Lee(const NodoMsb* nodo, const char*, const char*, int32_t, const char* const* palabras) {
    if (!nodo) return 1;
    char t[32];
    CopiaNombre(t, nodo);
    // The two words fall back separately: with {"ON", null} the literals accepted are ON and
    // FALSE, in any case.
    const char* cierto = palabras && palabras[0] ? palabras[0] : "TRUE";
    const char* falso = palabras && palabras[1] ? palabras[1] : "FALSE";
    if (IgualTextoSinCaso(t, cierto)) {
        valor = 1;
        return 0;
    }
    if (IgualTextoSinCaso(t, falso)) {
        valor = 0;
        return 0;
    }
    // A word that matches neither is an error and leaves the previous value, instead of counting
    // as false.
    return 1;
}

void ValorBool::Copia(const ValorScript& otro) {
    if (otro.tipo == tipo) valor = static_cast<const ValorBool&>(otro).valor;
}

int32_t ValorBool::ATexto(char* buffer, int32_t tamano) const {
    // Prints the standard words even when the literal was read with a custom pair.
    return Escribe(buffer, tamano, valor ? "TRUE" : "FALSE");
}

bool ValorBool::Igual(const Variable& otra) const {
    const auto* b = ValorDe<ValorBool>(otra, TDS_BOOL);
    return b && valor == b->valor;
}

// Operators by id: 0 and, 1 or, 2 not a, 3 a itself, 4 equal, 5 less, 6 greater, 7 different, 8
// greater or equal, 9 less or equal. Operators 2 and 3 do not look at b.
void ValorBool::Opera(const Variable& a, int32_t operador, const Variable& b) {
    // An empty slot counts as false here and in the two comparisons below.
    auto cierto = [](const Variable& v) { return v.valor && v.valor->EsCierto(); };
    // The left operand's class decides how to compare, so the types accepted on the right are
    // those its Igual handles.
    auto igual = [](const Variable& x, const Variable& y) { return x.valor && x.valor->Igual(y); };
    auto menor = [](const Variable& x, const Variable& y) { return x.valor && x.valor->Menor(y); };
    // The result is complete before valor is written, so this object may itself be one of the
    // operands.
    bool r;
    switch (operador) {
        case 0: r = cierto(a) && cierto(b); break;
        case 1: r = cierto(a) || cierto(b); break;
        case 2: r = !cierto(a); break;
        case 3: r = cierto(a); break;
        case 4: r = igual(a, b); break;
        case 5: r = menor(a, b); break;
        // Greater is less with the operands swapped, so b's class does the comparing: for 5 and 3
        // it asks whether 3 is less than 5.
        case 6: r = menor(b, a); break;
        // A plain negation, so operands that cannot be compared, or an empty slot, count as
        // different.
        case 7: r = !igual(a, b); break;
        // Built from equal and greater, not from "not less": for types that cannot be compared
        // both parts are false, whereas a negated less would give true.
        case 8: r = igual(a, b) || menor(b, a); break;
        case 9: r = igual(a, b) || menor(a, b); break;
        default: return;
    }
    valor = r ? 1 : 0;
}

int ValorBool::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, valor);
    // Tested only when loading. The byte is compared directly in Igual, so a value such as 2 would
    // be true yet differ from 1.
    if (!grabar && valor > 1) s->MarcaError("a saved boolean is neither 0 nor 1");
    return s->HayError() ? 1 : 0;
}

// Creatures.

int ValorBicho::Lee(const NodoMsb* nodo, const char*, const char*, int32_t, const char* const*) {
    if (!nodo) return 1;
    // Stores the name without looking for the creature, so bicho keeps its previous value until
    // Resuelve runs.
    CopiaNombre(nombre, nodo);
    return 0;
}

// The search is delegated to a temporary RefNombreBicho. Its pointer is taken whatever the result,
// so the returned code tells whether the name was bound.
int ValorBicho::Resuelve() {
    if (std::strcmp(nombre, "-") == 0) {
        bicho = nullptr;
        return 0;
    }
    RefNombreBicho r;
    // Copies all 32 bytes, so the reference's name array must be at least that large.
    std::memcpy(r.nombre, nombre, sizeof nombre);
    const int e = r.Resolve();
    bicho = r.bicho;
    return e;
}

// The bound pointer is copied with the name, so a resolved creature needs no second Resuelve.
void ValorBicho::Copia(const ValorScript& otro) {
    if (otro.tipo != tipo) return;
    const auto& o = static_cast<const ValorBicho&>(otro);
    bicho = o.bicho;
    std::memcpy(nombre, o.nombre, sizeof nombre);
}

int32_t ValorBicho::ATexto(char* buffer, int32_t tamano) const { return Escribe(buffer, tamano, nombre); }

bool ValorBicho::Igual(const Variable& otra) const {
    // Two unbound creatures are equal even if their names differ. Otherwise all 32 bytes must
    // match, so case counts and the zero padding from CopiaNombre matters.
    if (const auto* b = ValorDe<ValorBicho>(otra, TDS_BICHO))
        return (!bicho && !b->bicho) || std::memcmp(nombre, b->nombre, sizeof nombre) == 0;
    // Against a member the names play no part: it must be a creature reference bound to the same
    // object, and an unbound creature matches none.
    if (const auto* m = ValorDe<ValorMiembro>(otra, TDS_MIEMBRO))
        return bicho && m->ref.clase == 0 && m->ref.bicho == bicho;
    return false;
}

int ValorBicho::Serializa(int grabar, StreamGrabacion* s) {
    s->Serializa(grabar, nombre, int32_t(sizeof nombre));
    nombre[31] = 0;
    // Only the name is saved, since an address means nothing in a later run. The value stays false
    // until Resuelve binds it again.
    if (!grabar) bicho = nullptr;
    return s->HayError() ? 1 : 0;
}

// Members.

int ValorMiembro::Lee(const NodoMsb* nodo, const char*, const char*, int32_t, const char* const*) {
    if (!nodo) return 1;
    ref.SetNombreNodo(nodo);
    return 0;
}

void ValorMiembro::Copia(const ValorScript& otro) {
    if (otro.tipo == tipo) ref = static_cast<const ValorMiembro&>(otro).ref;
}

int32_t ValorMiembro::ATexto(char* buffer, int32_t tamano) const { return Escribe(buffer, tamano, ref.nombre); }

// clase selects which pointer counts: bicho for 0, ente for 1. Other kinds are false.
bool ValorMiembro::EsCierto() const { return (ref.clase == 0 && ref.bicho) || (ref.clase == 1 && ref.ente); }

bool ValorMiembro::Igual(const Variable& otra) const {
    // Mirrors the member case of ValorBicho::Igual, so both operand orders give the same answer.
    // The null test stops two unbound references from matching.
    if (const auto* b = ValorDe<ValorBicho>(otra, TDS_BICHO))
        return ref.clase == 0 && ref.bicho && ref.bicho == b->bicho;
    const auto* m = ValorDe<ValorMiembro>(otra, TDS_MIEMBRO);
    // Kind and full name must agree before the pointers are looked at, so one object reached
    // through two names is not equal.
    if (!m || ref.clase != m->ref.clase || std::memcmp(ref.nombre, m->ref.nombre, sizeof ref.nombre) != 0) return false;
    if (ref.clase == 0) return ref.bicho == m->ref.bicho;
    if (ref.clase == 1) return ref.ente == m->ref.ente;
    // For the remaining kinds the name and kind already decide.
    return true;
}

int ValorMiembro::Serializa(int grabar, StreamGrabacion* s) {
    s->Serializa(grabar, ref.nombre, int32_t(sizeof ref.nombre));
    ref.nombre[31] = 0;
    s->SerializaInt32(grabar, ref.clase);
    if (!grabar) {
        // Kinds run from -1 to 1, and another number marks the stream as failed. The pointers are
        // then cleared, so a loaded member needs Resuelve before it can be true.
        if (ref.clase < -1 || ref.clase > 1) s->MarcaError("a saved member reference has an unknown kind");
        ref.bicho = nullptr;
        ref.ente = nullptr;
        ref.posPredef = nullptr;
    }
    return s->HayError() ? 1 : 0;
}

// Reactivity flags.

int ValorFlagsReact::Lee(const NodoMsb* nodo, const char*, const char*, int32_t, const char* const*) {
    if (!nodo) return 1;
    uint32_t m = 0;
    // Read into a local so that a bad flag list leaves the old mask in place.
    if (LoadFlagsReactivos(nodo, m) != 0) return 1;
    mascara = m;
    return 0;
}

void ValorFlagsReact::Copia(const ValorScript& otro) {
    if (otro.tipo == tipo) mascara = static_cast<const ValorFlagsReact&>(otro).mascara;
}

// The full flag text is built first and then cut by Escribe, so a long list loses its end in a
// small buffer.
int32_t ValorFlagsReact::ATexto(char* buffer, int32_t tamano) const {
    std::string t;
    TextoFlagsReactivos(mascara, t, false);
    return Escribe(buffer, tamano, t.c_str());
}

bool ValorFlagsReact::Igual(const Variable& otra) const {
    const auto* f = ValorDe<ValorFlagsReact>(otra, TDS_FLAGSREACT);
    return f && mascara == f->mascara;
}

int ValorFlagsReact::Serializa(int grabar, StreamGrabacion* s) {
    // The raw bits are saved, not the flag names, so a flag must keep its bit for old saves to
    // remain valid.
    s->SerializaUint32(grabar, mascara);
    return s->HayError() ? 1 : 0;
}
