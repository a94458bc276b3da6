// The facing region of a viewer and the test of a point against it.
#include "Juego/ObjetosMundo/ContactoMapa.h"

#include "Juego/Bichos/Bicho.h"

#include <cmath>

namespace {

constexpr double kRadianesPorUnidad = 6.283185307179586 / 4294967296.0;

void Normal(uint32_t angulo, float n[2]) {
    double a = double(angulo) * kRadianesPorUnidad;
    n[0] = float(-std::sin(a)), n[1] = float(std::cos(a));
}

float Producto(const float q[], const float o[], const float n[2]) {
    return (q[0] - o[0]) * n[0] + (q[1] - o[1]) * n[1];
}

} // namespace

void ContactoMapa::Calcula(const float v[3], uint32_t h, RegionFrontal& r) {
    Normal(h + kVeinteGrados, r.normales[0]);
    Normal(h - kVeinteGrados, r.normales[1]);
    Normal(h + kSesentaGrados, r.normales[2]);
    Normal(h - kSesentaGrados, r.normales[3]);
    const uint32_t lados[2] = {h + kSesentaGrados, h - kSesentaGrados};
    for (int i = 0; i < 2; i++) {
        double a = double(lados[i]) * kRadianesPorUnidad;
        r.anclas[i][0] = v[0] + float(20 * std::cos(a));
        r.anclas[i][1] = v[1] + float(20 * std::sin(a));
    }
}

bool ContactoMapa::TestLado(const float v[3], const float q[3], const RegionFrontal& r) {
    return Producto(q, r.anclas[0], r.normales[0]) <= 0 && Producto(q, r.anclas[1], r.normales[1]) >= 0 &&
           Producto(q, v, r.normales[2]) <= 0 && Producto(q, v, r.normales[3]) >= 0;
}

bool ContactoMapa::IsAlturaCercana(const Bicho* visor, const Bicho* b) {
    return visor && b && std::fabs(visor->pos[2] - b->pos[2]) <= 10;
}
