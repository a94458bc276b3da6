// Engine utilities.
#include "utils/UtilesMotor.h"

#include <cstring>

#include <bit>

// Bit counting and scanning through the standard bit header, and helpers that terminate text in a
// caller's buffer.
int IndiceBitMasBajo(uint32_t valor) { return std::countr_zero(valor); }

int CuentaBits(uint32_t valor) { return std::popcount(valor); }

char* VaciaCadena(char* buffer) {
    buffer[0] = 0;
    return buffer;
}

void CopiaCadenaCortada(char* buffer, int32_t tamano, const char* texto) {
    if (!buffer || tamano <= 0) return;
    size_t n = texto ? std::strlen(texto) : 0;
    // With tamano 4, "abcdef" is stored as "abc" plus the terminator.
    if (n > size_t(tamano - 1)) n = size_t(tamano - 1);
    if (n) std::memcpy(buffer, texto, n);
    buffer[n] = 0;
}
