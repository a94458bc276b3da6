// Script variables: the slot that holds one value or one list, the list value, and the named
// table whose global indices run on up its chain of parent tables.
#pragma once

#include "Juego/Scripts/ValorScript.h"

#include <cstdint>
#include <memory>
#include <vector>

class NodoMsb;
class StreamGrabacion;
class ListaValoresScript;

class Variable {
public:
    Variable();
    ~Variable();
    // 0..10 a scalar value (the present one reset when of that type), 11..20 a list of that type;
    // above 20 nothing. 1 for a negative id or when nothing could be set.
    int SetTipo(int32_t tipo);
    int SetTipoNombre(const char* nombre) { return SetTipo(GetTipoDato(nombre)); }
    int32_t GetTipo() const;
    void Asigna(const Variable& otra);
    void Free();
    int Resuelve();
    // A list element may not hold a list of its own.
    int Serializa(int grabar, StreamGrabacion* s, bool esElemento = false);
    // A new variable of the same type and contents; null when the type cannot be made.
    std::unique_ptr<Variable> Duplica() const;

    std::unique_ptr<ValorScript> valor;
    std::unique_ptr<ListaValoresScript> lista;
};

class ListaValoresScript {
public:
    // Empties the list and takes the type; 1 when it is no list type.
    int SetTipo(int32_t t);
    int Lee(const NodoMsb* nodo, const char* nombreScript, const char* nombreGrupo, int32_t linea);
    void Copia(const ListaValoresScript& otra);
    // The index taken as unsigned: modulo the count when circular, else clamped to the last; null
    // for an empty list either way.
    Variable* GetElemento(uint32_t i, bool circular) const;
    // At the count appends a copy, below it copies into the element, beyond it does nothing.
    void SetElemento(const Variable& valor, uint32_t i);
    int32_t ATexto(char* buffer, int32_t n) const;
    int32_t GetNum() const { return int32_t(elementos.size()); }

    int32_t tipo = -1;
    std::vector<std::unique_ptr<Variable>> elementos;
};

class Variables {
public:
    struct Entrada {
        char nombre[32] = {};
        std::unique_ptr<Variable> variable;
    };

    void Init(const Variables* padreNuevo);
    // Declares the child VARIABLES of the node (the node itself when esElNodo); a missing node is
    // an error only when obligatorio.
    int Load(const NodoMsb* nodo, bool esElNodo, const Variables* padreNuevo, bool obligatorio);
    // Appends the pairs {type name, variable name} of a flat list; an odd count adds nothing, the
    // first unknown type stops the declaring. 0 when all were declared.
    int Declara(const NodoMsb* nodo);
    int DeclaraTexto(const char* texto);
    // The same names and types, empty values, the same parent.
    int Copia(const Variables& otra);
    void Free();

    int32_t FindIndice(const char* nombre, int32_t base = 0) const;
    int32_t GetTipoNombre(const char* nombre, int32_t base = 0) const;
    Variable* GetValor(int32_t i, int32_t base = 0) const;
    int32_t GetTipo(int32_t i, int32_t base = 0) const;
    Variable* GetElemento(int32_t i, uint32_t elemento, bool circular, int32_t base = 0) const;
    void AsignaValor(int32_t i, const Variable& v, int32_t base = 0);
    void AsignaElemento(int32_t i, const Variable& v, uint32_t elemento, int32_t base = 0);
    void Suma(int32_t i, const Variable& v, int32_t base = 0);
    void Incrementa(int32_t i, int32_t n, int32_t base = 0);
    void Log(int32_t i, const Variable& v, int32_t base = 0);
    // The first failing binding of the entries (all are tried); 0 for an invalid table.
    int Valida();
    // Each entry's variable in table order; the names and the count are the declaration's. On
    // load the parent is cleared.
    int Serializa(int grabar, StreamGrabacion* s);
    int32_t GetNumero() const { return int32_t(entradas.size()); }

    uint8_t valida = 0;
    std::vector<Entrada> entradas;
    const Variables* padre = nullptr;
};
