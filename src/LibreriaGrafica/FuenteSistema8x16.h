// The built-in 8x16 character set of the drawing area, in code page 437 order and in the order of
// the texts' code page (Windows-1252).
#pragma once

#include <cstdint>

// Glyph c is the 16 bytes from c * 16, one per row from the top, the leftmost pixel in bit 7.
extern const uint8_t FuenteSistema8x16[256 * 16];
// The same glyphs by Windows-1252 code: the lower half as above, the upper half the accented
// letters and signs of the texts (a code the set lacks is blank).
extern const uint8_t FuenteSistema1252[256 * 16];
