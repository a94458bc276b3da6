// The stack of overlay identifiers used by the game screen and the viewers: a list of byte
// values whose last node is the top.
#pragma once

#include "utils/ListaEnlazada.h"

#include <cstdint>

class PilaTrazas {
public:
    // Appends a value unless the stack is being walked (or no node can be had).
    bool Push(uint8_t valor) { return lista_.Add(valor); }
    // The top value; 0 when empty.
    uint8_t GetTop() const { return lista_.GetUltimo(); }
    bool IsTopVacio() const { return GetTop() == 0; }
    // Removes the k-th node (from 0, counted from the bottom) among those holding the value.
    void Find(uint8_t valor, int32_t k);
    int32_t GetNumElementos() const { return lista_.GetNumElementos(); }
    ListaEnlazada<uint8_t>& GetLista() { return lista_; }

private:
    ListaEnlazada<uint8_t> lista_;
};

// The process-wide stack.
PilaTrazas& GetPilaTrazas();
