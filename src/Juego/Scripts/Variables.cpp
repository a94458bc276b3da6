// Script variables: slots, lists and named tables with their parent chain, and their saving.
#include "Juego/Scripts/Variables.h"

#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <cstring>

namespace {

// More elements than any script list holds.
constexpr int32_t kMaxElementosGuardados = 1 << 20;

// A negative element type passes, because a list type may have no single element type; the test
// fails only for one above the last scalar type.
bool TablaElementosCorrecta() {
    for (int32_t t = kPrimerTipoLista; t <= kUltimoTipoLista; t++) {
        if (GetTipoElemento(t) > kUltimoTipoEscalar) return false;
    }
    return true;
}

} // namespace

// Slots.

Variable::Variable() = default;
Variable::~Variable() = default;

// A slot is kept as one value or one list, so setting either kind drops the other. Setting a
// scalar type the slot already has resets the value object in place instead of making a new one.
int Variable::SetTipo(int32_t tipo) {
    if (tipo < 0) return 1;
    if (tipo <= kUltimoTipoEscalar) {
        if (valor && valor->tipo == tipo) {
            valor->Reset();
        } else {
            valor.reset(CreaValor(tipo));
            if (valor) valor->Reset();
        }
        lista.reset();
        return valor ? 0 : 1;
    }
    // An id above the last list type returns 0 and leaves the slot as it was, so 0 alone does not
    // prove that the type was set.
    if (tipo > kUltimoTipoLista) return 0;
    valor.reset();
    // An existing list object is reused; its own SetTipo empties it before taking the new type.
    if (!lista) lista = std::make_unique<ListaValoresScript>();
    return lista->SetTipo(tipo);
}

// The value is asked before the list, and -1 means the slot holds neither.
int32_t Variable::GetTipo() const {
    if (valor) return valor->tipo;
    return lista ? lista->tipo : -1;
}

// Contents are copied where both slots hold the same kind. Assigning a scalar to a list slot, or a
// list to a scalar slot, changes nothing and reports nothing.
void Variable::Asigna(const Variable& otra) {
    if (lista && otra.lista) lista->Copia(*otra.lista);
    if (valor && otra.valor) valor->Copia(*otra.valor);
}

void Variable::Free() {
    lista.reset();
    valor.reset();
}

// The first element that fails ends the walk over a list, so later elements stay unresolved and
// its code is returned.
int Variable::Resuelve() {
    if (valor) return valor->Resuelve();
    if (lista) {
        for (auto& e : lista->elementos) {
            if (const int r = e->Resuelve()) return r;
        }
    }
    return 0;
}

// SetTipo first builds an empty target of the right kind, because Asigna copies only into a kind
// that is already there. An empty slot has type -1, which SetTipo refuses, so its duplicate is
// null.
std::unique_ptr<Variable> Variable::Duplica() const {
    auto v = std::make_unique<Variable>();
    if (v->SetTipo(GetTipo()) != 0) return nullptr;
    v->Asigna(*this);
    return v;
}

