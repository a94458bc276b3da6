// Expressions of full creature scripts: reading argument nodes into operands, their values and
// the writes through them.
#include "Juego/Scripts/Expresiones.h"

#include "Juego/Scripts/FuncionesInternas.h"
#include "Juego/Scripts/TablaOperadores.h"
#include "utils/NodoMsb.h"
#include "utils/TextoSinCaso.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// One word of a defaults text, read as a node.
class PalabraDefecto : public NodoMsb {
public:
    // Takes the word by value, so the node owns its text and does not depend on the buffer the
    // defaults were split in.
    explicit PalabraDefecto(std::string t) : texto_(std::move(t)) {}
    float GetFloat() const override { return ConvierteFloatMsb(texto_.c_str()); }
    int32_t GetInt() const override { return ConvierteIntMsb(texto_.c_str()); }
    bool GetBool() const override { return GetInt() != 0; }
    const char* GetCadena() const override { return texto_.c_str(); }
    // Cuts the word to tamano - 1 characters and always ends it with a zero: with 32, up to 31
    // characters are kept. A null buffer or a size of 0 or less writes nothing.
    void CopyCadena(char* buffer, int32_t tamano) const override {
        if (!buffer || tamano <= 0) return;
        size_t n = texto_.size();
        if (n > size_t(tamano - 1)) n = size_t(tamano - 1);
        std::memcpy(buffer, texto_.data(), n);
        buffer[n] = 0;
    }
    // The buffer must hold at least 32 characters, because the interface passes no size.
    void CopyNombre(char* buffer) const override { CopyCadena(buffer, 32); }
    void Vuelca(int32_t, int32_t) const override {}

private:
    std::string texto_;
};

// The words of a flat defaults list such as "( NOGOTO _ETIQUETA_NULA_ )".
std::vector<PalabraDefecto> PalabrasDeDefectos(const char* texto) {
    std::vector<PalabraDefecto> r;
    if (!texto) return r;
    std::string p;
    for (const char* c = texto;; c++) {
        // The closing zero counts as a cut too, so a last word with no space or bracket after it
        // is still stored before the loop ends. Brackets only separate: "( LIBRE 0 )" gives the
        // two words LIBRE and 0, and nesting is lost.
        const bool corte = !*c || *c == ' ' || *c == '\t' || *c == '(' || *c == ')';
        if (!corte) {
            p += *c;
            continue;
        }
        if (!p.empty()) r.emplace_back(p);
        p.clear();
        if (!*c) break;
    }
    return r;
}

// A word is a node with no elements that has a text; a list fails here even when its first element
// is a word.
bool EsPalabraExpresion(const NodoMsb* nodo) { return nodo && nodo->GetNumElementos() == 0 && nodo->GetCadena(); }

bool PalabraExpresionEs(const NodoMsb* nodo, const char* texto) {
    return EsPalabraExpresion(nodo) && std::strcmp(nodo->GetCadena(), texto) == 0;
}

bool PalabraEmpiezaPor(const NodoMsb* nodo, char c) { return EsPalabraExpresion(nodo) && nodo->GetCadena()[0] == c; }

// A two-element list whose first element names a type: that type, else -1.
int32_t TipoNombradoLiteral(const NodoMsb* nodo) {
    if (!nodo || nodo->GetNumElementos() != 2 || !EsPalabraExpresion(nodo->GetElemento(0))) return -1;
    return GetTipoDato(nodo->GetElemento(0)->GetCadena());
}

// Always answers 1, so a reader can report and fail in one return statement.
int FallaLectura(const ContextoLectura& ctx, const char* que) {
    std::fprintf(stderr, "script %s of group %s, statement %d: %s\n", ctx.script ? ctx.script : "",
                 ctx.grupo ? ctx.grupo : "", ctx.linea, que);
    return 1;
}

// An index that has no value, or whose value is not a number, counts as 0, so the access falls on
// the first element. Callers cast the result to unsigned, so a negative index reaches the list as
// a very large one.
int32_t ValorIndiceElemento(Operando* indice, const Variables* variables) {
    const Variable* v = indice ? indice->GetValor(variables) : nullptr;
    if (!v || !v->valor || v->valor->tipo != TDS_NUMERO) return 0;
    return static_cast<const ValorNumero*>(v->valor.get())->valor;
}

} // namespace

