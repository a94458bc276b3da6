// Typed script values: the type ids and their names, the value base with its operations, the
// eleven scalar value classes and their creator.
#pragma once

#include "Juego/Mision/RefMiembro.h"

#include <cstdint>

// Gives scripts one common interface over values of different types. CreaValor picks the class
// from a type id, Lee fills the object from a node, and Resuelve binds names where the class needs
// it; copying, comparing, printing and saving then go through virtual methods. The tipo tag says
// which class an object has, and the code casts on it without further checks. Comparisons take
// variable slots, so a class can accept operands of related types. Pointers to world objects are
// borrowed: no class here deletes them.
class Bicho;
class EntradaNombre;
class NodoMsb;
class PoligonoSuelo;
class StreamGrabacion;
class Variable;

// Type ids: 0..10 scalar, 11..20 lists.
enum : int32_t {
    // Doubles as the "no type" result of the lookups, so it must stay outside the range of real
    // ids.
    TDS_INDEFINIDO = -1,
    // The ids index the name table and the switch in CreaValor, so reordering them means
    // reordering the names as well.
    TDS_ETIQUETA = 0,
    TDS_CADENA = 1,
    TDS_NUMERO = 2,
    TDS_ANGULO = 3,
    TDS_POSXYZESC = 4,
    TDS_POSPREDEF = 5,
    TDS_ESTADOLOGICO = 6,
    TDS_BOOL = 7,
    TDS_BICHO = 8,
    TDS_MIEMBRO = 9,
    TDS_FLAGSREACT = 10,
    // The lists do not follow the order of the scalars, so the element type comes from a table,
    // not from a subtraction. Labels and angles have no list type.
    TDS_LISTA_POSPREDEF = 11,
    TDS_LISTA_BICHO = 12,
    TDS_LISTA_MIEMBRO = 13,
    TDS_LISTA_BOOL = 14,
    TDS_LISTA_NUMERO = 15,
    TDS_LISTA_CADENA = 16,
    TDS_LISTA_POSXYZESC = 17,
    TDS_LISTA_ESTADOLOGICO = 18,
    TDS_LISTA_FLAGSREACT = 19,
    TDS_MULTITIPO = 20,
};
constexpr int32_t kUltimoTipoEscalar = TDS_FLAGSREACT;
constexpr int32_t kPrimerTipoLista = TDS_LISTA_POSPREDEF;
// Checked against the number of names at build time, so it must move when a type is added at the
// end.
constexpr int32_t kUltimoTipoLista = TDS_MULTITIPO;

// The id of a type name (any case); -1 when unknown.
int32_t GetTipoDato(const char* nombre);
// "DESCONOCIDO" outside the table.
const char* NombreTipoDato(int32_t tipo);
// The element type of a list type; -1 for any other id (and for the multi-type list).
int32_t GetTipoElemento(int32_t tipo);

// Binary angles: 2^32 per turn; degrees truncated towards zero both ways.
int32_t GradosDeAnguloScript(uint32_t angulo);
// Whole turns drop out: 450 and 90 degrees both give 1073741824. Values too large for 64 bits, and
// not-a-number, give 0.
uint32_t AnguloScriptDeGrados(double grados);

// Base of the scalar values. Most operations have a neutral default, so a class overrides only
// those that make sense for it, and an unsupported one does nothing or answers false instead of
// failing.
class ValorScript {
public:
    // Each derived constructor passes its own id, which keeps the tag and the real class in step.
    explicit ValorScript(int32_t t) : tipo(t) {}
    // Virtual because CreaValor hands objects out as base pointers and they are deleted through
    // them.
    virtual ~ValorScript() = default;
    // A class without its own version keeps its contents.
    virtual void Reset() {}
    // A literal from the node; palabras, when given, is the pair {true word, false word}. 0 = read.
    virtual int Lee(const NodoMsb* nodo, const char* nombreScript, const char* nombreGrupo, int32_t linea,
                    const char* const* palabras) = 0;
    // Binds names to the world's objects; 0 = bound.
    virtual int Resuelve() { return 0; }
    // Copies a value of the same type; another type is ignored.
    virtual void Copia(const ValorScript& otro) = 0;
    // Only numbers add up; for the other classes this and Incrementa have no effect.
    virtual void Suma(const ValorScript&) {}
    virtual void Incrementa(int32_t) {}
    // The text, cut to the buffer; the length written including the terminator.
    virtual int32_t ATexto(char* buffer, int32_t tamano) const;
    // Labels, texts and world positions keep this default, so used as a condition they are false
    // whatever they hold.
    virtual bool EsCierto() const { return false; }
    // Operands are variable slots; one that holds no scalar value compares false.
    virtual bool Igual(const Variable&) const { return false; }
    // Only labels, numbers and angles define an order.
    virtual bool Menor(const Variable&) const { return false; }
    // Takes left operand, operator id and right operand, and stores the result in this object.
    // Only ValorBool implements it.
    virtual void Opera(const Variable&, int32_t, const Variable&) {}
    // The value's own bytes.
    virtual int Serializa(int, StreamGrabacion*) { return 0; }

