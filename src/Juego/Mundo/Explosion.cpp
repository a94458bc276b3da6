// Explosions: the kind table and the blast's growth.
#include "Juego/Mundo/Explosion.h"

#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"

#include <algorithm>

namespace {

constexpr TipoExplosion kTipos[kNumTiposExplosion] = {
    {0, 0, 20, 20, 10, 11, 0},  {1, 0, 20, 20, 10, 11, 1}, {2, 20, 20, 0, 10, 11, 1},
    {3, 0, 200, 50, 20, 11, 2}, {4, 0, 95, 60, 20, 6, 1},  {5, 0, 95, 60, 20, 6, 2},
    {6, 0, 95, 60, 20, 6, 2},   {7, 0, 95, 60, 20, 6, 1},  {8, 0, 0, 0, 0, 0, 0},
};

} // namespace

const TipoExplosion& GetTipoExplosion(int32_t tipo) {
    return kTipos[tipo >= 0 && tipo < kNumTiposExplosion ? tipo : kNumTiposExplosion - 1];
}

void Explosion::Update() {
    if (ticks >= duracion) return;
    ticks++;
    radio = std::min(radio + crecimiento, radioMaximo);
}

int32_t Explosion::GetIndiceSector() const {
    const Sector* s = poligono ? poligono->GetSector() : nullptr;
    return s ? s->GetIndice() : -1;
}
