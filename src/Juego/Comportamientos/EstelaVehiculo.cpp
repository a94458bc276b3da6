// The wake of boats and amphibious tanks.
#include "Juego/Comportamientos/EstelaVehiculo.h"

#include "EngineGrafico/GEVolumenObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Motores/PasoMotor.h"

#include <cmath>
#include <cstring>

namespace {

// Runs one tick of a vehicle's wake, with the emitter and the backward flag kept by the caller
// between ticks. The motor's speed and turn decide whether the emitter is created, resumed or
// switched off. A live emitter then follows the hull, its particles are placed at the wake points
// turned into world axes, and it is updated and dropped once finished.
constexpr uint32_t kSesentaGradosEV = 715827882u;
// A full turn is 2^32 units, so one degree is 2^32 / 360; the sixty degrees above are 2^32 / 6 cut
// to an integer.
constexpr double kGradosABinarioEV = 11930464.711111112;
constexpr double kPiEV = 3.14159265358979323846;

} // namespace

void VolumenEstelaVehiculo(EmisorParticulas& e, const AreaEstela& area) {
    GEVolumenObjeto* v = e.GetVolumen();
    if (!v || v->SetPoligono(4, nullptr) != 0) return;
    for (int i = 0; i < 4; i++) v->vertices[i] = Vec2{area[i][0], area[i][1]};
    v->SetAltura(1.0f);
}

void PasoEstelaVehiculo(Bicho* b, std::unique_ptr<EmisorParticulas>& estela, uint8_t& atras,
                        const std::vector<float>& puntosIzq, const std::vector<float>& puntosDer,
                        const AreaEstela& area, bool emite) {
    if (!b) return;
    if (estela && estela->GetEscenario() != b->escenario) estela.reset();
    Motor* m = b->motor;
    const bool desactivado = !m || (m->flags & 0x2);
    float vx = 0, vy = 0;
    uint32_t giroActual = 0;
    if (!desactivado) {
        const float* v = m->GetVectorVelocidad();
        vx = v[0], vy = v[1];
        m->GetAnguloA(&giroActual);
    }
    // Six floats per point, three forward and three backward: 12 floats are 2 points.
    const size_t nIzq = puntosIzq.size() / 6, nDer = puntosDer.size() / 6;
    const bool moviendo = vx * vx + vy * vy > 1.44f;
    // The signed cast keeps a small turn the other way small: 0xFF000000 reads as about -1.4
    // degrees, not 358.6.
    if (emite && (moviendo || std::fabs(double(int32_t(giroActual)) / kGradosABinarioEV) > 2.0)) {
        // Left alone while the wake dies out, so it stays at the same end of the hull.
        atras = moviendo && DifAngulo(RumboDe(vx, vy), b->angulo) > kSesentaGradosEV ? 1 : 0;
        if (!estela && nIzq + nDer > 0) {
            auto e = std::make_unique<EmisorParticulas>();
            const float pos[3] = {b->pos[0], b->pos[1], b->pos[2]};
            if (e->Init(b->escenario, pos, b->angulo, uint32_t(2 * (nIzq + nDer)), -1.0f, -1.0f, true) == 0) {
                VolumenEstelaVehiculo(*e, area);
                const float cero[3] = {};
                for (size_t i = 0; i < nIzq + nDer; i++)
                    e->SetParticula(uint32_t(i), CHAPOTEO_ESTELA_EMBARCACION, pos, cero, 0, -1);
                estela = std::move(e);
            }
        } else if (estela) {
            estela->Reanuda();
        }
    } else if (estela) {
        estela->Apaga();
    }
    if (!estela) return;
    std::memcpy(estela->pos, b->pos, sizeof estela->pos);
    estela->angulo = b->angulo + (atras ? 0x80000000u : 0u);
    const float rapidez = desactivado ? 0.0f : std::fabs(m->GetVelocidad());
    const float t = std::fmin(0.2f * rapidez, 1.5f);
    const double a = double(b->angulo) * kPiEV / 2147483648.0;
    const float c = float(std::cos(a)), s = float(std::sin(a));
    const auto coloca = [&](const std::vector<float>& puntos, size_t n, size_t primero, float sx, float sy) {
        const size_t desde = atras ? 3 * n : 0;
        // The bound keeps the index inside the emitter when the lists hold more points than it has
        // particles.
        for (size_t i = 0; i < n && primero + i < estela->GetNumParticulas(); i++) {
            const float* q = &puntos[desde + 3 * i];
            const uint32_t k = uint32_t(primero + i);
            estela->SetPosParticula(k, c * q[0] - s * q[1] + b->pos[0], s * q[0] + c * q[1] + b->pos[1],
                                    q[2] + b->pos[2]);
            estela->SetVelParticula(k, sx, sy, 0);
        }
    };
    // Each side drifts outwards across the hull: at angle 0 the left gets (0, t) and the right (0,
    // -t).
    coloca(puntosIzq, nIzq, 0, -s * t, c * t);
    coloca(puntosDer, nDer, nIzq, s * t, -c * t);
    estela->Update();
    if (estela->IsAcabado()) estela.reset();
}
