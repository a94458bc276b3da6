// A set of on/off flags: the held state of the 18 polled keys, or a plain bit set (mouse buttons).
#pragma once

#include <cstdint>

class ConjuntoFlags {
public:
    static constexpr int kNumClaves = 18;

    void Init() { inicializado_ = true; }
    void Free() { inicializado_ = false; }
    bool IsIniciado() const { return inicializado_; }
    int GetNumClaves() const { return kNumClaves; }
    // The virtual-key code at a position of the key table; 0 outside it.
    uint32_t GetClave(int posicion) const;
    // By virtual-key code: the key at position i owns bit i + 1. Keys not in the table are ignored.
    void Set(uint32_t clave, bool activa);
    bool Test(uint32_t clave) const;
    void Copia(const ConjuntoFlags& otro) { bits_ = otro.bits_; }
    void Limpia() { bits_ = 0; }

    // As a plain bit set, addressed by bit value (mouse buttons: 1 left, 2 middle, 4 right).
    void SetBits(uint32_t valor, bool activos) { bits_ = activos ? bits_ | valor : bits_ & ~valor; }
    bool TestBits(uint32_t valor) const { return (bits_ & valor) != 0; }
    uint32_t GetBits() const { return bits_; }
    void SetTodos(uint32_t bits) { bits_ = bits; }

private:
    bool inicializado_ = false;
    uint32_t bits_ = 0;
};