bool EsVariable(const NodoMsb* nodo) { return PalabraEmpiezaPor(nodo, '$'); }

// Matches four elements such as $lista { 2 }, where the braces are words of their own. Single and
// double braces are both accepted on either side; the index only has to be present here and is
// checked when Operando::Lee reads it.
bool EsElementoLista(const NodoMsb* nodo) {
    if (!nodo || nodo->GetNumElementos() != 4 || !PalabraEmpiezaPor(nodo->GetElemento(0), '$')) return false;
    const NodoMsb* a = nodo->GetElemento(1);
    const NodoMsb* c = nodo->GetElemento(3);
    return (PalabraExpresionEs(a, "{") || PalabraExpresionEs(a, "{{")) &&
           (PalabraExpresionEs(c, "}") || PalabraExpresionEs(c, "}}")) && nodo->GetElemento(2);
}

// Only double braces on both sides make the access bounded; every other accepted pair leaves the
// operand circular.
bool EsElementoListaAcotado(const NodoMsb* nodo) {
    return EsElementoLista(nodo) && PalabraExpresionEs(nodo->GetElemento(1), "{{") &&
           PalabraExpresionEs(nodo->GetElemento(3), "}}");
}

// The arguments are always one element, a list of their own, so a call has two elements however
// many arguments it takes.
bool EsLlamadaFuncion(const NodoMsb* nodo) {
    return nodo && nodo->GetNumElementos() == 2 && PalabraEmpiezaPor(nodo->GetElemento(0), '%') && nodo->GetElemento(1);
}

// One operand puts the operator first, two put it in the middle. Any known operator passes here
// whatever its operand count; ExpresionCondicional::Lee is what rejects an operator used with the
// wrong number.
bool EsCondicion(const NodoMsb* nodo) {
    if (!nodo) return false;
    const int32_t n = nodo->GetNumElementos();
    if (n == 2) return TablaOperadores::EsOperador(nodo->GetElemento(0)) && nodo->GetElemento(1);
    if (n == 3)
        return TablaOperadores::EsOperador(nodo->GetElemento(1)) && nodo->GetElemento(0) && nodo->GetElemento(2);
    return false;
}

int GetNombreVariable(const NodoMsb* nodo, char nombre[32]) {
    // Emptied before the test, so the buffer is a valid text even when the answer is 1.
    nombre[0] = 0;
    if (!EsVariable(nodo)) return 1;
    std::snprintf(nombre, 32, "%s", nodo->GetCadena() + 1);
    return 0;
}

int GetNombreFuncion(const NodoMsb* nodo, char nombre[32]) {
    nombre[0] = 0;
    if (!EsLlamadaFuncion(nodo)) return 1;
    std::snprintf(nombre, 32, "%s", nodo->GetElemento(0)->GetCadena() + 1);
    return 0;
}

// Tries the shapes in the same order as Operando::Lee, so both agree on what a node is. A bare
// literal such as 5 has no type of its own and gives -1; a two-element literal that begins with a
// type name can be told.
int32_t GetTipoExpresion(const NodoMsb* nodo, const Variables* variables) {
    char nombre[32];
    if (EsVariable(nodo)) {
        GetNombreVariable(nodo, nombre);
        return variables ? variables->GetTipoNombre(nombre) : -1;
    }
    if (EsElementoLista(nodo)) {
        GetNombreVariable(nodo->GetElemento(0), nombre);
        return variables ? GetTipoElemento(variables->GetTipoNombre(nombre)) : -1;
    }
    if (EsLlamadaFuncion(nodo)) {
        GetNombreFuncion(nodo, nombre);
        const int32_t t = TablaFuncionesInternas::GetTipoResultado(FuncionInterna::FindPorNombre(nombre));
        // A call to an unknown function is not settled here and falls through to the remaining
        // shapes.
        if (t != -1) return t;
    }
    if (EsCondicion(nodo)) return TDS_BOOL;
    return TipoNombradoLiteral(nodo);
}

// Operands.

Operando::Operando() = default;
// Defined here and not in the header because the header only forward declares the condition and
// the arguments when it declares Operando, and unique_ptr needs the complete types to destroy
// them.
Operando::~Operando() = default;

