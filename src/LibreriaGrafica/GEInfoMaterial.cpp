// Texture records of materials.
#include "LibreriaGrafica/GEInfoMaterial.h"

#include "LibreriaGrafica/GEPaleta.h"

// Fills a texture record and sums its bytes. factorU maps coordinate 4096 (1.0) to the last texel:
// for a width of 64 it is 1008, and 4096 * 1008 is 63 * 65536.
int GEInfoMaterial::Init(uint32_t w, uint32_t h, uint8_t* t, GEPaleta* p) {
    paleta = p;
    ancho = w;
    alto = h;
    texeles = t;
    factorU = float(w) * 16.0f - 16.0f;
    factorV = float(h) * 16.0f - 16.0f;
    flags = 0;
    suma = 0;
    alturaReferencia = 0.0f;
    ancha.Invalida();
    return 0;
}

void GEInfoMaterial::CalculaSuma() {
    uint32_t s = 0;
    if (texeles)
        for (uint32_t y = 0; y < alto; ++y)
            for (uint32_t x = 0; x < ancho; ++x) s += texeles[size_t(y) * 256 + x];
    if (paleta && paleta->rgb) {
        int32_t n = paleta->numColores * 3;
        // Colours past the 256th do not count towards the sum.
        if (n > 768) n = 768;
        for (int32_t i = 0; i < n; ++i) s += paleta->rgb[i];
    }
    suma = s;
}
