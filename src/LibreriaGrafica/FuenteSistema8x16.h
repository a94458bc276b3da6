// The built-in 8x16 character set of the drawing area (code page 437 order).
#pragma once

#include <cstdint>

// Glyph c is the 16 bytes from c * 16, one per row from the top, the leftmost pixel in bit 7.
extern const uint8_t FuenteSistema8x16[256 * 16];
