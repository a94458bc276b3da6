// Comparing texts without regard to letter case (ASCII letters only, as the data files use), and
// the one form of archive names: every reader, look-up and the data builder go through here.
#pragma once

#include <cstddef>
#include <string>

inline char MinusculaAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
inline char MayusculaAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// True when both texts are equal ignoring case; a null text equals only another null.
inline bool IgualTextoSinCaso(const char* a, const char* b) {
    if (!a || !b) return a == b;
    for (; *a && *b; a++, b++)
        if (MinusculaAscii(*a) != MinusculaAscii(*b)) return false;
    return *a == *b;
}

// The same over at most the first "n" characters (fixed-width name fields).
inline bool IgualTextoSinCaso(const char* a, const char* b, size_t n) {
    if (!a || !b) return a == b;
    for (size_t i = 0; i < n; i++) {
        if (MinusculaAscii(a[i]) != MinusculaAscii(b[i])) return false;
        if (!a[i]) return true;
    }
    return true;
}

// True when "texto" begins with "prefijo", ignoring case.
inline bool EmpiezaTextoSinCaso(const char* texto, const char* prefijo) {
    for (; *prefijo; texto++, prefijo++)
        if (MinusculaAscii(*texto) != MinusculaAscii(*prefijo)) return false;
    return true;
}

inline std::string MayusculasAscii(std::string s) {
    for (char& c : s) c = MayusculaAscii(c);
    return s;
}

// Archives store their names upper-case, and a name is looked up in that form.
inline std::string NombreArchivo(const char* nombre) { return MayusculasAscii(nombre ? nombre : ""); }
