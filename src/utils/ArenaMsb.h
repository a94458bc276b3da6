// Structured text: the memory of one parsed document. Nodes, their arrays and their texts are
// handed out in order from growing blocks and released together with the document.
#pragma once

#include "utils/NodosMsbTexto.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

class ArenaMsb {
public:
    ArenaMsb() = default;
    ~ArenaMsb() { Free(); }
    ArenaMsb(const ArenaMsb&) = delete;
    ArenaMsb& operator=(const ArenaMsb&) = delete;

    // n bytes aligned for a node or an array of pointers; null when memory runs out.
    void* Alloc(size_t n);
    // A terminated copy of n bytes of texto; the shared empty text for n = 0.
    char* CopiaTexto(const char* texto, size_t n);
    // A node built in the arena. Its destructor is never run: what it holds lives here too.
    template <class T> T* Crea() {
        void* p = Alloc(sizeof(T));
        return p ? new (p) T : nullptr;
    }
    // Releases every block.
    void Free();

    // Where records and lists gather their pairs and elements while they parse (nested ones on
    // top of their parents') before their own arrays are made.
    std::vector<ParMsb> pares;
    std::vector<uint32_t> clavesPares; // a hash of each name in pares, to skip most comparisons
    std::vector<NodoMsb*> nodos;

private:
    // n bytes with no alignment.
    void* Bytes(size_t n);

    struct Bloque {
        Bloque* anterior;
        size_t tamano;
    };
    Bloque* ultimo_ = nullptr;
    uint8_t* libre_ = nullptr;
    size_t queda_ = 0;
    size_t siguiente_ = 4 * 1024;
};
