// The animation table of a model.
#include "EngineGrafico/Animacion/GETablaAnimaciones.h"

#include "utils/TextoSinCaso.h"

// Replaces the whole table with blank entries whose links are -1. Pointers got earlier from
// FindEntrada or GetEntrada must not be used afterwards.
void GETablaAnimaciones::Crea(uint32_t n) { entradas.assign(n, EntradaAnimacion{}); }

// Scans from entry 0, so of two entries with the same name the lower index wins.
int32_t GETablaAnimaciones::Find(const char* nombre) const {
    if (!nombre) return -1;
    for (size_t i = 0; i < entradas.size(); i++)
        if (IgualTextoSinCaso(entradas[i].nombre, nombre)) return int32_t(i);
    return -1;
}

EntradaAnimacion* GETablaAnimaciones::FindEntrada(const char* nombre) {
    int32_t i = Find(nombre);
    return i < 0 ? nullptr : &entradas[size_t(i)];
}

// Both indices must exist: in a table of 3, SetSiguiente(0, 3) changes nothing and returns false.
// A link can therefore not be reset to -1 here.
bool GETablaAnimaciones::SetSiguiente(uint32_t i, uint32_t j) {
    if (i >= entradas.size() || j >= entradas.size()) return false;
    entradas[i].siguiente = int32_t(j);
    return true;
}

bool GETablaAnimaciones::SetAnterior(uint32_t i, uint32_t j) {
    if (i >= entradas.size() || j >= entradas.size()) return false;
    entradas[i].anterior = int32_t(j);
    return true;
}

bool GETablaAnimaciones::SetBucle(uint32_t i, bool on) {
    if (i >= entradas.size()) return false;
    // Only the loop bit changes: flags 3 with on false becomes 2, which keeps FLAG_REBOTE.
    if (on)
        entradas[i].flags |= EntradaAnimacion::FLAG_BUCLE;
    else
        entradas[i].flags &= ~uint32_t(EntradaAnimacion::FLAG_BUCLE);
    return true;
}

// The signs are tested before the casts, because -1 as uint32_t would be 4294967295.
bool GETablaAnimaciones::SetSiguientePorNombre(const char* a, const char* b) {
    int32_t i = Find(a), j = Find(b);
    return i >= 0 && j >= 0 && SetSiguiente(uint32_t(i), uint32_t(j));
}

bool GETablaAnimaciones::SetAnteriorPorNombre(const char* a, const char* b) {
    int32_t i = Find(a), j = Find(b);
    return i >= 0 && j >= 0 && SetAnterior(uint32_t(i), uint32_t(j));
}

bool GETablaAnimaciones::SetBuclePorNombre(const char* a, bool on) {
    int32_t i = Find(a);
    return i >= 0 && SetBucle(uint32_t(i), on);
}
