// The allocator over the C heap and the timing base.
#include "utils/Memoria.h"

#include "Plataforma/Reloj.h"
#include "utils/PoolBloques.h"

#include <cstdlib>

// Wraps the C heap and holds the timing factor and the pools' start and stop. InitBase raises its
// flag before the pools start, so FreeBase also tears down after a start that failed.
float g_MilisegundosPorCuenta = 0.0f;

namespace {
bool g_baseIniciada = false;
}

// Zero bytes become one, so null means failure.
void* AllocMemoria(size_t tamano) { return std::malloc(tamano ? tamano : 1); }

void FreeMemoria(void* bloque) { std::free(bloque); }

EstadisticasMemoria& GetEstadisticasMemoria(EstadisticasMemoria& e) {
    e = EstadisticasMemoria{};
    return e;
}

int InitBase() {
    g_MilisegundosPorCuenta = float(1000.0 / double(PlataformaFrecuencia()));
    g_baseIniciada = true;
    return InitPoolsBloques();
}

void FreeBase() {
    if (!g_baseIniciada) return;
    FreePoolsBloques();
    DestruyePoolsBloques();
    g_baseIniciada = false;
}

bool IsBaseIniciada() { return g_baseIniciada; }
