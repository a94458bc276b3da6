// The build stamp: a 140-byte block kept scrambled in the executable, made at build time from the
// sources' commit, or all '_' in a build that was not stamped, which then shows a plain version line.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kTamanoSello = 140;
constexpr uint8_t kClaveSello = 0xA7;

// Written by the build (tools/SelloVersion.cmake): the block and the build's date.
extern const uint8_t g_BloqueSello[kTamanoSello];
extern const char g_FechaSello[];

// Unscrambles a block into salida (kTamanoSello bytes, always zero-terminated) and returns it;
// null when every byte is '_'.
const char* DescifraSello(const uint8_t* bloque, char* salida);
// The plain version line: red, the version tag, the date and a trailing blank.
std::string SelloPlano(const char* fecha);
// The stamp of this build, or the plain version line in red.
const char* GetSelloEjecutable();
