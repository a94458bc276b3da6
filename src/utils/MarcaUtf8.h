// The UTF-8 byte-order mark that editors put at the start of text files.
#pragma once

#include <cstddef>

// 3 when the text starts with the mark (EF BB BF), else 0: the bytes a reader skips first.
inline size_t LargoMarcaUtf8(const char* texto, size_t tamano) {
    return texto && tamano >= 3 && static_cast<unsigned char>(texto[0]) == 0xEF &&
                   static_cast<unsigned char>(texto[1]) == 0xBB && static_cast<unsigned char>(texto[2]) == 0xBF
               ? 3
               : 0;
}

// The same for a zero-terminated text (the comparison stops at its end).
inline size_t LargoMarcaUtf8(const char* texto) {
    return texto && static_cast<unsigned char>(texto[0]) == 0xEF && static_cast<unsigned char>(texto[1]) == 0xBB &&
                   static_cast<unsigned char>(texto[2]) == 0xBF
               ? 3
               : 0;
}
