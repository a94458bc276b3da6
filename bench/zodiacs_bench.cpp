// 20 inflatable boats on a sheet of deep water, each steering to a point, coasting to rest and
// being sent on to the next, with a wake of splash particles along both sides of the stern in a
// scenario's scene, beside the same 20 motors driven alone; the two figures of one run give what
// the wakes cost.
#include "EfectosBench.h"
#include "Juego/Animacion/EmisorParticulas.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Motores/MotorZodiac.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kZodiacs = 20;
// Wake points beside the stern, boat-relative (x ahead, y to the left, z up): two a side.
constexpr float kEstelaIzq[2][3] = {{-20, 12, 0}, {-30, 14, 0}};
constexpr float kEstelaDer[2][3] = {{-20, -12, 0}, {-30, -14, 0}};

// One shown scenario with a scene, the demo's effects library, and a square of deep water 4000 wide.
struct MundoZodiacs {
    MundoEfectosBench base;
    Mundo& mundo = base.mundo;
    std::vector<std::unique_ptr<Bicho>> botes;
    std::vector<std::unique_ptr<MotorZodiac>> motores;
    std::vector<std::unique_ptr<EmisorParticulas>> estelas;
    std::vector<int> siguiente;
    bool ok = false;

    MundoZodiacs() {
        if (!base.ok) return;
        mundo.tablaSectores = CargaFuenteSector("V 0 0\nV 4000 0\nV 4000 4000\nV 0 4000\n"
                                                "POLIGONO 0 1 2 3 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n")
                                  .release();
        if (!mundo.tablaSectores) return;
        for (int i = 0; i < kZodiacs; i++) {
            auto b = std::make_unique<Bicho>("BOTE");
            b->pos[0] = 600.0f + float((i % 5) * 700), b->pos[1] = 600.0f + float((i / 5) * 700);
            b->poligono = mundo.tablaSectores->GetSector(0)->FindPoligono(b->pos[0], b->pos[1]);
            b->angulo = uint32_t(i) * 0x0D000000u;
            auto m = std::make_unique<MotorZodiac>();
            if (!b->poligono || m->Init(nullptr, b.get())) return;
            m->Resincroniza();
            b->motor = m.get();
            botes.push_back(std::move(b));
            motores.push_back(std::move(m));
            estelas.push_back(nullptr);
            siguiente.push_back(i);
        }
        ok = true;
    }
    ~MundoZodiacs() {
        estelas.clear();
        for (auto& b : botes) b->motor = nullptr;
        delete mundo.tablaSectores;
        mundo.tablaSectores = nullptr;
    }

    // Once a boat has coasted to rest it is sent to the next of four points around where it started:
    // ahead, to the side, behind (it backs) and across.
    void Ordena(size_t i) {
        MotorZodiac& m = *motores[i];
        if (m.GetEstado() == Motor::ESTADO_EN_CURSO || m.IsMovil() || m.estadoMov == MotorZodiac::INERCIA) return;
        static constexpr float kSaltos[4][2] = {{250, 0}, {120, 200}, {-220, 0}, {-150, -200}};
        const float* s = kSaltos[siguiente[i]++ % 4];
        const float x = 600.0f + float((int(i) % 5) * 700), y = 600.0f + float((int(i) / 5) * 700);
        const float punto[3] = {x + s[0], y + s[1], 0};
        m.SetDestinoVehiculo(punto, 3, 0);
    }

    // The wake as the boat keeps it: made when it moves or turns, switched off when it rests, its
    // particles put at the side points with an outward drift that grows with the speed.
    void Estela(size_t i) {
        const Bicho& b = *botes[i];
        MotorZodiac& m = *motores[i];
        std::unique_ptr<EmisorParticulas>& e = estelas[i];
        const float* v = m.GetVectorVelocidad();
        if (v[0] * v[0] + v[1] * v[1] > 1.44f || m.IsMovil()) {
            if (!e) {
                e = std::make_unique<EmisorParticulas>();
                const float pos[3] = {b.pos[0], b.pos[1], b.pos[2]}, cero[3] = {};
                if (e->Init(b.escenario, pos, b.angulo, 4, -1.0f, -1.0f, true)) {
                    e.reset();
                    return;
                }
                for (uint32_t k = 0; k < 4; k++) e->SetParticula(k, CHAPOTEO_ESTELA_EMBARCACION, pos, cero, 0, -1);
            } else {
                e->Reanuda();
            }
        } else if (e) {
            e->Apaga();
        }
        if (!e) return;
        e->pos[0] = b.pos[0], e->pos[1] = b.pos[1], e->pos[2] = b.pos[2];
        e->angulo = b.angulo;
        const double a = double(b.angulo) * 3.14159265358979323846 / 2147483648.0;
        const float c = float(std::cos(a)), s = float(std::sin(a));
        const float t = std::fmin(0.2f * std::fabs(m.GetVelocidad()), 1.5f);
        for (uint32_t k = 0; k < 4; k++) {
            const float* p = k < 2 ? kEstelaIzq[k] : kEstelaDer[k - 2];
            const float lado = k < 2 ? 1.0f : -1.0f;
            e->SetPosParticula(k, c * p[0] - s * p[1] + b.pos[0], s * p[0] + c * p[1] + b.pos[1], p[2] + b.pos[2]);
            e->SetVelParticula(k, -s * t * lado, c * t * lado, 0);
        }
        e->Update();
        if (e->IsAcabado()) e.reset();
    }
};

void BM_ZodiacsConEstela(benchmark::State& estado) {
    MundoZodiacs m;
    if (!m.ok) {
        estado.SkipWithError("no water, scene or effects library");
        return;
    }
    for (auto _ : estado)
        for (size_t i = 0; i < m.motores.size(); i++) {
            m.Ordena(i);
            m.motores[i]->Tick();
            m.Estela(i);
        }
    estado.SetItemsProcessed(estado.iterations() * kZodiacs);
    int estelas = 0;
    for (const auto& e : m.estelas) estelas += e ? 1 : 0;
    estado.counters["estelas"] = double(estelas);
}
BENCHMARK(BM_ZodiacsConEstela)->Unit(benchmark::kMicrosecond);

// Baseline: the same boats sent round the same points by their motors alone.
void BM_ZodiacsSoloMotor(benchmark::State& estado) {
    MundoZodiacs m;
    if (!m.ok) {
        estado.SkipWithError("no water, scene or effects library");
        return;
    }
    for (auto _ : estado)
        for (size_t i = 0; i < m.motores.size(); i++) {
            m.Ordena(i);
            m.motores[i]->Tick();
        }
    estado.SetItemsProcessed(estado.iterations() * kZodiacs);
    int enMarcha = 0;
    for (const auto& mo : m.motores) enMarcha += mo->IsMovil() ? 1 : 0;
    estado.counters["en_marcha"] = double(enMarcha);
}
BENCHMARK(BM_ZodiacsSoloMotor)->Unit(benchmark::kMicrosecond);

} // namespace
