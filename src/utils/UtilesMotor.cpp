// Engine utilities.
#include "utils/UtilesMotor.h"

#include <bit>

int IndiceBitMasBajo(uint32_t valor) { return std::countr_zero(valor); }

int CuentaBits(uint32_t valor) { return std::popcount(valor); }

char* VaciaCadena(char* buffer) {
    buffer[0] = 0;
    return buffer;
}
