// The program's one allocation interface and the process-wide timing base.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

void* AllocMemoria(size_t tamano);
void FreeMemoria(void* bloque);

// The allocator's counters as the memory overlay reads them, in this order.
struct EstadisticasMemoria {
    uint32_t bloquesReservados;
    uint32_t bloquesLiberados;
    uint32_t bloquesVivos;
    uint32_t maximoBloques;
    uint32_t bytesVivos;
    uint32_t maximoBytes;
    uint32_t bloquesPoolLibres;
    uint32_t bloquesPoolLiberados;
};
// The allocator keeps no statistics: every counter is 0.
EstadisticasMemoria& GetEstadisticasMemoria(EstadisticasMemoria& e);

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
