// The mission's named flags (section FLAGS): bytes that rules, operations, the end of mission and
// the collectables read and set by index.
#pragma once

#include <cstdint>
#include <vector>

class NodoMsb;
class StreamGrabacion;

class FlagsMision {
public:
    // A flag as saved: value, then a 32-byte terminated name.
    struct Flag {
        uint8_t valor = 0;
        char nombre[32] = {};
    };

    // Always 0: one flag per element of the list (none when absent), all 0.
    int Load(const NodoMsb* nodo);
    void Libera();
    // The last flag of exactly that name; -1 when none.
    int32_t GetIndice(const char* nombre) const;
    // By name: an unknown name reads 0 and writes nothing.
    uint8_t GetValor(const char* nombre) const;
    void SetValor(const char* nombre, uint8_t valor);
    // By index: out of range reads 0 and writes nothing.
    uint8_t GetValor(int32_t indice) const;
    void SetValor(int32_t indice, uint8_t valor);
    uint32_t GetNumFlags() const { return uint32_t(flags.size()); }

    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    std::vector<Flag> flags;
};
