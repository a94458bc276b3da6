// The typed-code matcher.
#include "Juego/Sentidos/CadenaTeclas.h"

// Matches a typed code by counting how many of its characters have arrived; the zeros filled after
// the code mark its end for Avanza.
void CadenaTeclas::Init(const char* c) {
    int32_t n = 0;
    for (; c && n < kMaxLargo && c[n]; n++) codigo[n] = c[n];
    for (int32_t i = n; i <= kMaxLargo; i++) codigo[i] = 0;
    posicion = 0;
}

bool CadenaTeclas::Avanza(char c) {
    if (c != 0 && c == codigo[posicion]) {
        posicion++;
        return codigo[posicion] == 0;
    }
    posicion = (c != 0 && c == codigo[0]) ? 1 : 0;
    return posicion > 0 && codigo[posicion] == 0;
}
