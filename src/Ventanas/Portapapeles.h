// The clipboard as the text fields use it.
#pragma once

#include <cstddef>

// 0 when the clipboard could not be had.
int CopiaTextoPortapapeles(const char* texto);
// Leaves the buffer alone when the clipboard holds no text.
void PegaTextoPortapapeles(char* buffer, size_t tamano);
