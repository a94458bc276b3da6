// The program's lists: a circular doubly linked list with a sentinel header whose nodes come from
// global pool 1, walked through IteradorLista cursors. A list being walked refuses additions.
#pragma once

#include "utils/PoolBloques.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

struct NodoLista {
    NodoLista* anterior;
    NodoLista* siguiente;
    uintptr_t elemento;
};

// A node of a list that keeps small records by value.
template <size_t N> struct NodoValor {
    NodoValor* anterior;
    NodoValor* siguiente;
    uint8_t valor[N];
};

// The untyped list; ListaEnlazada<T> gives it its element type.
class ListaBase {
public:
    ListaBase() { Reset(); }
    // Nodes still held go back to their pool, unless the pools are already gone (shut-down).
    ~ListaBase() {
        if (cuenta_ > 0 && PoolGlobalIniciado(POOL_NODOS)) Vacia();
    }
    ListaBase(const ListaBase&) = delete;
    ListaBase& operator=(const ListaBase&) = delete;

    void Reset();
    void Vacia();
    int32_t GetNumElementos() const { return cuenta_; }
    bool IsVacia() const { return cuenta_ == 0; }
    int32_t GetBloqueos() const { return bloqueos_; }

    NodoLista* GetPrimerNodo() const { return cabeza_.siguiente == &cabeza_ ? nullptr : cabeza_.siguiente; }
    NodoLista* GetUltimoNodo() const { return cabeza_.anterior == &cabeza_ ? nullptr : cabeza_.anterior; }
    bool Remove(NodoLista* nodo);

protected:
    bool AddPalabra(uintptr_t e);
    bool AddCabezaPalabra(uintptr_t e);
    NodoLista* FindPalabra(uintptr_t e) const;
    bool PopUltimoPalabra(uintptr_t* e);
    bool PopPrimeroPalabra(uintptr_t* e);

private:
    friend class IteradorBase;
    static NodoLista* NuevoNodo(uintptr_t e);
    void Enlaza(NodoLista* nodo, NodoLista* antes);

    NodoLista cabeza_;
    int32_t cuenta_ = 0;
    int32_t bloqueos_ = 0;
    // Changes when the list is emptied: cursors of an earlier walk then neither step on freed
    // nodes nor give back a lock they no longer hold.
    uint32_t generacion_ = 0;
};

class IteradorBase {
public:
    IteradorBase() { Reset(); }
    ~IteradorBase() { Release(); }
    IteradorBase(const IteradorBase&) = delete;
    IteradorBase& operator=(const IteradorBase&) = delete;

    void Reset();
    void Begin(ListaBase& lista, bool adelante = true);
    void Next();
    void Release();
    bool BorraActual();
    bool IsFin() const;
    bool IsActivo() const { return activo_; }
    NodoLista* GetNodo() const { return IsFin() ? nullptr : actual_; }

protected:
    bool InsertaPalabra(uintptr_t e);
    uintptr_t GetPalabra() const { return IsFin() ? 0 : actual_->elemento; }

private:
    bool activo_ = false;
    bool fin_ = true;
    bool atras_ = true;
    ListaBase* lista_ = nullptr;
    NodoLista* actual_ = nullptr;
    uint32_t generacion_ = 0;
};

template <class T> inline uintptr_t APalabra(T e) {
    static_assert(sizeof(T) <= sizeof(uintptr_t) && std::is_trivially_copyable_v<T>, "list elements are words");
    uintptr_t w = 0;
    std::memcpy(&w, &e, sizeof e);
    return w;
}

template <class T> inline T DePalabra(uintptr_t w) {
    T e;
    std::memcpy(&e, &w, sizeof e);
    return e;
}

template <class T> class ListaEnlazada : public ListaBase {
public:
    // False when the list is being walked or no node can be had; the caller keeps the element.
    bool Add(T e) { return AddPalabra(APalabra(e)); }
    bool AddCabeza(T e) { return AddCabezaPalabra(APalabra(e)); }
    NodoLista* Find(T e) const { return FindPalabra(APalabra(e)); }
    bool Contiene(T e) const { return Find(e) != nullptr; }
    bool RemoveElemento(T e) { return Remove(Find(e)); }
    bool PopUltimo(T* e = nullptr) {
        uintptr_t w = 0;
        if (!PopUltimoPalabra(&w)) return false;
        if (e) *e = DePalabra<T>(w);
        return true;
    }
    bool PopPrimero(T* e = nullptr) {
        uintptr_t w = 0;
        if (!PopPrimeroPalabra(&w)) return false;
        if (e) *e = DePalabra<T>(w);
        return true;
    }
    T GetPrimero() const { return GetPrimerNodo() ? DePalabra<T>(GetPrimerNodo()->elemento) : T{}; }
    T GetUltimo() const { return GetUltimoNodo() ? DePalabra<T>(GetUltimoNodo()->elemento) : T{}; }
    static T GetElemento(const NodoLista* n) { return DePalabra<T>(n->elemento); }
};

template <class T> class IteradorLista : public IteradorBase {
public:
    IteradorLista() = default;
    explicit IteradorLista(ListaEnlazada<T>& lista, bool adelante = true) { Begin(lista, adelante); }
    T Get() const { return DePalabra<T>(GetPalabra()); }
    bool InsertaActual(T e) { return InsertaPalabra(APalabra(e)); }
};
