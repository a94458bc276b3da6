// Expressions of full creature scripts: the operand node (literal, variable, built-in call,
// condition, list element), the condition, the call's arguments and the shape tests of argument
// nodes.
#pragma once

#include "Juego/Scripts/Variables.h"

#include <cstdint>
#include <memory>
#include <vector>

class ArgumentosFuncion;
class ExpresionCondicional;
class NodoMsb;
struct DescSentencia;
struct FuncionInterna;

// Who is being read, for the messages of a failed read.
struct ContextoLectura {
    const char* script = "";
    const char* grupo = "";
    int32_t linea = 0;
};

class Operando {
public:
    static constexpr int32_t kDesconocido = -1;
    static constexpr int32_t kLiteral = 0;
    static constexpr int32_t kVariable = 1;
    static constexpr int32_t kLlamada = 2;
    static constexpr int32_t kCondicion = 3;
    static constexpr int32_t kElemento = 4;
    // Type given to Lee for "whatever type the node has".
    static constexpr int32_t kTipoCualquiera = -2;

    Operando();
    ~Operando();
    Operando(const Operando&) = delete;
    Operando& operator=(const Operando&) = delete;

    // Reads one argument node of the required type; palabras is the boolean word pair. 0 = read.
    int Lee(const NodoMsb* nodo, int32_t tipo, const Variables* variables, const ContextoLectura& ctx,
            const char* const* palabras);
    // The slot that holds the current value; null when there is none. A call's result is its own.
    Variable* GetValor(const Variables* variables);
    // Writes through a variable or a list element (at the evaluated index); others ignore it.
    void Asigna(const Variable& valor, Variables* variables);
    int Resuelve();
    void Free();
    int32_t GetTipo() const { return tipo; }

    int32_t clase = kDesconocido;
    int32_t tipo = -1;
    std::unique_ptr<Variable> literal;
    int32_t indiceVariable = -1;
    // The index written in the node (a number, 0 otherwise); kept for what reads the node back.
    int32_t indiceEscritura = 0;
    std::unique_ptr<Operando> indice;
    uint8_t circular = 0;
    std::unique_ptr<ArgumentosFuncion> argumentos;
    int32_t funcion = -1;
    std::unique_ptr<ExpresionCondicional> condicion;
    // A call's own copy of its result, so that nested calls of one result type stay apart.
    std::unique_ptr<Variable> resultado;
};

class ExpresionCondicional {
public:
    int Lee(const NodoMsb* nodo, const Variables* variables, const ContextoLectura& ctx);
    // The boolean result of the operator over the operands' present values.
    Variable* Evalua(const Variables* variables);
    int Resuelve();

    uint8_t valida = 0;
    std::unique_ptr<Operando> izquierdo;
    std::unique_ptr<Operando> derecho;
    int32_t operador = -1;
    int32_t tipo = TDS_BOOL;
    std::unique_ptr<Variable> resultado;
};

// The arguments of a built-in call or a statement: one operand per declared argument, the left
// out trailing ones read from the defaults text.
class ArgumentosFuncion {
public:
    // The given arguments are the elements from "primero" on of the node (numDados of them).
    int Lee(const NodoMsb* nodo, int32_t primero, int32_t numDados, int32_t numArgs, int32_t numOpcionales,
            const int32_t* tipos, const char* defectos, const char* const (*palabras)[2], const Variables* variables,
            const ContextoLectura& ctx);
    int LeeFuncion(const NodoMsb* nodo, const FuncionInterna& f, const Variables* variables,
                   const ContextoLectura& ctx);
    // Null beyond the count.
    Variable* GetValor(int32_t k, const Variables* variables);
    Operando* GetOperando(int32_t k);
    int32_t GetNum() const { return int32_t(operandos.size()); }
    int Resuelve();

    std::vector<std::unique_ptr<Operando>> operandos;
};

// Shapes of argument nodes.
bool EsVariable(const NodoMsb* nodo);
bool EsElementoLista(const NodoMsb* nodo);
bool EsElementoListaAcotado(const NodoMsb* nodo);
bool EsLlamadaFuncion(const NodoMsb* nodo);
bool EsCondicion(const NodoMsb* nodo);
// The text after the '$' (31 characters); 1 when the node's text does not start with '$'.
int GetNombreVariable(const NodoMsb* nodo, char nombre[32]);
// The first element's text after the '%'; 1 when it is no call.
int GetNombreFuncion(const NodoMsb* nodo, char nombre[32]);
// The type of an argument node; -1 when it cannot be told.
int32_t GetTipoExpresion(const NodoMsb* nodo, const Variables* variables);
