// Writer of fonts: ".FNM" and ".FNC" single-byte fonts and ".BFT" double-byte fonts, and the
// demo's fonts generated from the built-in 8x16 character set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GlifoEscrito {
    uint8_t caracter = 0;
    int32_t ancho = 0, alto = 0;
    int32_t desplazamientoY = 0; // rows above the drawing point
    // ancho × alto levels: 0 background, 1 edge (half strength, translucent), 2 ink. Empty: the
    // glyph is measured but has no image.
    std::vector<uint8_t> niveles;
    // Colour fonts: a palette index per pixel (empty: one index per row, top to bottom).
    std::vector<uint8_t> indices;
};

struct FuenteEscrita {
    int32_t espaciado = 2;
    int32_t altoLinea = 0; // 0: the reader computes it
    std::vector<GlifoEscrito> glifos;
};

struct GlifoDobleEscrito {
    uint16_t codigo = 0; // lead byte high
    int32_t bytesFila = 2;
    std::vector<uint8_t> filas; // rows of bits, most significant first; a clear bit is ink
};

std::vector<uint8_t> EscribeFnm(const FuenteEscrita& f);
// rgb: the palette, R, G, B triples.
std::vector<uint8_t> EscribeFnc(const FuenteEscrita& f, const std::vector<uint8_t>& rgb);
std::vector<uint8_t> EscribeBft(int32_t alto, const std::vector<GlifoDobleEscrito>& glifos);

// Printable ASCII and the accented letters and signs of Windows-1252 from the built-in 8x16 set,
// resampled to a given height.
FuenteEscrita FuenteDeSistema(int32_t alto, bool minusculas = true);
// The double-byte demo font: ASCII and a few two-byte box glyphs (lead byte 0x88).
std::vector<GlifoDobleEscrito> FuenteDobleDemo();
// Codes a row of levels as run-length states (0 transparent, 1 translucent, 2 solid).
std::vector<uint8_t> CodificaFilaNiveles(const uint8_t* niveles, const uint8_t* indices, int32_t ancho);
// Writes the demo's fonts below DIR/DATA/FONTS. 0 on success.
int EscribeFuentesDemo(const std::string& dir);
