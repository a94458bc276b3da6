// The overlay identifier stack.
#include "utils/PilaTrazas.h"

// Deletes one chosen occurrence of a byte from the list: k counts down on matches, so values 5, 7,
// 5 with k = 1 lose the last node.
void PilaTrazas::Find(uint8_t valor, int32_t k) {
    if (k < 0 || k >= lista_.GetNumElementos()) return;
    for (NodoLista* n = lista_.GetPrimerNodo(); n; n = lista_.GetSiguiente(n)) {
        if (ListaEnlazada<uint8_t>::GetElemento(n) != valor) continue;
        if (k-- == 0) {
            lista_.Remove(n);
            return;
        }
    }
}

PilaTrazas& GetPilaTrazas() {
    static PilaTrazas pila;
    return pila;
}
