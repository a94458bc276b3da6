// Lists and cursors.
#include "utils/ListaEnlazada.h"

#include "utils/Memoria.h"

// Keeps the ring of nodes and the cursors that walk it. The sentinel cabeza_ points to itself when
// the list is empty, so linking and unlinking need no null checks. Begin takes a lock in bloqueos_
// that stops AddNodo until Release. Resetting the list changes generacion_, after which older
// cursors report the end and leave the new lock count alone.
void ListaBase::Reset() {
    cabeza_.anterior = &cabeza_;
    cabeza_.siguiente = &cabeza_;
    cabeza_.elemento = 0;
    cuenta_ = 0;
    bloqueos_ = 0;
    generacion_++;
    cambios_++;
}

void ListaBase::Vacia() {
    for (NodoLista* n = cabeza_.siguiente; n != &cabeza_;) {
        // Read before the node is given back, as its links can't be used afterwards.
        NodoLista* s = n->siguiente;
        LiberaNodo(n);
        n = s;
    }
    Reset();
}

NodoLista* ListaBase::NuevoNodo() {
    if (numeroPool_ == POOL_HEAP) return static_cast<NodoLista*>(AllocMemoria(bytesNodo_));
    PoolBloques& pool = GetPoolGlobal(numeroPool_);
    // A pool whose elements are too small for this list's nodes counts as having none, otherwise
    // the payload would run into the next block.
    if (size_t(pool.GetTamanoElemento()) < bytesNodo_) return nullptr;
    return static_cast<NodoLista*>(pool.Alloc());
}

void ListaBase::LiberaNodo(NodoLista* n) {
    // Runs on the payload in place, so it must come before the block is released.
    if (destructor_) destructor_(Carga(n));
    if (numeroPool_ == POOL_HEAP)
        FreeMemoria(n);
    else
        GetPoolGlobal(numeroPool_).FreeUnchecked(n);
}

// Links nodo just before antes; &cabeza_ as antes means the end of the list. antes->anterior is
// changed last because the two lines above still need the old neighbour.
void ListaBase::Enlaza(NodoLista* nodo, NodoLista* antes) {
    nodo->siguiente = antes;
    nodo->anterior = antes->anterior;
    antes->anterior->siguiente = nodo;
    antes->anterior = nodo;
    cuenta_++;
    cambios_++;
}

NodoLista* ListaBase::AddNodo() {
    if (bloqueos_ != 0) return nullptr;
    NodoLista* n = NuevoNodo();
    if (n) Enlaza(n, &cabeza_);
    return n;
}

NodoLista* ListaBase::AddCabezaNodo() {
    NodoLista* n = NuevoNodo();
    if (n) Enlaza(n, cabeza_.siguiente);
    return n;
}

NodoLista* ListaBase::FindPalabra(uintptr_t e) const {
    for (NodoLista* n = cabeza_.siguiente; n != &cabeza_; n = n->siguiente) {
        if (n->elemento == e) return n;
    }
    return nullptr;
}

// The node must belong to this list, which isn't checked. A cursor standing on it would be left on
// a released node; BorraActual steps off first.
bool ListaBase::Remove(NodoLista* nodo) {
    if (!nodo || nodo == &cabeza_) return false;
    nodo->anterior->siguiente = nodo->siguiente;
    nodo->siguiente->anterior = nodo->anterior;
    LiberaNodo(nodo);
    cuenta_--;
    cambios_++;
    return true;
}

bool ListaBase::PopUltimoCarga(void* salida, size_t bytes) {
    NodoLista* n = GetUltimoNodo();
    if (!n) return false;
    // Copied first, because Remove gives the node back.
    if (salida) std::memcpy(salida, Carga(n), bytes);
    return Remove(n);
}

bool ListaBase::PopPrimeroCarga(void* salida, size_t bytes) {
    NodoLista* n = GetPrimerNodo();
    if (!n) return false;
    if (salida) std::memcpy(salida, Carga(n), bytes);
    return Remove(n);
}

void IteradorBase::Reset() {
    Release();
    activo_ = false;
    fin_ = true;
    atras_ = true;
    lista_ = nullptr;
    actual_ = nullptr;
}

void IteradorBase::Begin(ListaBase& lista, bool adelante) {
    Release();
    lista_ = &lista;
    atras_ = !adelante;
    actual_ = adelante ? lista.cabeza_.siguiente : lista.cabeza_.anterior;
    fin_ = actual_ == &lista.cabeza_;
    generacion_ = lista.generacion_;
    // Taken even for an empty list and kept when the walk reaches its end; only Release, another
    // Begin, Reset or the cursor's destruction gives it back.
    lista.bloqueos_++;
    activo_ = true;
}

bool IteradorBase::IsFin() const { return fin_ || !lista_ || generacion_ != lista_->generacion_; }

void IteradorBase::Next() {
    if (IsFin()) return;
    actual_ = atras_ ? actual_->anterior : actual_->siguiente;
    fin_ = actual_ == &lista_->cabeza_;
}

void IteradorBase::Release() {
    if (!activo_) return;
    // After a reset the count no longer includes this cursor's lock, so lowering it would take
    // away another cursor's. The list must still exist here.
    if (lista_ && generacion_ == lista_->generacion_ && lista_->bloqueos_ > 0) lista_->bloqueos_--;
    activo_ = false;
}

bool IteradorBase::BorraActual() {
    if (IsFin()) return false;
    NodoLista* n = actual_;
    actual_ = atras_ ? n->anterior : n->siguiente;
    fin_ = actual_ == &lista_->cabeza_;
    lista_->Remove(n);
    return true;
}

// Works despite the walk's own lock, since it bypasses AddNodo. The cursor stays where it was: at
// B in A B C, a forward walk gives A X B C and a backward one A B X C, and neither goes on to
// visit X.
NodoLista* IteradorBase::InsertaNodo() {
    if (!lista_ || generacion_ != lista_->generacion_) return nullptr;
    NodoLista* n = lista_->NuevoNodo();
    if (!n) return nullptr;
    // Before the current node in the walking direction (at the end: at the end of the walk).
    NodoLista* antes = atras_ ? actual_->siguiente : actual_;
    lista_->Enlaza(n, antes);
    return n;
}
