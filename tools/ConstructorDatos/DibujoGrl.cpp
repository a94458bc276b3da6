// Drawing helpers for the demo's graphic libraries.
#include "ConstructorDatos/DibujoGrl.h"

#include "LibreriaGrafica/FuenteSistema8x16.h"

#include <cstring>

// Builds palettes and images in memory, with one palette index per pixel stored row by row, so
// pixel (x, y) lies at y * ancho + x. MarcoGrl makes a new image, while EscribeTextoGrl and
// PegaImagenGrl draw over one whose size and indices are already set, testing each pixel against
// its edges.
PaletaGrl PaletaGrlDeColores(const char* nombre, const uint8_t (*colores)[3], size_t n) {
    PaletaGrl p;
    p.nombre = nombre;
    p.rgb.assign(256 * 3, 0);
    for (size_t i = 0; i < n && i < 256; ++i) std::memcpy(&p.rgb[i * 3], colores[i], 3);
    return p;
}

ImagenGrl MarcoGrl(const char* nombre, int32_t ancho, int32_t alto, uint8_t relleno, uint8_t borde, int32_t grosor) {
    ImagenGrl im;
    im.nombre = nombre;
    im.ancho = ancho;
    im.alto = alto;
    im.indices.assign(size_t(ancho) * size_t(alto), relleno);
    for (int32_t y = 0; y < alto; ++y)
        for (int32_t x = 0; x < ancho; ++x)
            if (x < grosor || y < grosor || x >= ancho - grosor || y >= alto - grosor)
                im.indices[size_t(y) * size_t(ancho) + size_t(x)] = borde;
    return im;
}

void EscribeTextoGrl(ImagenGrl& im, const char* texto, uint8_t tinta, int32_t escala, int32_t dx, int32_t dy) {
    const int32_t n = int32_t(std::strlen(texto)), ancho = 8 * escala, alto = 16 * escala;
    // Two characters at scale 2 are 32 pixels wide, so in an image 100 wide they start at x 34
    // before dx is added.
    const int32_t x0 = (im.ancho - n * ancho) / 2 + dx, y0 = (im.alto - alto) / 2 + dy;
    for (int32_t i = 0; i < n; ++i) {
        // Each glyph takes 16 bytes, one per row. The cast keeps characters above 127 from giving
        // a negative offset.
        const uint8_t* g = FuenteSistema1252 + uint8_t(texto[i]) * 16;
        for (int32_t fy = 0; fy < alto; ++fy)
            for (int32_t fx = 0; fx < ancho; ++fx) {
                int32_t x = x0 + i * ancho + fx, y = y0 + fy;
                // The highest bit is the leftmost pixel; dividing by escala repeats each bit and
                // row that many times.
                if ((g[fy / escala] & (0x80 >> (fx / escala))) && x >= 0 && x < im.ancho && y >= 0 && y < im.alto)
                    im.indices[size_t(y) * size_t(im.ancho) + size_t(x)] = tinta;
            }
    }
}

void PegaImagenGrl(ImagenGrl& destino, const ImagenGrl& im, int32_t x0, int32_t y0) {
    for (int32_t y = 0; y < im.alto; ++y)
        for (int32_t x = 0; x < im.ancho; ++x) {
            const uint8_t c = im.indices[size_t(y) * size_t(im.ancho) + size_t(x)];
            const int32_t dx = x0 + x, dy = y0 + y;
            // Index 0 counts as transparent and leaves the destination as it was.
            if (c != 0 && dx >= 0 && dy >= 0 && dx < destino.ancho && dy < destino.alto)
                destino.indices[size_t(dy) * size_t(destino.ancho) + size_t(dx)] = c;
        }
}