    // Copia and the comparisons cast according to this tag, so changing it after construction
    // would make them read the wrong class.
    int32_t tipo;
};

// Null for an id outside 0..10.
ValorScript* CreaValor(int32_t tipo);

// A jump target: the name comes from the script, and destino, once set, is what comparisons use.
class ValorEtiqueta : public ValorScript {
public:
    ValorEtiqueta() : ValorScript(TDS_ETIQUETA) {}
    void Reset() override;
    int Lee(const NodoMsb* nodo, const char*, const char*, int32_t, const char* const*) override;
    void Copia(const ValorScript& otro) override;
    int32_t ATexto(char* buffer, int32_t tamano) const override;
    bool Igual(const Variable& otra) const override;
    bool Menor(const Variable& otra) const override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // Saved as a block of 32 bytes, so another size would change the saved layout.
    char nombre[32] = {};
    // The statement it leads to; -1 until resolved.
    int32_t destino = -1;
};

// A short text of at most 31 characters, compared without regard to case.
class ValorCadena : public ValorScript {
public:
    ValorCadena() : ValorScript(TDS_CADENA) {}
    // Clearing the first byte is enough, since printing and comparing stop at the terminator.
    void Reset() override { texto[0] = 0; }
    int Lee(const NodoMsb* nodo, const char*, const char*, int32_t, const char* const*) override;
    void Copia(const ValorScript& otro) override;
    int32_t ATexto(char* buffer, int32_t tamano) const override;
    bool Igual(const Variable& otra) const override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    char texto[32] = {};
};

// A signed 32-bit integer, the one class that supports adding. It can be compared with numbers and
// with angles in whole degrees.
class ValorNumero : public ValorScript {
public:
    ValorNumero() : ValorScript(TDS_NUMERO) {}
    void Reset() override { valor = 0; }
    int Lee(const NodoMsb* nodo, const char*, const char*, int32_t, const char* const*) override;
    void Copia(const ValorScript& otro) override;
    void Suma(const ValorScript& otro) override;
    // Wraps like the 32-bit word it is.
    void Incrementa(int32_t n) override { valor = int32_t(uint32_t(valor) + uint32_t(n)); }
    int32_t ATexto(char* buffer, int32_t tamano) const override;
    // Only positive numbers are true: 0 and -1 both count as false.
    bool EsCierto() const override { return valor > 0; }
    bool Igual(const Variable& otra) const override;
    bool Menor(const Variable& otra) const override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t valor = 0;
};

// A binary angle, read from degrees and printed as whole degrees from -180 to 179.
class ValorAngulo : public ValorScript {
public:
    ValorAngulo() : ValorScript(TDS_ANGULO) {}
    void Reset() override { angulo = 0; }
    int Lee(const NodoMsb* nodo, const char*, const char*, int32_t, const char* const*) override;
    void Copia(const ValorScript& otro) override;
    int32_t ATexto(char* buffer, int32_t tamano) const override;
    // Tests the binary word, so an angle of half a degree is true although it prints as 0.
    bool EsCierto() const override { return angulo != 0; }
    bool Igual(const Variable& otra) const override;
    bool Menor(const Variable& otra) const override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // The full 32-bit range is one turn, so overflow is simply another lap.
    uint32_t angulo = 0;
};

// A point together with the ground polygon it lies on; a literal without a polygon is not
// accepted.
class ValorPosXYZEsc : public ValorScript {
public:
    ValorPosXYZEsc() : ValorScript(TDS_POSXYZESC) {}
    void Reset() override;
    int Lee(const NodoMsb* nodo, const char* nombreScript, const char*, int32_t, const char* const*) override;
    void Copia(const ValorScript& otro) override;
    int32_t ATexto(char* buffer, int32_t tamano) const override;
    bool Igual(const Variable& otra) const override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    float x = 0.0f, y = 0.0f, z = 0.0f;
    // Null until a position is read, copied or loaded.
    PoligonoSuelo* poligono = nullptr;
};

