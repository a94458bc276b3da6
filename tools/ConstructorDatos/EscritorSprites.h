// Writers of "rlc " images, "rlcS" sprite sets and "rlcA" animations, and the coded rows of the
// 16-bit run-length sprites; with the demo's animated menu background DATA\WOFIP\tst.arlc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture of 5:6:5 pixels, row by row; pixels equal to the key colour are clear.
struct ImagenSprite {
    int32_t ancho = 0, alto = 0;
    std::vector<uint16_t> pixeles;
};

// One coded "rlc " row: clear and opaque runs in turn, counts at most 255.
std::vector<uint8_t> FilaRLC(const uint16_t* pixeles, int32_t ancho, uint16_t clave);
// One coded row of GEBitmapRLE16 from per-pixel kinds (0 clear, 1 edge, 2 opaque): groups of
// clear, edge, opaque and edge runs.
std::vector<uint8_t> FilaRLE16(const uint16_t* pixeles, const uint8_t* clases, int32_t ancho);

// An "rlc " image from coded rows.
std::vector<uint8_t> EscribeRLC(int32_t ancho, const std::vector<std::vector<uint8_t>>& filas);
// An "rlc " image of a picture with a key colour.
std::vector<uint8_t> EscribeRLC(const ImagenSprite& im, uint16_t clave);

struct SpriteRLCSEscrito {
    std::string nombre; // at most 32 characters are kept
    float offsetX = 0.0f, offsetY = 0.0f;
    std::vector<std::vector<uint8_t>> frames; // each a whole "rlc " image
};
std::vector<uint8_t> EscribeRLCS(const SpriteRLCSEscrito& s);

// An "rlcA" animation: the background (ancho x alto pixels) and its sets.
std::vector<uint8_t> EscribeRLCA(const ImagenSprite& fondo, const std::vector<SpriteRLCSEscrito>& entradas);

// The demo's menu background: 640 x 480, a lighthouse beam and gulls.
ImagenSprite FondoAnimacionDemo();
std::vector<SpriteRLCSEscrito> EntradasAnimacionDemo();
std::vector<uint8_t> AnimacionDemo();
