// The common base of the named world objects.
#include "Juego/Bichos/Referenciable.h"

#include <cstring>

void Referenciable::SetNombreToken(const char* token) {
    size_t n = token ? strnlen(token, sizeof token_ - 1) : 0;
    if (n) std::memcpy(token_, token, n);
    std::memset(token_ + n, 0, sizeof token_ - n);
}
