// Local and world point conversions.
#include "Juego/Animacion/PuntosMundo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/Poligono.h"

#include <cmath>

namespace {

// An angle is a whole turn split into 2^32 units, so one unit is pi / 2^31 radians and 0x40000000
// is a quarter turn. Sums and differences of such angles wrap around the circle by plain unsigned
// overflow.
constexpr double kRadPorUnidad = 3.14159265358979323846 / 2147483648.0;

// Works in double because a float cannot hold all 32 bits of the angle; only the results are
// narrowed.
void SenoCoseno(uint32_t angulo, float& s, float& c) {
    s = float(std::sin(double(angulo) * kRadPorUnidad));
    c = float(std::cos(double(angulo) * kRadPorUnidad));
}

bool VehiculoContiene(const Bicho* v, const float p[3]) {
    VolColision* vol = v->volumen;
    // A vehicle without a volume contains no point.
    if (!vol) return false;
    switch (vol->GetTipo()) {
        case VolColision::kCilindro: {
            // All three axes enter the distance, so a point 3 across and 4 up needs a radius of at
            // least 5. The border counts as inside.
            const float dx = p[0] - v->pos[0], dy = p[1] - v->pos[1], dz = p[2] - v->pos[2];
            const float r = static_cast<ColisionCilindro*>(vol)->radio;
            return r * r >= dx * dx + dy * dy + dz * dz;
        }
        case VolColision::kPoligono: {
            float s, c;
            // The contour is kept in the vehicle's own frame, so the offset is turned back by the
            // heading before the test. With a quarter turn (s = 1, c = 0) the offset (0, 5)
            // becomes (5, 0). Height plays no part here.
            SenoCoseno(v->angulo, s, c);
            const float dx = p[0] - v->pos[0], dy = p[1] - v->pos[1];
            return static_cast<Poligono*>(vol)->contorno.IsInside(c * dx + s * dy, c * dy - s * dx);
        }
        // These volumes have no extent: only the exact same x and y match.
        case VolColision::kBase:
        case VolColision::kPunto: return p[0] == v->pos[0] && p[1] == v->pos[1];
        default: return false;
    }
}

} // namespace

void GetPuntoMundo(const float local[3], const uint32_t* anguloRelativo, const float posicion[3],
                   const PoligonoSuelo* poligono, const uint32_t* rumbo, float mundo[3], uint32_t* anguloMundo) {
    if (!local || !posicion || !poligono || !rumbo || !mundo) return;
    if ((anguloRelativo == nullptr) != (anguloMundo == nullptr)) return;
    float s, c;
    SenoCoseno(*rumbo, s, c);
    // Both coordinates are finished before mundo is written, so local and mundo may be the same
    // array. At (10, 10) with a quarter turn, local (2, 0) gives (10, 12).
    const float x = c * local[0] - s * local[1] + posicion[0];
    const float y = s * local[0] + c * local[1] + posicion[1];
    mundo[0] = x;
    mundo[1] = y;
    mundo[2] = poligono->GetAlturaEn(x, y) + local[2];
    if (anguloRelativo) *anguloMundo = *anguloRelativo + *rumbo;
}

void GetPuntoMundoDeBicho(const float local[3], const uint32_t* anguloRelativo, const Bicho* bicho, float mundo[3],
                          uint32_t* anguloMundo) {
    if (!bicho) return;
    GetPuntoMundo(local, anguloRelativo, bicho->pos, bicho->poligono, &bicho->angulo, mundo, anguloMundo);
}

void GetPuntoLocal(const float mundo[3], const uint32_t* anguloMundo, const float posicion[3],
                   const PoligonoSuelo* poligono, const uint32_t* rumbo, float local[3], uint32_t* anguloRelativo) {
    if (!mundo || !posicion || !poligono || !rumbo || !local) return;
    if ((anguloMundo == nullptr) != (anguloRelativo == nullptr)) return;
    float s, c;
    SenoCoseno(*rumbo, s, c);
    const float dx = mundo[0] - posicion[0], dy = mundo[1] - posicion[1];
    local[0] = c * dx + s * dy;
    local[1] = c * dy - s * dx;
    // Measured from posicion, not from the floor as GetPuntoMundo does, so a round trip returns
    // the same z only where the floor at the point is as high as posicion.
    local[2] = mundo[2] - posicion[2];
    if (anguloMundo) *anguloRelativo = *anguloMundo - *rumbo;
}

void GetPuntoLocalDeBicho(const float mundo[3], const uint32_t* anguloMundo, const Bicho* bicho, float local[3],
                          uint32_t* anguloRelativo) {
    if (!bicho || !bicho->poligono) return;
    GetPuntoLocal(mundo, anguloMundo, bicho->pos, bicho->poligono, &bicho->angulo, local, anguloRelativo);
}

bool TestPuntoEnVehiculo(const float punto[3], PoligonoSuelo* poligono) {
    if (!punto || !poligono) return false;
    // By index: the list is not changed by the walk, but a vector's iterators would not survive it.
    for (size_t i = 0; i < poligono->ocupantes.size(); i++) {
        const Bicho* b = poligono->ocupantes[i].GetBicho();
        if (!b || b->tipo != TPB_VEHICULO) continue;
        if (VehiculoContiene(b, punto)) return true;
    }
    return false;
}