// One routine both writes and reads, so the order of the calls is the saved layout: value flag,
// type and value, then list flag, type, count and elements. A new field must be placed the same
// way for both directions. A failed load can leave the slot partly filled.
int Variable::Serializa(int grabar, StreamGrabacion* s, bool esElemento) {
    int32_t hayValor = valor ? 1 : 0;
    s->SerializaInt32(grabar, hayValor);
    if (s->HayError()) return 1;
    if (hayValor) {
        int32_t t = grabar ? valor->tipo : -1;
        s->SerializaInt32(grabar, t);
        if (!grabar) {
            // The type read is checked before CreaValor sees it, so a list type or a negative
            // number ends the load here.
            if (t < 0 || t > kUltimoTipoEscalar) {
                s->MarcaError("a saved script value has an unknown type");
                return 1;
            }
            valor.reset(CreaValor(t));
            if (!valor) return 1;
            valor->Reset();
        }
        if (valor->Serializa(grabar, s) != 0) return 1;
    } else if (!grabar) {
        // An absent value is loaded as absent, dropping whatever the slot held before.
        valor.reset();
    }
    int32_t hayLista = lista ? 1 : 0;
    s->SerializaInt32(grabar, hayLista);
    if (s->HayError()) return 1;
    if (!hayLista) {
        if (!grabar) lista.reset();
        return 0;
    }
    // Elements are loaded through this same method, and this test keeps the recursion one level
    // deep.
    if (!grabar && esElemento) {
        s->MarcaError("a saved list element holds a list");
        return 1;
    }
    int32_t t = grabar ? lista->tipo : -1;
    int32_t n = grabar ? lista->GetNum() : 0;
    s->SerializaInt32(grabar, t);
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return 1;
    if (!grabar) {
        if (t < kPrimerTipoLista || t > kUltimoTipoLista) {
            s->MarcaError("a saved script list has an unknown type");
            return 1;
        }
        // An element takes at least its presence flag and its value flag, two 32-bit numbers or 8
        // bytes. A count of 100 therefore needs 800 left in the stream, and is refused before the
        // first element is built if fewer remain.
        if (n < 0 || n > kMaxElementosGuardados || int64_t(n) * 8 > s->GetRestante()) {
            s->MarcaError("a saved script list has a bad element count");
            return 1;
        }
        // Loading starts from a new list, so old elements cannot mix with those appended below.
        lista = std::make_unique<ListaValoresScript>();
        if (lista->SetTipo(t) != 0) return 1;
    }
    const int32_t elemento = GetTipoElemento(t);
    for (int32_t i = 0; i < n; i++) {
        int32_t presente = grabar ? (lista->elementos[size_t(i)] ? 1 : 0) : 0;
        s->SerializaInt32(grabar, presente);
        if (s->HayError()) return 1;
        if (grabar) {
            if (presente && lista->elementos[size_t(i)]->Serializa(grabar, s, true) != 0) return 1;
            continue;
        }
        if (!presente) {
            s->MarcaError("a saved script list has a missing element");
            return 1;
        }
        auto e = std::make_unique<Variable>();
        if (e->Serializa(grabar, s, true) != 0) return 1;
        const int32_t te = e->GetTipo();
        // An element with neither value nor list has type -1 and is refused. A negative elemento
        // means the list fixes no type, so then any scalar type is accepted.
        if (te < 0 || (elemento >= 0 && te != elemento)) {
            s->MarcaError("a saved list element is not of the list's type");
            return 1;
        }
        lista->elementos.push_back(std::move(e));
    }
    return s->HayError() ? 1 : 0;
}

// Lists.

int ListaValoresScript::SetTipo(int32_t t) {
    static const bool tablaCorrecta = TablaElementosCorrecta();
    elementos.clear();
    if (!tablaCorrecta || t < kPrimerTipoLista || t > kUltimoTipoLista) {
        tipo = -1;
        return 1;
    }
    tipo = t;
    return 0;
}

// Elements are appended to those already present, and the first bad one stops the reading with the
// earlier ones kept. SetTipo must have succeeded before, since the list type decides how each
// literal is read.
int ListaValoresScript::Lee(const NodoMsb* nodo, const char* nombreScript, const char* nombreGrupo, int32_t linea) {
    if (!nodo || tipo < 0) return 1;
    const int32_t n = nodo->GetNumElementos();
    const int32_t tipoElemento = GetTipoElemento(tipo);
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* e = nodo->GetElemento(i);
        if (!e) return 1;
        int32_t t = tipoElemento;
        const NodoMsb* literal = e;
        // In a mixed list each element is itself a pair, type name then literal; in the other
        // lists the node is the literal and the type comes from the table.
        if (tipo == TDS_MULTITIPO) {
            if (e->GetNumElementos() != 2 || !e->GetElemento(0)) return 1;
            char nombre[32] = {};
            e->GetElemento(0)->CopyCadena(nombre, int32_t(sizeof nombre));
            t = GetTipoDato(nombre);
            literal = e->GetElemento(1);
        }
        // Only scalar types get through, which keeps a list from becoming an element of another.
        if (t < 0 || t > kUltimoTipoEscalar || !literal) return 1;
        auto v = std::make_unique<Variable>();
        if (v->SetTipo(t) != 0) return 1;
        if (v->valor->Lee(literal, nombreScript, nombreGrupo, linea, nullptr) != 0) return 1;
        elementos.push_back(std::move(v));
    }
    return 0;
}

// Elements are duplicated, so the two lists share none. Null elements and those without a type are
// skipped, which can make the copy shorter than its source. The list keeps its own type.
void ListaValoresScript::Copia(const ListaValoresScript& otra) {
    // Without this test, clearing the target would destroy the source before it was read.
    if (&otra == this) return;
    elementos.clear();
    for (const auto& e : otra.elementos) {
        if (!e) continue;
        if (auto d = e->Duplica()) elementos.push_back(std::move(d));
    }
}

