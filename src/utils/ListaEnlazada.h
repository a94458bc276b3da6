// The program's lists: a circular doubly linked list with a sentinel header whose nodes come from
// global pool 1, walked through IteradorLista cursors. A list being walked refuses additions.
#pragma once

#include "utils/PoolBloques.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// A node: the two links, then the payload (one word for ListaEnlazada, a record for the others).
struct NodoLista {
    NodoLista* anterior;
    NodoLista* siguiente;
    uintptr_t elemento;
};

// The size of a node that keeps an N-byte record by value.
template <size_t N> struct NodoValor {
    NodoValor* anterior;
    NodoValor* siguiente;
    uint8_t valor[N];
};

// Pool number 0: the nodes are heap blocks of their own (ListaEnlazadaObj).
constexpr int POOL_HEAP = 0;

// The untyped list; the templates below give it its element type.
class ListaBase {
public:
    ListaBase() { Reset(); }
    // Nodes still held are given back, unless their pool is already gone (shut-down).
    ~ListaBase() {
        if (cuenta_ > 0 && (numeroPool_ == POOL_HEAP || PoolGlobalIniciado(numeroPool_))) Vacia();
    }
    ListaBase(const ListaBase&) = delete;
    ListaBase& operator=(const ListaBase&) = delete;

    // An empty ring, count and lock count 0; nodes are not freed.
    void Reset();
    // Gives every node back and resets: the lock count is 0 afterwards even while cursors walk.
    void Vacia();
    int32_t GetNumElementos() const { return cuenta_; }
    bool IsVacia() const { return cuenta_ == 0; }
    int32_t GetBloqueos() const { return bloqueos_; }
    // Counts every link, unlink and reset: an index built from the list is current while it stays.
    uint64_t GetCambios() const { return cambios_; }

    NodoLista* GetPrimerNodo() const { return cabeza_.siguiente == &cabeza_ ? nullptr : cabeza_.siguiente; }
    NodoLista* GetUltimoNodo() const { return cabeza_.anterior == &cabeza_ ? nullptr : cabeza_.anterior; }
    // The node after (or before) n, null past the end.
    NodoLista* GetSiguiente(const NodoLista* n) const { return n->siguiente == &cabeza_ ? nullptr : n->siguiente; }
    NodoLista* GetAnterior(const NodoLista* n) const { return n->anterior == &cabeza_ ? nullptr : n->anterior; }
    // Unlinks and gives back a node; false for null. Works while the list is walked.
    bool Remove(NodoLista* nodo);

protected:
    using DestructorCarga = void (*)(void*);
    ListaBase(int numeroPool, size_t bytesNodo, DestructorCarga destructor) {
        numeroPool_ = numeroPool;
        bytesNodo_ = bytesNodo;
        destructor_ = destructor;
        Reset();
    }

    static void* Carga(NodoLista* n) { return reinterpret_cast<uint8_t*>(n) + offsetof(NodoLista, elemento); }
    static const void* Carga(const NodoLista* n) {
        return reinterpret_cast<const uint8_t*>(n) + offsetof(NodoLista, elemento);
    }
    // A new node linked at the end (null while walked or when no node can be had) or at the front.
    NodoLista* AddNodo();
    NodoLista* AddCabezaNodo();
    NodoLista* FindPalabra(uintptr_t e) const;
    // The payload of the last (first) node is copied out before the node goes back.
    bool PopUltimoCarga(void* salida, size_t bytes);
    bool PopPrimeroCarga(void* salida, size_t bytes);

private:
    friend class IteradorBase;
    NodoLista* NuevoNodo();
    void LiberaNodo(NodoLista* n);
    void Enlaza(NodoLista* nodo, NodoLista* antes);

    NodoLista cabeza_;
    int32_t cuenta_ = 0;
    int32_t bloqueos_ = 0;
    int numeroPool_ = POOL_NODOS;
    size_t bytesNodo_ = sizeof(NodoLista);
    DestructorCarga destructor_ = nullptr;
    // Changes when the list is emptied or reset: cursors of an earlier walk then neither step on
    // freed nodes nor give back a lock they no longer hold.
    uint32_t generacion_ = 0;
    uint64_t cambios_ = 0;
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
    // Removes the current node and moves to the one Next would have reached; false at the end.
    bool BorraActual();
    bool IsFin() const;
    bool IsActivo() const { return activo_; }
    NodoLista* GetNodo() const { return IsFin() ? nullptr : actual_; }

protected:
    // A new node placed before the current one in the walking direction; null when none.
    NodoLista* InsertaNodo();
    const void* GetCarga() const { return IsFin() ? nullptr : ListaBase::Carga(actual_); }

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
    bool Add(T e) { return Pon(AddNodo(), e); }
    bool AddCabeza(T e) { return Pon(AddCabezaNodo(), e); }
    NodoLista* Find(T e) const { return FindPalabra(APalabra(e)); }
    bool Contiene(T e) const { return Find(e) != nullptr; }
    bool RemoveElemento(T e) { return Remove(Find(e)); }
    bool PopUltimo(T* e = nullptr) {
        uintptr_t w = 0;
        return PopUltimoCarga(&w, sizeof w) && Copia(w, e);
    }
    bool PopPrimero(T* e = nullptr) {
        uintptr_t w = 0;
        return PopPrimeroCarga(&w, sizeof w) && Copia(w, e);
    }
    T GetPrimero() const { return GetPrimerNodo() ? GetElemento(GetPrimerNodo()) : T{}; }
    T GetUltimo() const { return GetUltimoNodo() ? GetElemento(GetUltimoNodo()) : T{}; }
    static T GetElemento(const NodoLista* n) { return DePalabra<T>(n->elemento); }

private:
    static bool Pon(NodoLista* n, T e) {
        if (n) n->elemento = APalabra(e);
        return n != nullptr;
    }
    static bool Copia(uintptr_t w, T* e) {
        if (e) *e = DePalabra<T>(w);
        return true;
    }
};

template <class T> class IteradorLista : public IteradorBase {
public:
    IteradorLista() = default;
    explicit IteradorLista(ListaEnlazada<T>& lista, bool adelante = true) { Begin(lista, adelante); }
    T Get() const { return IsFin() ? T{} : ListaEnlazada<T>::GetElemento(GetNodo()); }
    bool InsertaActual(T e) {
        NodoLista* n = InsertaNodo();
        if (n) n->elemento = APalabra(e);
        return n != nullptr;
    }
};
