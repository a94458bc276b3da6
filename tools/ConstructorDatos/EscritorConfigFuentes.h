// The font configuration (FONT.CFG): structured text with the double-byte language settings.
#pragma once

#include <cstdint>
#include <string>

std::string TextoConfigFuentes(bool idiomaOriental, int32_t espacioAlto, int32_t espacioBajo);
// Writes DATA/FONTS/FONT.CFG (a single-byte language) below an install folder.
int EscribeConfigFuentesDemo(const std::string& dirInstalacion);
