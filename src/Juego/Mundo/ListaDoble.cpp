// The world's deferred events.
#include "Juego/Mundo/ListaDoble.h"

#include "Juego/Bichos/Referenciable.h"

#include <utility>

// Alternates two event lists: Add fills one while the other holds what was last delivered. Swap
// exchanges their roles, so a delivered event is freed at the following Swap or by Clear.
void ListaDoble::Init() {
    entrantes = &listaA;
    entregados = &listaB;
}

void ListaDoble::Add(Referenciable* destino, int32_t codigo, intptr_t argumento) {
    if (!destino) return;
    auto* e = new Evento;
    RefSegura::Set(&e->destino, destino);
    e->codigo = codigo;
    e->argumento = argumento;
    if (!entrantes->Add(e)) delete e;
}

void ListaDoble::Vacia(ListaEnlazada<Evento*>& lista) {
    Evento* e = nullptr;
    while (lista.PopPrimero(&e)) delete e;
}

void ListaDoble::Swap() {
    std::swap(entrantes, entregados);
    // Exchanging first means that events posted from a NotifyEvento below go into this emptied
    // list, not the one being walked.
    Vacia(*entrantes);
    for (IteradorLista<Evento*> it(*entregados); !it.IsFin(); it.Next()) {
        Evento* e = it.Get();
        if (Referenciable* r = GetObjetivo<Referenciable>(e->destino)) r->NotifyEvento(e->codigo, e->argumento);
    }
}

void ListaDoble::Clear() {
    Vacia(listaA);
    Vacia(listaB);
}
