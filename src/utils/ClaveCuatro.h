// Four characters as one key, the first in the most significant byte: "SCHZ" is 0x5343485A.
#pragma once

#include <cstdint>

constexpr int32_t ClaveCuatro(const char (&c)[5]) {
    return int32_t((uint32_t(uint8_t(c[0])) << 24) | (uint32_t(uint8_t(c[1])) << 16) | (uint32_t(uint8_t(c[2])) << 8) |
                   uint32_t(uint8_t(c[3])));
}
