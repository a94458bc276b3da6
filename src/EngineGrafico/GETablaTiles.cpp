// The tile table of a packed tile file.
#include "EngineGrafico/GETablaTiles.h"

#include <new>

// The old table goes first, so a refused count or a failed allocation leaves both counts at 0 and
// GetEntrada returning null.
bool GETablaTiles::Crea(uint32_t a, uint32_t b) {
    Libera();
    if (a == 0 || b == 0 || a > kMaxPuntosVista || b > kMaxEntradas) return false;
    entradas.reset(new (std::nothrow) EntradaTablaTiles[size_t(a) * b]);
    if (!entradas) return false;
    // Set once the array exists, because GetEntrada checks its indexes against these counts and
    // not against the pointer.
    numPuntosVista = a;
    numEntradas = b;
    return true;
}

void GETablaTiles::Libera() {
    entradas.reset();
    numPuntosVista = numEntradas = 0;
}

void GETablaTiles::AplicaSustitucion(int escenario, uint32_t evento) {
    for (uint32_t i = 0; i < numPuntosVista; i++)
        for (uint32_t k = 0; k < numEntradas; k++) {
            EntradaTablaTiles* e = GetEntrada(int(i), int(k));
            if (e->mapa.IsCreado()) e->mapa.Aplica(escenario, int(i), int(k), evento);
        }
}
