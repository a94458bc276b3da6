// The font configuration (FONT.CFG): structured text with the double-byte language settings.
#pragma once

#include <cstdint>
#include <string>

// menuGrafico: the main menu shows graphic buttons instead of text buttons.
std::string TextoConfigFuentes(bool idiomaOriental, int32_t espacioAlto, int32_t espacioBajo, bool menuGrafico = false);
// Writes DATA/FONTS/FONT.CFG (a single-byte language, the graphic main menu) below an install folder.
int EscribeConfigFuentesDemo(const std::string& dirInstalacion);
