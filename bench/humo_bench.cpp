// One tick of 200 smoke objects in a scenario's scene, beside 200 passes of a plain particle
// array of the same puff count (position += velocity); the two figures of one run give the ratio.
#include "EfectosBench.h"
#include "Juego/Efectos/EfectosHumo.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kObjetos = 200;

void BM_ActualizaHumos(benchmark::State& estado) {
    MundoEfectosBench m;
    if (!m.ok) {
        estado.SkipWithError("no scene or effects library");
        return;
    }
    std::vector<std::unique_ptr<HUMO>> humos;
    for (int i = 0; i < kObjetos; i++) {
        auto h = std::make_unique<HUMO>();
        const float pos[3] = {float(i % 20) * 30.0f, float(i / 20) * 30.0f, 0.0f};
        // A countdown no run reaches: every object keeps emitting.
        if (h->Lanza(0, pos, 5, 0, 0, 1 << 30, nullptr)) {
            estado.SkipWithError("smoke not built");
            return;
        }
        humos.push_back(std::move(h));
    }
    for (auto _ : estado)
        for (auto& h : humos) h->Update();
    estado.SetItemsProcessed(estado.iterations() * kObjetos);
}
BENCHMARK(BM_ActualizaHumos);

void BM_PasadasArrayParticulas(benchmark::State& estado) {
    struct Particula {
        float pos[3], vel[3];
    };
    // As many particles per pass as one smoke object keeps puffs.
    constexpr int kParticulas = 150;
    std::vector<Particula> p(size_t(kObjetos) * kParticulas, Particula{{0, 0, 0}, {0.1f, 0.2f, 0.3f}});
    for (auto _ : estado) {
        for (int o = 0; o < kObjetos; o++) {
            Particula* q = p.data() + size_t(o) * kParticulas;
            for (int i = 0; i < kParticulas; i++)
                for (int k = 0; k < 3; k++) q[i].pos[k] += q[i].vel[k];
        }
        benchmark::DoNotOptimize(p.data());
    }
    estado.SetItemsProcessed(estado.iterations() * kObjetos);
}
BENCHMARK(BM_PasadasArrayParticulas);

} // namespace
