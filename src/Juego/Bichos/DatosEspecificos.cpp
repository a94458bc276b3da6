// Firing zones.
#include "Juego/Bichos/DatosEspecificos.h"

#include "Juego/Bichos/Bicho.h"

// Builds firing zones and tests directions against them. Init tries the edges as a2, a1 first,
// then swapped and inverted. If neither order makes a sector, the zone stays out of use and
// accepts everything.
void ZonaBicho::Init(const float* apice, uint32_t a1, uint32_t a2) {
    if (!apice) return;
    angulo1 = a1, angulo2 = a2;
    if (sector.InitAngulos(apice[0], apice[1], a2, a1, true)) {
        activa = 1, invertida = 0;
        return;
    }
    const bool ok = sector.InitAngulos(apice[0], apice[1], a1, a2, true);
    activa = invertida = ok ? 1 : 0;
}

bool ZonaBicho::ContienePunto(const Bicho* dueno, const float* punto) const {
    if (!activa) return true;
    if (!punto || !sector.valido || !dueno) return false;
    // The sector is given the offset from the owner, so the zone follows it as it moves.
    return Acepta(sector.ClasificaPunto(punto[0] - dueno->pos[0], punto[1] - dueno->pos[1]));
}

bool ZonaBicho::ContieneAngulo(uint32_t angulo) const {
    if (!activa) return true;
    if (!sector.valido) return false;
    return Acepta(sector.ClasificaAngulo(angulo));
}
