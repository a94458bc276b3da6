// Angular sectors.
#include "Juego/Animacion/SectorAngular.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// Holds a wedge as an apex and two edge vectors, and places a direction by the signs of its cross
// products with those edges. Clipping and intersection are both built on that one classification.
// Angles are 32-bit binary values in which 2^31 is half a turn, so sums and differences wrap round
// the circle by themselves. The stored angles are optional, and the tests here read only the edge
// vectors.
constexpr double kRadPorUnidad = 3.14159265358979323846 / 2147483648.0;

float Cruz(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

// The result passes through int64_t because atan2 can return +pi, which scales to 2^31 and does
// not fit in int32_t. Negative angles wrap: (0, -1) gives about 0xC0000000.
uint32_t AnguloDe(float x, float y) {
    return uint32_t(int64_t(std::atan2(double(y), double(x)) * (2147483648.0 / 3.14159265358979323846)));
}

// Length of the shorter arc: 0x10000000 - 0xF0000000 wraps to 0x20000000. Exactly half a turn has
// no positive int32_t counterpart, so it is capped at 0x7FFFFFFF.
uint32_t Magnitud(uint32_t diferencia) {
    const int32_t d = int32_t(diferencia);
    if (d == INT32_MIN) return 0x7FFFFFFF;
    return uint32_t(d < 0 ? -d : d);
}

} // namespace

void SectorAngular::Reset() {
    origen[0] = origen[1] = 0;
    borde1[0] = borde1[1] = borde2[0] = borde2[1] = 0;
    angulo1 = angulo2 = 0;
}

bool SectorAngular::Init(const float o[2], const float punto2[2], const float punto3[2], bool conAngulos) {
    const float v1[2] = {punto3[0] - o[0], punto3[1] - o[1]};
    const float v2[2] = {punto2[0] - o[0], punto2[1] - o[1]};
    return InitVectores(o, v2, v1, conAngulos);
}

bool SectorAngular::InitVectores(const float o[2], const float vector2[2], const float vector1[2], bool conAngulos) {
    valido = 0;
    Reset();
    origen[0] = o[0], origen[1] = o[1];
    borde1[0] = vector1[0], borde1[1] = vector1[1];
    borde2[0] = vector2[0], borde2[1] = vector2[1];
    if (conAngulos) angulo1 = AnguloDe(borde1[0], borde1[1]), angulo2 = AnguloDe(borde2[0], borde2[1]);
    // Parallel edges give zero and count as valid, whether they coincide or are opposite.
    valido = Cruz(borde1[0], borde1[1], borde2[0], borde2[1]) >= 0 ? 1 : 0;
    return valido != 0;
}

// The second edge's angle comes before the first's. With a1 = 0, a2 = 0x40000000 is a valid
// quarter turn, while a2 = 0xC0000000 gives a negative product and fails.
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

// With edges (1,0) and (0,1), (1,1) is DENTRO, (1,-1) is TRAS_BORDE1, (-1,1) is TRAS_BORDE2 and
// (-1,-1) is FUERA. A direction on an edge is inside, and so is a zero vector, since both products
// are zero.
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
    // The apex itself has no direction.
    if (!(l > 0)) return FUERA;
    return ClasificaPunto(vx / l, vy / l);
}

int32_t SectorAngular::ClasificaAngulo(uint32_t angulo) const {
    return ClasificaPunto(float(std::cos(double(angulo) * kRadPorUnidad)),
                          float(std::sin(double(angulo) * kRadPorUnidad)));
}

void SectorAngular::GetDireccion(const float p[2], float out[2]) const {
    out[0] = p[0] - origen[0];
    out[1] = p[1] - origen[1];
    LimitaDireccion(out);
}

void SectorAngular::LimitaDireccion(float v[2]) const {
    if (ClasificaPunto(v[0], v[1]) == DENTRO) return;
    const uint32_t a = AnguloDe(v[0], v[1]);
    // Edge angles are recomputed because angulo1 and angulo2 are filled only on request. The
    // replaced direction also takes the edge's length.
    const uint32_t d1 = Magnitud(a - AnguloDe(borde1[0], borde1[1]));
    const uint32_t d2 = Magnitud(a - AnguloDe(borde2[0], borde2[1]));
    const float* borde = d1 < d2 ? borde1 : borde2;
    v[0] = borde[0];
    v[1] = borde[1];
}

// Only directions are compared; the other apex plays no part. For a wedge of 0 to 90 degrees
// against 45 to 135, f is TRAS_BORDE2 and h is DENTRO, giving code 5 and a common wedge of 45 to
// 90.
int32_t SectorAngular::Intersecta(const SectorAngular& otro, SectorAngular* salida) const {
    const int32_t f = ClasificaPunto(otro.borde2[0], otro.borde2[1]);
    const int32_t h = ClasificaPunto(otro.borde1[0], otro.borde1[1]);
    const float* primero = nullptr;
    const float* segundo = nullptr;
    int32_t codigo = f;
    if (f == DENTRO) {
        codigo = h;
        if (h == DENTRO) primero = otro.borde1, segundo = otro.borde2;
        if (h == TRAS_BORDE1) codigo = 6, primero = borde1, segundo = otro.borde2;
    } else if (f == TRAS_BORDE2) {
        codigo = h;
        if (h == TRAS_BORDE1) codigo = 4, primero = borde1, segundo = borde2;
        if (h == DENTRO) codigo = 5, primero = otro.borde1, segundo = borde2;
    }
    // salida must be neither of the two sectors: InitVectores resets its target before reading the
    // edges passed by pointer.
    if (primero && salida) salida->InitVectores(origen, segundo, primero, false);
    return codigo;
}
