// Angular sectors.
#include "Juego/Animacion/SectorAngular.h"

#include <cmath>

namespace {

constexpr double kRadPorUnidad = 3.14159265358979323846 / 2147483648.0;

float Cruz(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

} // namespace

void SectorAngular::Reset() {
    origen[0] = origen[1] = 0;
    borde1[0] = borde1[1] = borde2[0] = borde2[1] = 0;
    angulo1 = angulo2 = 0;
}

bool SectorAngular::InitAngulos(float origenX, float origenY, uint32_t a2, uint32_t a1, bool conAngulos) {
    valido = 0;
    Reset();
    origen[0] = origenX, origen[1] = origenY;
    borde1[0] = float(std::cos(double(a1) * kRadPorUnidad)), borde1[1] = float(std::sin(double(a1) * kRadPorUnidad));
    borde2[0] = float(std::cos(double(a2) * kRadPorUnidad)), borde2[1] = float(std::sin(double(a2) * kRadPorUnidad));
    if (conAngulos) angulo1 = a1, angulo2 = a2;
    valido = Cruz(borde1[0], borde1[1], borde2[0], borde2[1]) >= 0 ? 1 : 0;
    return valido != 0;
}

int32_t SectorAngular::ClasificaPunto(float vx, float vy) const {
    const bool a = Cruz(borde1[0], borde1[1], vx, vy) >= 0;
    const bool b = Cruz(vx, vy, borde2[0], borde2[1]) >= 0;
    if (a && b) return DENTRO;
    if (b) return TRAS_BORDE1;
    return a ? TRAS_BORDE2 : FUERA;
}

int32_t SectorAngular::ClasificaPuntoAbs(float x, float y) const {
    float vx = x - origen[0], vy = y - origen[1];
    const float l = std::sqrt(vx * vx + vy * vy);
    if (l > 0) vx /= l, vy /= l;
    return ClasificaPunto(vx, vy);
}

int32_t SectorAngular::ClasificaAngulo(uint32_t angulo) const {
    return ClasificaPunto(float(std::cos(double(angulo) * kRadPorUnidad)),
                          float(std::sin(double(angulo) * kRadPorUnidad)));
}
