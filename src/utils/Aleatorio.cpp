// Stand-in for the deterministic random generator.
#include "utils/Aleatorio.h"

int Aleatorio::SetSemillaNombre(const char* nombre) {
    inicializado_ = false;
    semilla_ = 0x12345678u;
    for (const char* p = nombre; p && *p; p++) {
        uint32_t c = uint32_t(int32_t(int8_t(*p)));
        semilla_ = ((semilla_ * 128u) * c) ^ 0xBACABEFAu;
    }
    inicializado_ = true;
    return 0;
}

int32_t Aleatorio::Next() {
    semilla_ = semilla_ * 214013u + 2531011u;
    return int32_t((semilla_ >> 16) & 0x7FFF);
}
