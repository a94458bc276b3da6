// The colours of the sight lines drawn toward the characters a vision lists with a colour row.
#pragma once

#include <cstdint>

constexpr int32_t kNumFilasColorVista = 9;

// The row's red, green and blue; a row outside 0..8 gives row 0.
void GetFlagsVistaTabla(int32_t fila, uint8_t& r, uint8_t& g, uint8_t& b);
