// A list walked while other code wants to change it: additions, removals and clears wait in a
// command queue (nodes of the queue pool) until the queue is applied.
#pragma once

#include "utils/ListaEnlazada.h"
#include "utils/ListaValores.h"

#include <cstdint>
#include <cstring>
#include <vector>

enum ComandoListaDiferida : int32_t { CMD_LISTA_ALTA = 1, CMD_LISTA_BAJA = 2, CMD_LISTA_VACIA = 3 };

// A queued command: the command word and the element (a pointer, kept as bytes so that the record
// stays 4-byte aligned and fits a 12-byte pool node).
struct ComandoCola {
    int32_t comando;
    uint8_t elemento[sizeof(void*)];
};

template <class T> class ListaDiferida {
public:
    // False when the queue is locked or has no free node; the command is then lost.
    bool Encola(int32_t comando, T e) {
        ComandoCola c{comando, {}};
        std::memcpy(c.elemento, &e, sizeof e);
        return cola.Add(c);
    }

    // Among the members, unless a later queued addition or removal of it says otherwise.
    bool EstaPresente(T e) const {
        bool presente = miembros.Contiene(e);
        for (NodoLista* n = cola.GetPrimerNodo(); n; n = cola.GetSiguiente(n)) {
            ComandoCola c = ListaValores<ComandoCola>::GetValor(n);
            if (c.comando != CMD_LISTA_ALTA && c.comando != CMD_LISTA_BAJA) continue;
            if (Elemento(c) == e) presente = c.comando == CMD_LISTA_ALTA;
        }
        return presente;
    }

    // The members as they will stand once the queue is applied, in the same order; the list and its
    // queue stay as they are.
    std::vector<T> MiembrosTrasCola() const {
        std::vector<T> r;
        for (NodoLista* m = miembros.GetPrimerNodo(); m; m = miembros.GetSiguiente(m))
            r.push_back(ListaEnlazada<T>::GetElemento(m));
        for (NodoLista* n = cola.GetPrimerNodo(); n; n = cola.GetSiguiente(n)) {
            const ComandoCola c = ListaValores<ComandoCola>::GetValor(n);
            if (c.comando == CMD_LISTA_ALTA) {
                r.push_back(Elemento(c));
            } else if (c.comando == CMD_LISTA_BAJA) {
                // As the list's own removal: the first one that matches.
                for (auto it = r.begin(); it != r.end(); ++it)
                    if (*it == Elemento(c)) {
                        r.erase(it);
                        break;
                    }
            } else if (c.comando == CMD_LISTA_VACIA) {
                r.clear();
            }
        }
        return r;
    }

    int32_t CuentaMiembro(T e) const {
        int32_t n = 0;
        for (NodoLista* m = miembros.GetPrimerNodo(); m; m = miembros.GetSiguiente(m))
            if (ListaEnlazada<T>::GetElemento(m) == e) n++;
        return n;
    }

    // Applies the queue in order; the queue is locked while it is applied.
    void Aplica() {
        IteradorValores<ComandoCola> it(cola);
        while (!it.IsFin()) {
            ComandoCola c = it.Get();
            T e = Elemento(c);
            if (c.comando == CMD_LISTA_ALTA)
                miembros.Add(e);
            else if (c.comando == CMD_LISTA_BAJA)
                miembros.RemoveElemento(e);
            else if (c.comando == CMD_LISTA_VACIA)
                miembros.Vacia();
            it.BorraActual();
        }
    }

    // Queues a clear and applies the queue.
    void VaciaYAplica() {
        Encola(CMD_LISTA_VACIA, T{});
        Aplica();
    }

    // Forgets an element that is going away: every membership and every queued command naming it.
    void Olvida(T e) {
        while (miembros.RemoveElemento(e)) {
        }
        IteradorValores<ComandoCola> it(cola);
        while (!it.IsFin()) {
            ComandoCola c = it.Get();
            if (c.comando != CMD_LISTA_VACIA && Elemento(c) == e)
                it.BorraActual();
            else
                it.Next();
        }
    }

    // Drops members and commands alike.
    void Libera() {
        cola.Vacia();
        miembros.Vacia();
    }

    static T Elemento(const ComandoCola& c) {
        T e;
        std::memcpy(&e, c.elemento, sizeof e);
        return e;
    }

    int32_t recorridos = 0;
    ListaEnlazada<T> miembros;
    ListaValores<ComandoCola> cola;
};
