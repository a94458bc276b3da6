// A display mode: size, bits per pixel and whether it is full screen.
#pragma once

#include <cstdint>

struct GEModoVideo {
    int32_t ancho = 0;
    int32_t alto = 0;
    int32_t bits = 0; // 0 in the current mode: no surfaces exist
    bool pantallaCompleta = false;
};

inline bool operator==(const GEModoVideo& a, const GEModoVideo& b) {
    return a.ancho == b.ancho && a.alto == b.alto && a.bits == b.bits && a.pantallaCompleta == b.pantallaCompleta;
}
