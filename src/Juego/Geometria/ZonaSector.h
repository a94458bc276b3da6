// A named zone of a sector; polygons belong to it through their zone bits.
#pragma once

#include <cstdint>
#include <cstring>

struct ZonaSector {
    // Copies the name (cut to 31 characters), clears the counters, marks it valid. 0.
    int Init(const char* n) {
        std::memset(nombre, 0, sizeof nombre);
        if (n) std::memcpy(nombre, n, strnlen(n, sizeof nombre - 1));
        contador = 0;
        contador2 = 0;
        valida = 1;
        return 0;
    }

    int32_t contador = 0;
    uint32_t contador2 = 0;
    char nombre[32] = {};
    uint8_t valida = 0;
};
