// The running XOR checksum.
#include "utils/XorBloque.h"

namespace {

// XorBloque folds a block into two running words, with Palabra assembling bytes explicitly so the
// result does not depend on the machine's byte order.
uint32_t Palabra(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

void XorBloque(const void* bloque, int32_t longitud, int32_t* a, int32_t* b, bool continua) {
    if (!a || !b) return;
    uint32_t va = continua ? uint32_t(*a) : 0;
    uint32_t vb = continua ? uint32_t(*b) : 0;
    const auto* p = static_cast<const uint8_t*>(bloque);
    int32_t i = 0;
    if (p && longitud > 0) {
        for (; longitud - i >= 8; i += 8) {
            va ^= Palabra(p + i);
            vb ^= Palabra(p + i + 4);
        }
        // Of 12 bytes, the last four land here, so continued blocks match one whole block only
        // when split at multiples of eight.
        for (; i < longitud; i++) va ^= p[i];
    }
    *a = int32_t(va);
    *b = int32_t(vb);
}
