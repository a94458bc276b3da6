// Engine utilities: bit helpers, the empty-text helper and the binary-angle constants.
#pragma once

#include <cstdint>

// Index 0..31 of the lowest set bit; 32 for 0.
int IndiceBitMasBajo(uint32_t valor);
int CuentaBits(uint32_t valor);
// Stores a terminator in the first byte; returns the buffer.
char* VaciaCadena(char* buffer);
// Copies a text cut to tamano - 1 characters, always terminated (null text: empty).
void CopiaCadenaCortada(char* buffer, int32_t tamano, const char* texto);

// Whole degrees as a binary angle (2^32 per turn), truncated as the data conversion does.
constexpr uint32_t AnguloDeGrados(uint32_t grados) { return uint32_t(uint64_t(grados) * 0x80000000u / 180u); }

inline constexpr uint32_t ANGULO_0 = AnguloDeGrados(0);
inline constexpr uint32_t ANGULO_10 = AnguloDeGrados(10);
inline constexpr uint32_t ANGULO_20 = AnguloDeGrados(20);
inline constexpr uint32_t ANGULO_30 = AnguloDeGrados(30);
inline constexpr uint32_t ANGULO_45 = AnguloDeGrados(45);
inline constexpr uint32_t ANGULO_60 = AnguloDeGrados(60);
inline constexpr uint32_t ANGULO_90 = AnguloDeGrados(90);
inline constexpr uint32_t ANGULO_120 = AnguloDeGrados(120);
inline constexpr uint32_t ANGULO_135 = AnguloDeGrados(135);
inline constexpr uint32_t ANGULO_180 = AnguloDeGrados(180);
inline constexpr uint32_t ANGULO_225 = AnguloDeGrados(225);
inline constexpr uint32_t ANGULO_270 = AnguloDeGrados(270);
inline constexpr uint32_t ANGULO_315 = AnguloDeGrados(315);
