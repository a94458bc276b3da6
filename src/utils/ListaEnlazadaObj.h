// Lists whose nodes are heap blocks holding the element itself; emptying the list destroys the
// elements and frees each node.
#pragma once

#include "utils/ListaEnlazada.h"

#include <new>
#include <utility>

template <class T> class ListaEnlazadaObj : public ListaBase {
    static_assert(alignof(T) <= alignof(std::max_align_t), "nodes are plain heap blocks");

public:
    ListaEnlazadaObj() : ListaBase(POOL_HEAP, offsetof(NodoLista, elemento) + sizeof(T), &Destruye) {}

    // The new element, built in its node from the arguments; null while walked or out of memory.
    template <class... Args> T* Add(Args&&... args) { return Construye(AddNodo(), std::forward<Args>(args)...); }
    template <class... Args> T* AddCabeza(Args&&... args) {
        return Construye(AddCabezaNodo(), std::forward<Args>(args)...);
    }
    static T* GetElemento(NodoLista* n) { return n ? static_cast<T*>(Carga(n)) : nullptr; }
    T* GetPrimero() const { return GetElemento(GetPrimerNodo()); }
    T* GetUltimo() const { return GetElemento(GetUltimoNodo()); }

private:
    static void Destruye(void* p) { static_cast<T*>(p)->~T(); }
    template <class... Args> T* Construye(NodoLista* n, Args&&... args) {
        return n ? new (Carga(n)) T(std::forward<Args>(args)...) : nullptr;
    }
};

template <class T> class IteradorListaObj : public IteradorBase {
public:
    IteradorListaObj() = default;
    explicit IteradorListaObj(ListaEnlazadaObj<T>& lista, bool adelante = true) { Begin(lista, adelante); }
    T* Get() const { return ListaEnlazadaObj<T>::GetElemento(GetNodo()); }
};
