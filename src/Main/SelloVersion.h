// The build stamp: a 140-byte block kept scrambled in the executable, or all '_' in a build that
// was not stamped, which then shows a plain version line.
#pragma once

#include <cstdint>

constexpr int32_t kTamanoSello = 140;
constexpr uint8_t kClaveSello = 0xA7;

// Unscrambles a block into salida (kTamanoSello bytes, always zero-terminated) and returns it;
// null when every byte is '_'.
const char* DescifraSello(const uint8_t* bloque, char* salida);
// The stamp of this build, or the plain version line in red.
const char* GetSelloEjecutable();
