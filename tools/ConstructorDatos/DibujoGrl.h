// Drawing helpers for the demo's graphic libraries: palettes from a colour list, framed boxes and
// captions in the built-in character set.
#pragma once

#include "ConstructorDatos/EscritorGrl.h"

#include <cstddef>
#include <cstdint>

// A 256-entry palette whose first n entries are the given colours, the rest black.
PaletaGrl PaletaGrlDeColores(const char* nombre, const uint8_t (*colores)[3], size_t n);
// A box filled with "relleno" inside a frame "grosor" pixels wide of index "borde".
ImagenGrl MarcoGrl(const char* nombre, int32_t ancho, int32_t alto, uint8_t relleno, uint8_t borde, int32_t grosor);
// A caption centred in the image and moved by dx, dy, each character of the built-in set drawn
// "escala" times as large in index "tinta"; what falls outside the image is cut.
void EscribeTextoGrl(ImagenGrl& im, const char* texto, uint8_t tinta, int32_t escala, int32_t dx, int32_t dy);
// Copies the solid pixels of an image into another with its top-left corner at (x, y); what
// falls outside is cut. Backgrounds show their buttons at rest so.
void PegaImagenGrl(ImagenGrl& destino, const ImagenGrl& im, int32_t x, int32_t y);