void Operando::Free() {
    clase = kDesconocido;
    tipo = -1;
    literal.reset();
    indiceVariable = -1;
    indiceEscritura = 0;
    indice.reset();
    circular = 0;
    argumentos.reset();
    funcion = -1;
    condicion.reset();
    resultado.reset();
}

// Fixes the type first, then picks the class by the node's shape, with a literal as what is left
// when no other shape fits. Types must match exactly; nothing is converted. A failed read can
// leave the class and some fields set, so the operand must not be used after a nonzero answer.
int Operando::Lee(const NodoMsb* nodo, int32_t tipoPedido, const Variables* variables, const ContextoLectura& ctx,
                  const char* const* palabras) {
    // Drops whatever an earlier read left, so one operand can be read again.
    Free();
    if (!nodo) return FallaLectura(ctx, "an argument is missing");
    int32_t t = tipoPedido;
    if (t == kTipoCualquiera) {
        t = GetTipoExpresion(nodo, variables);
        if (t < 0) return FallaLectura(ctx, "an argument has no type that can be told");
    }
    tipo = t;
    char nombre[32];
    if (EsVariable(nodo)) {
        clase = kVariable;
        GetNombreVariable(nodo, nombre);
        indiceVariable = variables ? variables->FindIndice(nombre) : -1;
        if (indiceVariable < 0) return FallaLectura(ctx, "unknown variable");
        if (variables->GetTipo(indiceVariable) != t) return FallaLectura(ctx, "a variable of another type");
        return 0;
    }
    if (EsElementoLista(nodo)) {
        clase = kElemento;
        indiceEscritura = nodo->GetElemento(1)->GetInt();
        circular = EsElementoListaAcotado(nodo) ? 0 : 1;
        GetNombreVariable(nodo->GetElemento(0), nombre);
        indiceVariable = variables ? variables->FindIndice(nombre) : -1;
        if (indiceVariable < 0) return FallaLectura(ctx, "unknown list variable");
        if (GetTipoElemento(variables->GetTipo(indiceVariable)) != t)
            return FallaLectura(ctx, "a list of another type");
        // The index is a full operand of number type, so it can be a literal, a variable, a call
        // or another element, and it is evaluated at each access.
        indice = std::make_unique<Operando>();
        return indice->Lee(nodo->GetElemento(2), TDS_NUMERO, variables, ctx, nullptr);
    }
    if (EsLlamadaFuncion(nodo)) {
        clase = kLlamada;
        GetNombreFuncion(nodo, nombre);
        funcion = FuncionInterna::FindPorNombre(nombre);
        const FuncionInterna* f = TablaFuncionesInternas::GetFuncion(funcion);
        if (!f) return FallaLectura(ctx, "unknown function");
        if (f->tipoResultado != t) return FallaLectura(ctx, "a function of another result type");
        // Calls nest through here: the argument list reads its own operands, which may be calls
        // again.
        argumentos = std::make_unique<ArgumentosFuncion>();
        return argumentos->LeeFuncion(nodo->GetElemento(1), *f, variables, ctx);
    }
    if (EsCondicion(nodo)) {
        clase = kCondicion;
        if (t != TDS_BOOL) return FallaLectura(ctx, "a condition where no boolean goes");
        condicion = std::make_unique<ExpresionCondicional>();
        return condicion->Lee(nodo, variables, ctx);
    }
    clase = kLiteral;
    literal = std::make_unique<Variable>();
    if (literal->SetTipo(t) != 0) return FallaLectura(ctx, "a literal of no type");
    // A literal written with its type name in front is read from the second element; otherwise the
    // whole node is the literal.
    const NodoMsb* fuente = TipoNombradoLiteral(nodo) >= 0 ? nodo->GetElemento(1) : nodo;
    // Stays 1 when the type gave the variable neither a value nor a list, so that case fails as
    // well.
    int r = 1;
    if (literal->valor)
        r = literal->valor->Lee(fuente, ctx.script, ctx.grupo, ctx.linea, palabras);
    else if (literal->lista)
        r = literal->lista->Lee(fuente, ctx.script, ctx.grupo, ctx.linea);
    return r ? FallaLectura(ctx, "a literal that cannot be read") : 0;
}

