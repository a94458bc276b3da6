// Structured text: the memory of one parsed document. Nodes, their arrays and their texts are
// handed out in order from growing blocks and released together with the document.
#pragma once

#include "utils/NodosMsbTexto.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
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
    char* CopiaTexto(const char* texto, size_t n) {
        if (n == 0) return g_CadenaVaciaMsb;
        if (n + 1 > queda_) return CopiaTextoBloqueNuevo(texto, n);
        char* copia = reinterpret_cast<char*>(libre_);
        libre_ += n + 1;
        queda_ -= n + 1;
        CopiaCorta(copia, texto, n);
        copia[n] = 0;
        return copia;
    }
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
    char* CopiaTextoBloqueNuevo(const char* texto, size_t n);
    // Words are short: up to 16 bytes in two overlapping loads and stores, reading only the n
    // bytes given.
    static void CopiaCorta(char* d, const char* s, size_t n) {
        if (n >= 8 && n <= 16) {
            uint64_t a, b;
            std::memcpy(&a, s, 8);
            std::memcpy(&b, s + n - 8, 8);
            std::memcpy(d, &a, 8);
            std::memcpy(d + n - 8, &b, 8);
        } else if (n >= 4 && n < 8) {
            uint32_t a, b;
            std::memcpy(&a, s, 4);
            std::memcpy(&b, s + n - 4, 4);
            std::memcpy(d, &a, 4);
            std::memcpy(d + n - 4, &b, 4);
        } else if (n < 4) {
            d[0] = s[0];
            d[n / 2] = s[n / 2];
            d[n - 1] = s[n - 1];
        } else {
            std::memcpy(d, s, n);
        }
    }

    struct Bloque {
        Bloque* anterior;
        size_t tamano;
    };
    Bloque* ultimo_ = nullptr;
    uint8_t* libre_ = nullptr;
    size_t queda_ = 0;
    size_t siguiente_ = 4 * 1024;
};
