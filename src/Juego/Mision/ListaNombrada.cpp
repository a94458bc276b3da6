// The look-up of the named mission lists.
#include "Juego/Mision/ListaNombrada.h"

#include <cstring>

// Walks the entries in order and returns the first exact, case-sensitive name match; an empty name
// finds nothing.
EntradaListaNombrada* ListaNombrada::FindPorNombre(const char* nombre) const {
    if (!nombre || !nombre[0]) return nullptr;
    for (int32_t i = 0; i < GetNumEntradas(); i++) {
        EntradaListaNombrada* e = GetEntrada(i);
        if (e && std::strcmp(e->GetNombre(), nombre) == 0) return e;
    }
    return nullptr;
}
