// Unique entity names: a prefix followed by a counter of at least five digits kept per prefix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class StreamGrabacion;

class GeneradorNombres {
public:
    static constexpr int32_t kLongNombre = 32;
    // A longer prefix is cut so that five digits still fit in a name.
    static constexpr size_t kMaxPrefijo = 26;
    // A saved counter count above this is a damaged save.
    static constexpr int32_t kMaxContadores = 100000;

    struct Contador {
        char prefijo[kLongNombre] = {};
        int32_t contador = 0;
    };

    // No counters, not set up.
    int Init() {
        contadores.clear();
        listo = 0;
        return 0;
    }
    // Forgets the counters and is set up; 0.
    int Reinicia() {
        contadores.clear();
        listo = 1;
        return 0;
    }
    void Libera() { contadores.clear(); }
    // Writes the prefix and its next number ("%s%05d") into the buffer, at most 31 characters: the
    // prefix gives way to the digits, so names of one prefix never repeat.
    void Genera(char* salida, size_t tamano, const char* prefijo);
    // The set-up byte; when set the counter count and each prefix (as a counted text) with its
    // counter. A failed load empties the generator and clears the byte; 0, or 1.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t listo = 0;
    std::vector<Contador> contadores; // in order of first use
};

// The world's generator, or the program's own without a world.
GeneradorNombres& GetGeneradorNombres();