// Computes anew on every call: a function runs its handler again each time. The slot belongs to
// the operand, to the variables or to the condition, never to the caller, and a later evaluation
// can overwrite it.
Variable* Operando::GetValor(const Variables* variables) {
    switch (clase) {
        case kLiteral: return literal.get();
        case kVariable: return variables ? variables->GetValor(indiceVariable) : nullptr;
        case kLlamada: {
            if (!argumentos) return nullptr;
            // The pointer is to a slot shared by all functions of that result type, so the value
            // is copied out before another call can replace it. Without the copy, the two
            // arguments in GetAnguloEntrePos of two GetPosMiembro calls would both show the second
            // position.
            const Variable* r = TablaFuncionesInternas::Llama(funcion, *argumentos, variables);
            if (!r) return nullptr;
            if (!resultado) resultado = std::make_unique<Variable>();
            resultado->SetTipo(r->GetTipo());
            resultado->Asigna(*r);
            return resultado.get();
        }
        case kCondicion: return condicion ? condicion->Evalua(variables) : nullptr;
        case kElemento:
            if (!variables) return nullptr;
            return variables->GetElemento(indiceVariable, uint32_t(ValorIndiceElemento(indice.get(), variables)),
                                          circular != 0);
        default: return nullptr;
    }
}

// An element's index is evaluated at the moment of writing, so a call inside the index runs once
// more.
void Operando::Asigna(const Variable& valor, Variables* variables) {
    if (!variables) return;
    if (clase == kVariable) variables->AsignaValor(indiceVariable, valor);
    if (clase == kElemento)
        variables->AsignaElemento(indiceVariable, valor, uint32_t(ValorIndiceElemento(indice.get(), variables)));
}

// Passes the request down the tree; the first nonzero answer from below comes back. A variable
// holds nothing to resolve and answers 0.
int Operando::Resuelve() {
    switch (clase) {
        case kLiteral: return literal ? literal->Resuelve() : 0;
        case kLlamada: return argumentos ? argumentos->Resuelve() : 0;
        case kCondicion: return condicion ? condicion->Resuelve() : 0;
        case kElemento: return indice ? indice->Resuelve() : 0;
        default: return 0;
    }
}

// Conditions.

int ExpresionCondicional::Lee(const NodoMsb* nodo, const Variables* variables, const ContextoLectura& ctx) {
    // Cleared first and set only at the very end, so a condition whose read failed stays marked as
    // not valid.
    valida = 0;
    izquierdo.reset();
    derecho.reset();
    operador = -1;
    if (!nodo) return 1;
    const int32_t n = nodo->GetNumElementos();
    if (n == 2) {
        if (TablaOperadores::Find(nodo->GetElemento(0), operador, 1) != 0)
            return FallaLectura(ctx, "no operator of one operand");
        izquierdo = std::make_unique<Operando>();
        if (izquierdo->Lee(nodo->GetElemento(1), Operando::kTipoCualquiera, variables, ctx, nullptr) != 0) return 1;
    } else if (n == 3) {
        izquierdo = std::make_unique<Operando>();
        if (izquierdo->Lee(nodo->GetElemento(0), Operando::kTipoCualquiera, variables, ctx, nullptr) != 0) return 1;
        if (TablaOperadores::Find(nodo->GetElemento(1), operador, 2) != 0)
            return FallaLectura(ctx, "no operator of two operands");
        derecho = std::make_unique<Operando>();
        // The right operand takes the left one's type, so it may be a bare literal: with $n on the
        // left, a 5 on the right is read as $n's type. The left one is read with no type to lean
        // on, so a bare 5 there fails.
        const int32_t t = GetTipoExpresion(nodo->GetElemento(0), variables);
        if (derecho->Lee(nodo->GetElemento(2), t, variables, ctx, nullptr) != 0) return 1;
    } else {
        return FallaLectura(ctx, "a condition of neither two nor three parts");
    }
    resultado = std::make_unique<Variable>();
    resultado->SetTipo(TDS_BOOL);
    valida = 1;
    return 0;
}

