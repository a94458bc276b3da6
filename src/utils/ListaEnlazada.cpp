// Lists and cursors.
#include "utils/ListaEnlazada.h"

void ListaBase::Reset() {
    cabeza_.anterior = &cabeza_;
    cabeza_.siguiente = &cabeza_;
    cabeza_.elemento = 0;
    cuenta_ = 0;
    bloqueos_ = 0;
}

void ListaBase::Vacia() {
    PoolBloques& pool = GetPoolGlobal(POOL_NODOS);
    for (NodoLista* n = cabeza_.siguiente; n != &cabeza_;) {
        NodoLista* s = n->siguiente;
        pool.FreeUnchecked(n);
        n = s;
    }
    Reset();
    generacion_++;
}

NodoLista* ListaBase::NuevoNodo(uintptr_t e) {
    auto* n = static_cast<NodoLista*>(GetPoolGlobal(POOL_NODOS).Alloc());
    if (n) n->elemento = e;
    return n;
}

void ListaBase::Enlaza(NodoLista* nodo, NodoLista* antes) {
    nodo->siguiente = antes;
    nodo->anterior = antes->anterior;
    antes->anterior->siguiente = nodo;
    antes->anterior = nodo;
    cuenta_++;
}

bool ListaBase::AddPalabra(uintptr_t e) {
    if (bloqueos_ != 0) return false;
    NodoLista* n = NuevoNodo(e);
    if (!n) return false;
    Enlaza(n, &cabeza_);
    return true;
}

bool ListaBase::AddCabezaPalabra(uintptr_t e) {
    NodoLista* n = NuevoNodo(e);
    if (!n) return false;
    Enlaza(n, cabeza_.siguiente);
    return true;
}

NodoLista* ListaBase::FindPalabra(uintptr_t e) const {
    for (NodoLista* n = cabeza_.siguiente; n != &cabeza_; n = n->siguiente) {
        if (n->elemento == e) return n;
    }
    return nullptr;
}

bool ListaBase::Remove(NodoLista* nodo) {
    if (!nodo || nodo == &cabeza_) return false;
    nodo->anterior->siguiente = nodo->siguiente;
    nodo->siguiente->anterior = nodo->anterior;
    GetPoolGlobal(POOL_NODOS).FreeUnchecked(nodo);
    cuenta_--;
    return true;
}

bool ListaBase::PopUltimoPalabra(uintptr_t* e) {
    NodoLista* n = GetUltimoNodo();
    if (!n) return false;
    if (e) *e = n->elemento;
    return Remove(n);
}

bool ListaBase::PopPrimeroPalabra(uintptr_t* e) {
    NodoLista* n = GetPrimerNodo();
    if (!n) return false;
    if (e) *e = n->elemento;
    return Remove(n);
}

void IteradorBase::Reset() {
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

bool IteradorBase::InsertaPalabra(uintptr_t e) {
    if (!lista_ || generacion_ != lista_->generacion_) return false;
    NodoLista* n = ListaBase::NuevoNodo(e);
    if (!n) return false;
    // Before the current node in the walking direction.
    NodoLista* antes = atras_ ? actual_->siguiente : actual_;
    lista_->Enlaza(n, antes);
    return true;
}
