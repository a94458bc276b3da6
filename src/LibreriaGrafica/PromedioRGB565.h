// The 50% blend of 5:6:5 pixels: per channel floor((destination + source) / 2), for one pixel and
// for two pixels held in one 32-bit word.
#pragma once

#include <cstdint>

// (a & b) + ((a ^ b) >> 1) per channel; the mask keeps each channel's low bit from its neighbour.
inline uint16_t PromedioRGB565(uint16_t d, uint16_t s) { return uint16_t((d & s) + (((d ^ s) & 0xF7DEu) >> 1)); }

inline uint32_t PromedioRGB565Doble(uint32_t d, uint32_t s) { return (d & s) + (((d ^ s) & 0xF7DEF7DEu) >> 1); }

// Blends n source pixels into the destination, two at a time where both are word aligned.
inline void PromedioFilaRGB565(uint16_t* d, const uint16_t* s, int32_t n) {
    int32_t i = 0;
    if (((reinterpret_cast<uintptr_t>(d) ^ reinterpret_cast<uintptr_t>(s)) & 3) == 0) {
        if ((reinterpret_cast<uintptr_t>(d) & 3) != 0 && n > 0) {
            d[0] = PromedioRGB565(d[0], s[0]);
            i = 1;
        }
        for (; i + 1 < n; i += 2) {
            uint32_t a, b;
            __builtin_memcpy(&a, d + i, 4);
            __builtin_memcpy(&b, s + i, 4);
            a = PromedioRGB565Doble(a, b);
            __builtin_memcpy(d + i, &a, 4);
        }
    }
    for (; i < n; i++) d[i] = PromedioRGB565(d[i], s[i]);
}