// Both operands are evaluated whatever the operator, so a call on the right runs even when the
// left value would decide the result.
Variable* ExpresionCondicional::Evalua(const Variables* variables) {
    if (!resultado) resultado = std::make_unique<Variable>();
    resultado->SetTipo(TDS_BOOL);
    // Stands in for an operand without a value, because Opera takes references and cannot be given
    // null.
    static const Variable vacia;
    const Variable* a = izquierdo ? izquierdo->GetValor(variables) : nullptr;
    // With one operand the left value is passed on both sides.
    const Variable* b = derecho ? derecho->GetValor(variables) : a;
    if (resultado->valor) resultado->valor->Opera(a ? *a : vacia, operador, b ? *b : vacia);
    return resultado.get();
}

int ExpresionCondicional::Resuelve() {
    if (izquierdo) {
        if (const int r = izquierdo->Resuelve()) return r;
    }
    return derecho ? derecho->Resuelve() : 0;
}

// Arguments.

int ArgumentosFuncion::Lee(const NodoMsb* nodo, int32_t primero, int32_t numDados, int32_t numArgs,
                           int32_t numOpcionales, const int32_t* tipos, const char* defectos,
                           const char* const (*palabras)[2], const Variables* variables, const ContextoLectura& ctx) {
    operandos.clear();
    if (numArgs < 0 || numArgs > 9 || numOpcionales < 0 || numOpcionales > numArgs)
        return FallaLectura(ctx, "a bad argument table");
    // The left out arguments must be the last ones: with 3 declared and 2 optional, 1 to 3 may be
    // given.
    if (numDados < numArgs - numOpcionales || numDados > numArgs)
        return FallaLectura(ctx, "a wrong number of arguments");
    if (numDados > 0 && (!nodo || primero < 0 || nodo->GetNumElementos() - primero < numDados))
        return FallaLectura(ctx, "arguments missing");
    // These nodes live only until this method returns, so an operand must not keep a pointer to
    // the node it was read from.
    const std::vector<PalabraDefecto> porDefecto =
        numDados < numArgs ? PalabrasDeDefectos(defectos) : std::vector<PalabraDefecto>();
    for (int32_t j = 0; j < numArgs; j++) {
        const NodoMsb* a = nullptr;
        if (j < numDados) {
            a = nodo->GetElemento(primero + j);
        } else {
            // The defaults text covers only the optional arguments, so its first word belongs to
            // argument numArgs - numOpcionales. With 3 arguments, 2 optional and "( LIBRE 0 )",
            // argument 1 gives d = 0, LIBRE, and argument 2 gives d = 1, the word 0.
            const int32_t d = j + numOpcionales - numArgs;
            if (d < 0 || d >= int32_t(porDefecto.size())) return FallaLectura(ctx, "no default for a missing argument");
            a = &porDefecto[size_t(d)];
        }
        auto o = std::make_unique<Operando>();
        // A failure stops the reading and leaves the operands read so far in the list, so a
        // nonzero answer means the whole set is unusable.
        if (o->Lee(a, tipos[j], variables, ctx, palabras ? palabras[j] : nullptr) != 0) return 1;
        operandos.push_back(std::move(o));
    }
    return 0;
}

int ArgumentosFuncion::LeeFuncion(const NodoMsb* nodo, const FuncionInterna& f, const Variables* variables,
                                  const ContextoLectura& ctx) {
    if (!nodo) return FallaLectura(ctx, "a call without its argument list");
    // The elements of the list are the given arguments. A lone word in place of the list has no
    // elements and so counts as no arguments.
    return Lee(nodo, 0, nodo->GetNumElementos(), f.numArgs, f.numOpcionales, f.tipos, f.defectos, f.palabras, variables,
               ctx);
}

Variable* ArgumentosFuncion::GetValor(int32_t k, const Variables* variables) {
    Operando* o = GetOperando(k);
    return o ? o->GetValor(variables) : nullptr;
}

Operando* ArgumentosFuncion::GetOperando(int32_t k) {
    if (k < 0 || k >= GetNum()) return nullptr;
    return operandos[size_t(k)].get();
}

// Goes in argument order and stops at the first operand that answers nonzero; the ones after it
// are not asked.
int ArgumentosFuncion::Resuelve() {
    for (auto& o : operandos) {
        if (const int r = o->Resuelve()) return r;
    }
    return 0;
}
