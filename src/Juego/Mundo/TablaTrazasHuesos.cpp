// The bone-trace table.
#include "Juego/Mundo/TablaTrazasHuesos.h"

#include <new>

std::unique_ptr<TrazaHueso[]> TablaTrazasHuesos::registros;
uint32_t TablaTrazasHuesos::num = 0;
uint32_t TablaTrazasHuesos::capacidad = 0;

int TablaTrazasHuesos::Init() {
    // Leaves count and capacity at 0, so after a failed allocation Add refuses every record.
    Free();
    registros.reset(new (std::nothrow) TrazaHueso[kCapacidad]);
    if (!registros) return 1;
    capacidad = kCapacidad;
    return 0;
}

int TablaTrazasHuesos::Add(const TrazaHueso* r) {
    // Valid slots are 0 to 499; the 501st record is refused, not written over an older one.
    if (!r || num >= capacidad) return 1;
    registros[num++] = *r;
    return 0;
}

void TablaTrazasHuesos::Free() {
    registros.reset();
    num = capacidad = 0;
}
