// The largest picture the image readers accept: a header may claim far more than any picture of
// the game needs, and the pixels would be allocated from it.
#pragma once

#include <cstdint>

constexpr int64_t kMaxPixelsImagen = int64_t(1) << 26;

// True when a header's width and height ask for more pixels than a picture may have.
constexpr bool ImagenDemasiadoGrande(int64_t ancho, int64_t alto) {
    return ancho > 0 && alto > 0 && ancho > kMaxPixelsImagen / alto;
}
