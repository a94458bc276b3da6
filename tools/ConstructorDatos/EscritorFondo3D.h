// Writers of 3D background files ("NIBM" with full polygons and one block, "1IBM" with compact
// polygons and named blocks), with the demo's background: a ground quad and a box.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VerticeFondoEscrito {
    uint32_t indice = 0;
    float u = 0.0f, v = 0.0f; // texture position, 1.0 = the whole texture
};

// Vertices in drawing order, counter-clockwise seen from the side that shows.
struct PoligonoFondoEscrito {
    uint32_t material = 0;
    std::vector<VerticeFondoEscrito> vertices;
};

struct BloqueFondoEscrito {
    std::string nombre; // 31 characters are kept
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint16_t primero = 0, fin = 0;
};

// Powers of two up to 256; the reader keeps a texture under 8 rows high as 8, its rows repeated.
struct TexturaFondoEscrita {
    uint32_t ancho = 0, alto = 0;
    std::vector<uint8_t> paleta;  // 768 bytes
    std::vector<uint8_t> texeles; // ancho x alto
    uint32_t saltados = 0;        // words written before the size and skipped by the reader
};

struct FondoEscrito {
    bool compacto = true;        // "1IBM"; false: "NIBM" without blocks
    std::vector<float> vertices; // x, y, z
    std::vector<PoligonoFondoEscrito> poligonos;
    std::vector<BloqueFondoEscrito> bloques;
    std::vector<TexturaFondoEscrita> texturas;
};

std::vector<uint8_t> EscribeFondo3D(const FondoEscrito& f);

// The demo background: a 400 x 400 ground quad (block "Suelo") and a 60 x 60 x 40 box in its
// middle (block "Caja"), one 64 x 64 texture.
FondoEscrito FondoDemo();

// A textured 64 x 64 chequer in two colours with a border.
TexturaFondoEscrita TexturaDemoFondo();
