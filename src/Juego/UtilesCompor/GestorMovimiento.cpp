// Stand-in movement manager.
#include "Juego/UtilesCompor/GestorMovimiento.h"

#include "Juego/Bichos/Bicho.h"

#include <cmath>

float GestorMovimiento::GetDistanciaA(const PosMundo& p, int32_t, uint32_t) const {
    if (!bicho) return 0.0f;
    float dx = p.x - bicho->pos[0], dy = p.y - bicho->pos[1];
    return std::sqrt(dx * dx + dy * dy);
}
