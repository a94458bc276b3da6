// Explosive projectiles of the three sides. Stand-in until the projectiles are built: the start
// refuses, so a shot that asks for one launches none.
#pragma once

#include <cstdint>

class Bicho;
class PoligonoSuelo;

class BalaExplosiva {
public:
    virtual ~BalaExplosiva() = default;
    // 0 when the projectile is under way.
    virtual int Start(Bicho* /*tirador*/, const float* /*destino*/, PoligonoSuelo* /*poligono*/, int32_t /*impacto*/,
                      uint8_t /*desdeVentana*/, int32_t, int32_t, int32_t, int32_t) {
        return 1;
    }
    virtual void Suelta(int32_t /*modo*/) {}
};

class BalaExplosivaTipo0 : public BalaExplosiva {};
class BalaExplosivaTipo1 : public BalaExplosiva {};
class BalaExplosivaTipo2 : public BalaExplosiva {};
