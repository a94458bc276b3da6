// Floor polygons against 3D lines, side points and occupants.
#include "Juego/Geometria/UtilesGeometria.h"
#include "Juego/Geometria/GeometriaSegmentos.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Volumenes/VolColision.h"

#include <cmath>

// Cuts lines with the plane of a floor polygon, finds the occupant covering a point and places
// points to the side without crossing the edges. A line cut solves for its parameter first and
// then tests the hit against the outline, giving kSinCorte on a miss. The side-point search treats
// each candidate as a step from the start point, shortens it by the exit distance and then chooses
// between the two.
Ocupante PoligonoSuelo::FindOcupanteEnPunto(float x, float y) const {
    if (!(flags & kConOcupantes)) return {};
    int32_t indiceSector = sector ? sector->GetIndice() : -1;
    float p[2] = {x, y};
    for (const Ocupante& o : ocupantes) {
        if (o.GetIndiceSector() != indiceSector) continue;
        VolColision* v = o.GetVolumen();
        if (!v) continue;
        float pos[3];
        o.GetPosicion(pos);
        if (VolColision::ContienePunto(p, v, pos, o.GetAngulo())) return o;
    }
    return {};
}

// Puts p + t * d into z = a * x + b * y + c and solves for t. With a = b = 0, c = 10, p[2] = 0 and
// d[2] = 5, t is 2. A negative t, behind p, is returned as well.
float PoligonoSuelo::CorteRecta(const float p[3], const float d[3], float out[2]) const {
    float den = d[2] - a * d[0] - b * d[1];
    if (std::fabs(den) <= 1e-6f) return kSinCorte;
    float t = (a * p[0] + b * p[1] + c - p[2]) / den;
    out[0] = p[0] + t * d[0];
    out[1] = p[1] + t * d[1];
    return ContienePunto(out[0], out[1]) ? t : kSinCorte;
}

float PoligonoSuelo::CorteRecta3D(const float p[3], const float d[3], float out[3]) const {
    float t = CorteRecta(p, d, out);
    out[2] = GetAlturaPlano(this, out[0], out[1]);
    return t;
}

float PoligonoSuelo::DistanciaSalida(const float p[3], const float d[2], AristaPoligono** arista) const {
    return FindAristaSalida(p[0], p[1], d[0], d[1], arista);
}

bool PoligonoSuelo::PuntoLateral(const float p[3], float x, const float s[2], const float d[2], float r[3]) const {
    float lados[2][3];
    if (!PuntosLaterales(p, x, s, d, lados[0], lados[1])) return false;
    float cand[2][3];
    for (int k = 0; k < 2; k++) {
        float paso[2] = {lados[k][0] - p[0], lados[k][1] - p[1]};
        // A point outside the polygon has no exit: it stays where it is.
        float salida = DistanciaSalida(p, paso, nullptr);
        // The exit is a fraction of the step, so a salida of 0.58 moves the candidate half way;
        // anything past the full step is capped at 1.
        float q = salida == kSinCorte ? 0 : salida - 0.08f;
        float f = q > 1 ? 1 : q;
        cand[k][0] = p[0] + f * paso[0], cand[k][1] = p[1] + f * paso[1], cand[k][2] = p[2];
    }
    auto d2 = [](const float u[3], const float v[3]) {
        return (u[0] - v[0]) * (u[0] - v[0]) + (u[1] - v[1]) * (u[1] - v[1]);
    };
    float k2 = x * x / 4;
    float ps[2] = {p[0] - s[0], p[1] - s[1]};
    bool segunda;
    // The incoming r is a preference: the candidate nearer to it wins when s is within x / 2 of p
    // or both candidates kept that distance. Otherwise the one that got farther from p wins.
    if (ps[0] * ps[0] + ps[1] * ps[1] <= k2 || (d2(cand[0], p) >= k2 && d2(cand[1], p) >= k2))
        segunda = d2(cand[1], r) < d2(cand[0], r);
    else
        segunda = d2(cand[1], p) > d2(cand[0], p);
    const float* elegido = cand[segunda ? 1 : 0];
    r[0] = elegido[0], r[1] = elegido[1], r[2] = elegido[2];
    return true;
}
