// World positions to map pixels and back, the products in extended precision.
#include "Pantalla/Interfaz/ProyeccionMapa.h"

#include <cmath>

namespace {

using Largo = long double;

// Pi rounded to float over 2^31: an angle of 2^30 becomes about 1.5708 radians, a quarter turn.
constexpr Largo kRadianesAngulo = Largo(3.1415927410125732) / Largo(2147483648.0);

int32_t Trunca(Largo v) { return int32_t(std::trunc(v)); }

} // namespace

void ProyeccionMapa::Init(int32_t n, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t angulo, int32_t cx,
                          int32_t cy) {
    referenciaX = x1;
    referenciaY = y1;
    // Widened to 64 bits before subtracting, so that distant pixels cannot overflow.
    const Largo dx = Largo(int64_t(x2) - x1), dy = Largo(int64_t(y2) - y1);
    const Largo l = std::sqrt(dx * dx + dy * dy);
    // Pixels per world unit: n = 100 over 200 pixels gives 2. With n = 0 the scale is 0 and the
    // axis falls back to (1, 0).
    escala = n != 0 ? float(l / Largo(n)) : 0.0f;
    const Largo l2 = Largo(escala) * Largo(n);
    const float ux = l2 != 0 ? float(dx / l2) : 1.0f;
    const float uy = l2 != 0 ? float(dy / l2) : 0.0f;
    // The four values form a reflection, which is its own inverse; that is why Desproyecta can
    // apply the same products as Proyecta.
    ejeA = ux;
    ejeB = uy;
    ejeC = uy;
    ejeD = -ux;
    centroX = cx;
    centroY = cy;
    // Must come last, since it reads the reference and centre pixels.
    SetAngulo(angulo);
}

void ProyeccionMapa::SetAngulo(int32_t angulo) {
    angulo_ = angulo;
    const Largo f = Largo(angulo) * kRadianesAngulo;
    senoF = float(std::sin(f));
    cosenoF = float(std::cos(f));
    senoG = float(std::sin(-f));
    cosenoG = float(std::cos(-f));
    const Largo rx = Largo(int64_t(referenciaX) - centroX), ry = Largo(int64_t(referenciaY) - centroY);
    // The reference pixel is turned about the centre. After a quarter turn, a reference 10 pixels
    // to the right of the centre gives an origin 10 pixels down from it.
    origenX = centroX + Trunca(rx * cosenoG + ry * senoG);
    origenY = centroY + Trunca(-rx * senoG + ry * cosenoG);
}

PixelMapa ProyeccionMapa::Proyecta(const Vector3Float& v) const {
    const Largo a = Largo(v.x) * cosenoG - Largo(v.y) * senoG;
    const Largo b = Largo(v.x) * senoG + Largo(v.y) * cosenoG;
    return {origenX + Trunca(Largo(escala) * (a * ejeA + b * ejeB)),
            origenY + Trunca(Largo(escala) * (a * ejeB - b * ejeA))};
}

Vector3Float ProyeccionMapa::Desproyecta(const PixelMapa& p) const {
    const Largo dx = Largo(int64_t(p.x) - origenX), dy = Largo(int64_t(p.y) - origenY);
    // A zero scale cannot be divided by, so every pixel gives the world origin.
    if (escala == 0) return {0, 0, 0};
    const Largo pp = (dx * ejeA + dy * ejeB) / escala;
    const Largo q = (dx * ejeB - dy * ejeA) / escala;
    return {float(pp * cosenoF - q * senoF), float(pp * senoF + q * cosenoF), 0.0f};
}

PixelMapa ProyeccionMapa::ProyectaVector(const Vector3Float& v) const {
    return {Trunca(Largo(escala) * (Largo(v.x) * ejeA + Largo(v.y) * ejeB)),
            Trunca(Largo(escala) * (Largo(v.x) * ejeB - Largo(v.y) * ejeA))};
}
