// The world's name list.
#include "Juego/ObjetosMundo/GestorNombres.h"

#include "utils/TextoSinCaso.h"

#include <cstring>

EntradaNombre::EntradaNombre(const char* nombre) { PonNombre(nombre); }

void EntradaNombre::PonNombre(const char* nombre) {
    // The length is capped at 31, so the memset below has at least the last byte to clear and the
    // name stays terminated. Null gives an empty name.
    const size_t n = nombre ? strnlen(nombre, sizeof nombre_ - 1) : 0;
    if (n) std::memcpy(nombre_, nombre, n);
    std::memset(nombre_ + n, 0, sizeof nombre_ - n);
}

EntradaNombre* GestorNombres::FindPorNombre(const char* nombre) const {
    if (!nombre) return nullptr;
    for (EntradaNombre* e : entradas_)
        if (IgualTextoSinCaso(e->GetNombre(), nombre)) return e;
    return nullptr;
}
