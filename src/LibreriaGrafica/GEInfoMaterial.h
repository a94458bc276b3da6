// A material's texture record: 8-bit texels in rows of 256 bytes inside a texture page, their
// palette and size, as the rasterisers and the polygon fillers read them.
#pragma once

#include "LibreriaGrafica/GETexturaAncha.h"

#include <cstdint>

class GEPaleta;

struct GEInfoMaterial {
    enum : uint32_t {
        FLAG_BANDAS = 1, // texels stored in bands of 8 rows
        // Drawn by the 3D background: the texture is laid from above, each vertex slid along the
        // view direction onto alturaReferencia and its x and y times the factors (texels per unit).
        FLAG_PROYECTADA = 0x10,
        // Drawn by the 3D background with no mapping: every pixel is texel (0, 0).
        FLAG_SIN_COORDENADAS = 0x20,
    };

    uint32_t flags = 0;
    uint32_t suma = 0;
    char nombre[32] = {};
    uint8_t* texeles = nullptr; // texel (0, 0); rows 256 bytes apart in the row layout
    GEPaleta* paleta = nullptr;
    uint32_t ancho = 0, alto = 0;
    // Turn 4.12 texture coordinates into texels times 65536.
    float factorU = 0.0f, factorV = 0.0f;
    // The height a projected material's texture lies at.
    float alturaReferencia = 0.0f;
    // The texels through the palette's first row, for the span renderers; whoever rewrites the
    // texels in place calls ancha.Invalida().
    GETexturaAncha ancha;

    // Stores the size, texels and palette; flags, checksum and reference height 0. Always 0.
    int Init(uint32_t w, uint32_t h, uint8_t* t, GEPaleta* p);
    // Sum of the w x h texel bytes and of the palette's 768 colour bytes.
    void CalculaSuma();
};