Variable* ListaValoresScript::GetElemento(uint32_t i, bool circular) const {
    const uint32_t n = uint32_t(elementos.size());
    // An empty list must leave here, since the next line would divide by zero or wrap n - 1 round
    // to a huge number.
    if (n == 0) return nullptr;
    // With 3 elements, index 7 gives 7 % 3 = 1 when circular and the last, 2, otherwise. An index
    // of -1 arrives as 4294967295, which gives 0 when circular and 2 otherwise.
    const uint32_t k = circular ? i % n : (i < n - 1 ? i : n - 1);
    return elementos[k].get();
}

void ListaValoresScript::SetElemento(const Variable& valor, uint32_t i) {
    const uint32_t n = uint32_t(elementos.size());
    if (i < n) {
        // Assigning keeps the element's own kind, so a value of another kind leaves it unchanged.
        elementos[i]->Asigna(valor);
    } else if (i == n) {
        if (auto d = valor.Duplica()) elementos.push_back(std::move(d));
    }
}

// Each element's text is followed by a space, the last one too. The result counts the closing
// zero: if two elements give "1" and "2", the text "1 2 " has 4 characters, and a buffer of 4
// receives 3 of them and returns 4. An empty list returns 1.
int32_t ListaValoresScript::ATexto(char* buffer, int32_t n) const {
    if (!buffer || n <= 0) return 0;
    std::string t;
    for (const auto& e : elementos) {
        char uno[512] = {};
        if (e && e->valor)
            e->valor->ATexto(uno, int32_t(sizeof uno));
        else if (e && e->lista)
            e->lista->ATexto(uno, int32_t(sizeof uno));
        t += uno;
        t += ' ';
    }
    const size_t copia = t.size() < size_t(n - 1) ? t.size() : size_t(n - 1);
    std::memcpy(buffer, t.data(), copia);
    buffer[copia] = 0;
    return int32_t(copia) + 1;
}

// Tables.

void Variables::Init(const Variables* padreNuevo) {
    entradas.clear();
    padre = padreNuevo;
    valida = 1;
}

int Variables::Load(const NodoMsb* nodo, bool esElNodo, const Variables* padreNuevo, bool obligatorio) {
    // The table is emptied and linked to its parent before the node is looked at, so a missing
    // node still leaves a usable table with no entries of its own.
    Init(padreNuevo);
    const NodoMsb* lista = nodo && !esElNodo ? nodo->FindTag("VARIABLES") : nodo;
    if (!lista) return obligatorio ? 1 : 0;
    return Declara(lista);
}

// Names are not checked for duplicates; both entries are kept, and FindIndice finds the first.
// When a pair fails, the entries appended before it stay.
int Variables::Declara(const NodoMsb* nodo) {
    if (!nodo) return 1;
    const int32_t n = nodo->GetNumElementos();
    if (n % 2 != 0) return 1;
    for (int32_t i = 0; i < n; i += 2) {
        const NodoMsb* t = nodo->GetElemento(i);
        const NodoMsb* nombre = nodo->GetElemento(i + 1);
        if (!t || !nombre) return 1;
        char tipo[64] = {};
        t->CopyCadena(tipo, int32_t(sizeof tipo));
        auto v = std::make_unique<Variable>();
        if (v->SetTipoNombre(tipo) != 0) return 1;
        Entrada e;
        nombre->CopyCadena(e.nombre, int32_t(sizeof e.nombre));
        e.nombre[31] = 0;
        e.variable = std::move(v);
        entradas.push_back(std::move(e));
    }
    return 0;
}

int Variables::DeclaraTexto(const char* texto) {
    ParserMsb parser;
    if (!texto || parser.Init() != 0) return 1;
    DocumentoMsb* d = parser.ParseTexto(texto, nullptr);
    const int r = d && d->GetRaiz() ? Declara(d->GetRaiz()) : 1;
    // The document is released after Declara has copied the names into the entries, and before the
    // parser that made it.
    if (d) parser.FreeDocumento(d);
    parser.Free();
    return r;
}

// An entry without a type cannot be recreated, so it stops the copy with 1 and leaves the entries
// made so far.
int Variables::Copia(const Variables& otra) {
    if (&otra == this) return 0;
    entradas.clear();
    padre = otra.padre;
    valida = 1;
    for (const Entrada& o : otra.entradas) {
        Entrada e;
        std::memcpy(e.nombre, o.nombre, sizeof e.nombre);
        e.variable = std::make_unique<Variable>();
        if (e.variable->SetTipo(o.variable ? o.variable->GetTipo() : -1) != 0) return 1;
        entradas.push_back(std::move(e));
    }
    return 0;
}

