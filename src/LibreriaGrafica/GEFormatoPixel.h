// Pixel formats: where each channel of an 8-bit (r, g, b) lands in a pixel.
#pragma once

#include <cstdint>

// Channel layout of a pixel: (r, g, b) becomes ((r >> desplDer) << desplIzq) per channel.
struct GEFormatoPixel {
    int32_t desplDerR = 0, desplDerG = 0, desplDerB = 0;
    int32_t desplIzqR = 0, desplIzqG = 0, desplIzqB = 0;
    int32_t mascaraR = 0, mascaraG = 0, mascaraB = 0;
};

inline constexpr GEFormatoPixel FormatoRGB565 = {3, 2, 3, 11, 5, 0, 0xF800, 0x07E0, 0x001F};
// 5:6:5 with the lowest green bit always 0; the effect palettes are made with it.
inline constexpr GEFormatoPixel FormatoRGB565Efectos = {3, 3, 3, 11, 6, 0, 0xF800, 0x07C0, 0x001F};

// The format of three channel masks (all zero for palettised surfaces).
GEFormatoPixel FormatoDeMascaras(uint32_t mascaraR, uint32_t mascaraG, uint32_t mascaraB);
uint32_t ComponeColor(const GEFormatoPixel& f, int32_t r, int32_t g, int32_t b);
