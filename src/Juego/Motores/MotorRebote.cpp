// The bouncing motor: gravity, walls that reflect the throw, floors that damp it.
#include "Juego/Motores/MotorRebote.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "utils/Poligono2D.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kMovido = 0x4000;

// Mirrors the target across the wall A-B and gives the horizontal velocity the new direction.
void Refleja(const AristaPoligono& arista, const float (&golpe)[3], float (&t)[3], float (&v)[3]) {
    const double ax = arista.v0->x, ay = arista.v0->y;
    const double ex = double(arista.v1->x) - ax, ey = double(arista.v1->y) - ay;
    const double ux = t[0] - ax, uy = t[1] - ay;
    const double e2 = ex * ex + ey * ey;
    const double largo = std::sqrt(e2);
    if (!(largo > 0)) return;
    // The sign of h says which side of A-B the target lies on, and g becomes the signed distance
    // to the segment: perpendicular between the ends, else to the nearer end.
    const double h = uy * ex - ux * ey;
    const double s = h >= 0 ? 1.0 : -1.0;
    const double ue = ux * ex + uy * ey;
    double g;
    if (ue > e2)
        g = s * std::hypot(t[0] - double(arista.v1->x), t[1] - double(arista.v1->y));
    else if (ue >= 0)
        g = h / largo;
    else
        g = s * std::hypot(ux, uy);
    // The unit normal points left of A-B. For a wall from (0,0) to (10,0) and a target at (5,-2),
    // h is -20 and g is -2, so the target moves to (5,2).
    const double nx = -ey / largo, ny = ex / largo;
    t[0] = float(t[0] - 2 * g * nx);
    t[1] = float(t[1] - 2 * g * ny);
    const double horizontal = std::hypot(double(v[0]), double(v[1]));
    const double dx = double(t[0]) - golpe[0], dy = double(t[1]) - golpe[1];
    const double d = std::hypot(dx, dy);
    // The throw leaves the contact point toward the mirrored target with 70% of its horizontal
    // speed; v[2] is untouched. When both points coincide there is no direction to take, so the
    // velocity stays as it was.
    if (d > 0) {
        v[0] = float(dx / d * 0.7 * horizontal);
        v[1] = float(dy / d * 0.7 * horizontal);
    }
}

} // namespace

int MotorRebote::Lanza(Bicho* b) {
    Release();
    if (SetBicho(b)) {
        Release();
        return 1;
    }
    estado = ESTADO_EN_CURSO;
    return 0;
}

void MotorRebote::SetVelocidad(const float* v) {
    if (v) std::memcpy(velocidad, v, sizeof velocidad);
}

void MotorRebote::Tick() {
    if (estado != ESTADO_EN_CURSO || !dueno || !dueno->poligono || !dueno->poligono->GetSector()) {
        // At rest: nothing moves, but the per-tick lists do not pile up.
        VaciaListasTick();
        return;
    }
    Sector* sector = dueno->poligono->GetSector();
    // Gravity is taken off before the step is laid out, so a velocity is a displacement per tick
    // and this tick's fall already includes it.
    velocidad[2] -= 3.0f;
    float desde[3] = {dueno->pos[0], dueno->pos[1], dueno->pos[2]};
    float hasta[3] = {desde[0] + velocidad[0], desde[1] + velocidad[1], desde[2] + velocidad[2]};
    PoligonoSuelo* poligono = dueno->poligono;
    for (int32_t rebotes = 0;; rebotes++) {
        if (rebotes > kMaxRebotes) {
            // A throw caught between walls gives up where it is.
            estado = ESTADO_FALLIDO;
            return;
        }
        ResultadoSegmento r;
        // A clear segment is the one exit that moves the owner: position, polygon and moved flag
        // change together, and the failed or resting exits leave all three as they were.
        if (sector->TestLineaVision(desde, hasta, poligono, &r)) {
            PoligonoSuelo* destino = r.poligono ? r.poligono : poligono;
            std::memcpy(dueno->pos, hasta, sizeof dueno->pos);
            dueno->poligono = destino;
            dueno->flagsEstado |= kMovido;
            Motor::Tick();
            return;
        }
        if (r.arista && !r.arista->vecino) {
            estado = ESTADO_FALLIDO;
            return;
        }
        if (r.arista) {
            Refleja(*r.arista, r.punto, hasta, velocidad);
            PoligonoSuelo* p = sector->FindPoligonoDesde(r.punto, hasta, r.poligono ? r.poligono : poligono);
            if (p) poligono = p;
            std::memcpy(desde, hasta, sizeof desde);
            continue;
        }
        // A hit without an edge is a floor. The target is lifted by 1.3 times its depth: at -10
        // under a floor at 0 it ends at 3.
        hasta[2] += (r.punto[2] - hasta[2]) * 1.3f;
        velocidad[0] *= 0.8f;
        velocidad[1] *= 0.8f;
        // The fall turns into a weaker rise: -20 becomes 13. Rest is judged on the horizontal
        // speed alone, so a vertical bounce does not keep the throw going.
        velocidad[2] *= -0.65f;
        if (std::hypot(velocidad[0], velocidad[1]) <= 1.2f) estado = ESTADO_HECHO;
        PoligonoSuelo* p = sector->FindPoligonoDesde(r.punto, hasta, r.poligono ? r.poligono : poligono);
        if (p) poligono = p;
        if (estado == ESTADO_HECHO) return;
    }
}

int MotorRebote::Serializa(int grabar, StreamGrabacion* s) {
    if (Motor::Serializa(grabar, s)) return 1;
    if (!cargado) return 0;
    // Cleared before reading, so a stream that fails halfway leaves no speed from an earlier
    // throw.
    if (!grabar) std::memset(velocidad, 0, sizeof velocidad);
    for (float& v : velocidad) s->SerializaFloat(grabar, v);
    if (s->HayError()) {
        Release();
        return 1;
    }
    return 0;
}