void Variables::Free() {
    entradas.clear();
    valida = 0;
}

// Indices run through this table and then on up the parents. With 3 entries here, the parent's
// entry 1 gets base + 3 + 1. The nearest table wins, so a name here hides the same name in a
// parent. Declaring more entries here shifts the parents' indices, so those found earlier no
// longer fit.
int32_t Variables::FindIndice(const char* nombre, int32_t base) const {
    if (!nombre) return -1;
    for (const Variables* t = this; t; t = t->padre) {
        for (size_t i = 0; i < t->entradas.size(); i++) {
            if (IgualTextoSinCaso(t->entradas[i].nombre, nombre)) return base + int32_t(i);
        }
        base += t->GetNumero();
    }
    return -1;
}

int32_t Variables::GetTipoNombre(const char* nombre, int32_t base) const {
    const int32_t i = FindIndice(nombre, base);
    return i < 0 ? -1 : GetTipo(i, base);
}

// Reverses FindIndice and needs the same base: with 3 entries here and base 0, index 4 becomes
// entry 1 of the parent. The variable returned may belong to a parent, so the methods that write
// through it change the parent's variable.
Variable* Variables::GetValor(int32_t i, int32_t base) const {
    i -= base;
    if (i < 0) return nullptr;
    for (const Variables* t = this; t; t = t->padre) {
        if (i < t->GetNumero()) return t->entradas[size_t(i)].variable.get();
        i -= t->GetNumero();
    }
    return nullptr;
}

int32_t Variables::GetTipo(int32_t i, int32_t base) const {
    const Variable* v = GetValor(i, base);
    return v ? v->GetTipo() : -1;
}

Variable* Variables::GetElemento(int32_t i, uint32_t elemento, bool circular, int32_t base) const {
    const Variable* v = GetValor(i, base);
    return v && v->lista ? v->lista->GetElemento(elemento, circular) : nullptr;
}

void Variables::AsignaValor(int32_t i, const Variable& v, int32_t base) {
    if (Variable* d = GetValor(i, base)) d->Asigna(v);
}

void Variables::AsignaElemento(int32_t i, const Variable& v, uint32_t elemento, int32_t base) {
    Variable* d = GetValor(i, base);
    if (d && d->lista) d->lista->SetElemento(v, elemento);
}

// Adds only where both sides hold a scalar value; lists are left alone.
void Variables::Suma(int32_t i, const Variable& v, int32_t base) {
    Variable* d = GetValor(i, base);
    if (d && d->valor && v.valor) d->valor->Suma(*v.valor);
}

void Variables::Incrementa(int32_t i, int32_t n, int32_t base) {
    Variable* d = GetValor(i, base);
    if (d && d->valor) d->valor->Incrementa(n);
}

void Variables::Log(int32_t i, const Variable& v, int32_t base) {
    if (!GetValor(i, base)) return;
    char texto[512] = {};
    if (v.valor)
        v.valor->ATexto(texto, int32_t(sizeof texto));
    else if (v.lista)
        v.lista->ATexto(texto, int32_t(sizeof texto));
}

int Variables::Valida() {
    if (!valida) return 0;
    int r = 0;
    for (Entrada& e : entradas) {
        const int x = e.variable ? e.variable->Resuelve() : 0;
        if (!r) r = x;
    }
    return r;
}

// No names or count are saved, so the table must already have the same declarations in the same
// order before a load.
int Variables::Serializa(int grabar, StreamGrabacion* s) {
    // Until a parent is set again, indices beyond the table's own entries find nothing.
    if (!grabar) padre = nullptr;
    for (Entrada& e : entradas) {
        // The declared type is taken before loading, because the slot's Serializa replaces the
        // value and list it is read from.
        const int32_t declarado = e.variable ? e.variable->GetTipo() : -1;
        int32_t presente = e.variable ? 1 : 0;
        s->SerializaInt32(grabar, presente);
        if (s->HayError()) return 1;
        if (!presente) {
            if (!grabar) e.variable.reset();
            continue;
        }
        if (!e.variable) e.variable = std::make_unique<Variable>();
        if (e.variable->Serializa(grabar, s) != 0) return 1;
        if (!grabar && declarado >= 0 && e.variable->GetTipo() != declarado) {
            s->MarcaError("a saved script variable is not of its declared type");
            return 1;
        }
    }
    return s->HayError() ? 1 : 0;
}
