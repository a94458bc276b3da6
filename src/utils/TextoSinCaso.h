// Comparing texts without regard to letter case (ASCII letters only, as the data files use).
#pragma once

inline char MinusculaAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// True when both texts are equal ignoring case; a null text equals only another null.
inline bool IgualTextoSinCaso(const char* a, const char* b) {
    if (!a || !b) return a == b;
    for (; *a && *b; a++, b++)
        if (MinusculaAscii(*a) != MinusculaAscii(*b)) return false;
    return *a == *b;
}

// As IgualTextoSinCaso over at most n characters; a text ends at its terminator or at n.
inline bool IgualTextoSinCasoN(const char* a, const char* b, unsigned n) {
    if (!a || !b) return a == b;
    for (unsigned i = 0; i < n; i++, a++, b++) {
        if (MinusculaAscii(*a) != MinusculaAscii(*b)) return false;
        if (!*a) return true;
    }
    return true;
}
