// Reading the program's headless captures and the demo's timed scripts in the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// A 24-bit bottom-up BMP of the given size as 0xRRGGBB pixels, top row first; empty when it is not
// one.
inline std::vector<uint32_t> PixelsCapturaBmp(const std::string& bytes, int32_t ancho, int32_t alto) {
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    auto Le32 = [&](size_t o) {
        return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8 | uint32_t(b[o + 2]) << 16 | uint32_t(b[o + 3]) << 24;
    };
    if (bytes.size() < 54 || b[0] != 'B' || b[1] != 'M' || Le32(18) != uint32_t(ancho) || Le32(22) != uint32_t(alto) ||
        b[28] != 24)
        return {};
    const size_t datos = Le32(10), fila = size_t(ancho) * 3;
    if (bytes.size() < datos + fila * size_t(alto)) return {};
    std::vector<uint32_t> p(size_t(ancho) * size_t(alto));
    for (int32_t y = 0; y < alto; y++)
        for (int32_t x = 0; x < ancho; x++) {
            const uint8_t* q = b + datos + size_t(alto - 1 - y) * fila + size_t(x) * 3;
            p[size_t(y) * size_t(ancho) + size_t(x)] = uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
        }
    return p;
}

// The tick of a script's mark "#NAME TICK"; 0 when it has none.
inline int32_t MarcaGuion(const std::string& guion, const std::string& nombre) {
    std::istringstream in(guion);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        std::string marca;
        int32_t tick = 0;
        if (w >> marca >> tick && marca == "#" + nombre) return tick;
    }
    return 0;
}
