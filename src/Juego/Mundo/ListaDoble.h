// The world's deferred events: posted during a tick, delivered to their target at the next swap.
#pragma once

#include "Juego/Bichos/RefSegura.h"
#include "utils/ListaEnlazada.h"

#include <cstdint>

class Referenciable;

class ListaDoble {
public:
    // A posted event. The target is held by a safe reference, so one that dies before the
    // delivery is skipped rather than reached through a dangling pointer.
    struct Evento {
        RefSegura destino;
        int32_t codigo = 0;
        intptr_t argumento = 0;
    };

    ListaDoble() { Init(); }
    ~ListaDoble() { Clear(); }
    ListaDoble(const ListaDoble&) = delete;
    ListaDoble& operator=(const ListaDoble&) = delete;

    void Init();
    // Queues the event for the next swap; dropped while the receiving list is being walked.
    void Add(Referenciable* destino, int32_t codigo, intptr_t argumento);
    // Frees what the last swap delivered, then delivers in posting order what was posted since.
    // Events posted meanwhile wait for the following swap.
    void Swap();
    void Clear();
    int32_t GetNumPendientes() const { return entrantes->GetNumElementos(); }

private:
    static void Vacia(ListaEnlazada<Evento*>& lista);

    ListaEnlazada<Evento*> listaA;
    ListaEnlazada<Evento*> listaB;
    ListaEnlazada<Evento*>* entrantes = &listaA;
    ListaEnlazada<Evento*>* entregados = &listaB;
};
