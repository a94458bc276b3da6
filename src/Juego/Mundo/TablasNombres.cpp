// The named character and ente tables of a restore.
#include "Juego/Mundo/TablasNombres.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Ente.h"
#include "Juego/Registros/RegistrosClases.h"

#include <cstdio>
#include <cstring>
#include <new>

template <class T> int TablaNombres<T>::Init(int32_t n) {
    Free();
    if (n < 0) n = 0;
    // The extra entry gives even an empty table a real array; capacidad stays n, so the spare is
    // never handed out.
    entradas.reset(new (std::nothrow) EntradaTablaNombres<T>[size_t(n) + 1]);
    if (!entradas) return 1;
    capacidad = n;
    cuenta = 0;
    alocada = 1;
    return 0;
}

template <class T> void TablaNombres<T>::Free() {
    entradas.reset();
    alocada = 0;
    capacidad = cuenta = 0;
}

template <class T> T* TablaNombres<T>::FindPorNombre(const char* nombre) const {
    T* r = nullptr;
    // The scan covers the whole capacity and does not stop at a match, so the last duplicate wins.
    // Unfilled entries have an empty name and a null object.
    for (int32_t i = 0; nombre && alocada && i < capacidad; i++)
        if (std::strcmp(entradas[size_t(i)].nombre, nombre) == 0) r = entradas[size_t(i)].objeto;
    return r;
}

template <class T> EntradaTablaNombres<T>* TablaNombres<T>::GetEntrada(int32_t i) const {
    return alocada && i >= 0 && i < capacidad ? &entradas[size_t(i)] : nullptr;
}

template <class T> bool TablaNombres<T>::Guarda(T* objeto, const char* nombre) {
    if (!alocada || cuenta >= capacidad) return false;
    EntradaTablaNombres<T>& e = entradas[size_t(cuenta++)];
    e.objeto = objeto;
    // Names are cut to 31 characters, and a search with the longer original text will not match.
    std::snprintf(e.nombre, sizeof e.nombre, "%s", nombre ? nombre : "");
    return true;
}

template class TablaNombres<Bicho>;
template class TablaNombres<Ente>;

Bicho* TablaBichos::CreaBicho(const char* nombre) {
    // Checked before the allocation, since a full table would make Guarda drop the only pointer to
    // the new character.
    if (!alocada || cuenta >= capacidad) return nullptr;
    auto* b = new (std::nothrow) Bicho;
    if (b) Guarda(b, nombre);
    return b;
}

Ente* TablaEntes::CreaEnte(const char* nombre, const char* clase) {
    if (!alocada || cuenta >= capacidad) return nullptr;
    Ente* e = clase ? RegistroEntes::Create(clase) : nullptr;
    // An unknown class still takes up an entry, with a null object under the name.
    Guarda(e, nombre);
    return e;
}
