// The program's one allocation interface and the process-wide timing base.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

void* AllocMemoria(size_t tamano);
void FreeMemoria(void* bloque);

// Application-wide objects are allocated through AllocMemoria and constructed in place.
template <class T, class... Args> T* CreaObjeto(Args&&... args) {
    void* p = AllocMemoria(sizeof(T));
    return p ? new (p) T(std::forward<Args>(args)...) : nullptr;
}

template <class T> void DestruyeObjeto(T*& objeto) {
    if (!objeto) return;
    objeto->~T();
    FreeMemoria(objeto);
    objeto = nullptr;
}

// Reads the counter frequency, sets the milliseconds-per-count factor and the seven global pools.
int InitBase();
void FreeBase();
bool IsBaseIniciada();

// 1000 / counter frequency.
extern float g_MilisegundosPorCuenta;