class ValorPosPredef : public ValorScript {
public:
    ValorPosPredef() : ValorScript(TDS_POSPREDEF) {}
    void Reset() override { entrada = nullptr; }
    int Lee(const NodoMsb* nodo, const char*, const char*, int32_t, const char* const*) override;
    void Copia(const ValorScript& otro) override;
    int32_t ATexto(char* buffer, int32_t tamano) const override;
    // Depends on the entry's occupant, not just on having an entry.
    bool EsCierto() const override;
    bool Igual(const Variable& otra) const override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    EntradaNombre* entrada = nullptr;
};

class ValorEstadoLogico : public ValorScript {
public:
    ValorEstadoLogico() : ValorScript(TDS_ESTADOLOGICO) {}
    void Reset() override { estado = -1; }
    int Lee(const NodoMsb* nodo, const char*, const char*, int32_t, const char* const*) override;
    void Copia(const ValorScript& otro) override;
    int32_t ATexto(char* buffer, int32_t tamano) const override;
    // Tests against -1 because 0 is a valid posture.
    bool EsCierto() const override { return estado != -1; }
    bool Igual(const Variable& otra) const override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t estado = -1;
};

// Holds the result of conditions as well as literals, which may use their own pair of words.
class ValorBool : public ValorScript {
public:
    ValorBool() : ValorScript(TDS_BOOL) {}
    void Reset() override { valor = 0; }
    int Lee(const NodoMsb* nodo, const char*, const char*, int32_t, const char* const* palabras) override;
    void Copia(const ValorScript& otro) override;
    int32_t ATexto(char* buffer, int32_t tamano) const override;
    bool EsCierto() const override { return valor != 0; }
    bool Igual(const Variable& otra) const override;
    // The operators of the table; another id leaves the value alone.
    void Opera(const Variable& a, int32_t operador, const Variable& b) override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // Kept at 0 or 1, because Igual compares the byte itself.
    uint8_t valor = 0;
};

// A creature known by name, with a pointer that is valid only after Resuelve.
class ValorBicho : public ValorScript {
public:
    ValorBicho() : ValorScript(TDS_BICHO) {}
    int Lee(const NodoMsb* nodo, const char*, const char*, int32_t, const char* const*) override;
    // "-" stands for no creature.
    int Resuelve() override;
    void Copia(const ValorScript& otro) override;
    int32_t ATexto(char* buffer, int32_t tamano) const override;
    // False before binding and also for "-".
    bool EsCierto() const override { return bicho != nullptr; }
    bool Igual(const Variable& otra) const override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    Bicho* bicho = nullptr;
    // The lasting identity: it is what gets saved, and the pointer is found again from it.
    char nombre[32] = {};
};

// A reference that may lead to a creature or to an ente; ref.clase tells which.
class ValorMiembro : public ValorScript {
public:
    ValorMiembro() : ValorScript(TDS_MIEMBRO) {}
    void Reset() override { ref.Vacia(); }
    int Lee(const NodoMsb* nodo, const char*, const char*, int32_t, const char* const*) override;
    // The binding is done by the reference itself, which fills its own pointers.
    int Resuelve() override { return ref.Resolve(); }
    void Copia(const ValorScript& otro) override;
    int32_t ATexto(char* buffer, int32_t tamano) const override;
    bool EsCierto() const override;
    bool Igual(const Variable& otra) const override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    RefMiembro ref;
};

// A set of flags in one word; equality needs exactly the same bits.
class ValorFlagsReact : public ValorScript {
public:
    ValorFlagsReact() : ValorScript(TDS_FLAGSREACT) {}
    void Reset() override { mascara = 0; }
    int Lee(const NodoMsb* nodo, const char*, const char*, int32_t, const char* const*) override;
    void Copia(const ValorScript& otro) override;
    int32_t ATexto(char* buffer, int32_t tamano) const override;
    // One flag is enough to be true, whichever it is.
    bool EsCierto() const override { return mascara != 0; }
    bool Igual(const Variable& otra) const override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    uint32_t mascara = 0;
};
