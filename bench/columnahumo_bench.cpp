// One tick of 200 smoke columns (ten particles over forty ticks each) in a scenario's scene,
// beside 200 passes of a plain accumulator and particle array of the same size; the two figures of
// one run give the ratio.
#include "EfectosBench.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporColumnaHumo.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Times real smoke behaviours against a hand-written loop with the same number of columns and
// particles. The first benchmark builds its own scene, gives each column an owner and checks that
// its effect exists before timing starts. The second needs no scene and keeps its state in two
// flat arrays. Both report 200 items per iteration, so their rates compare directly.
constexpr int kColumnas = 200;
constexpr int kParticulas = 10;

void BM_ColumnasHumoTick(benchmark::State& estado) {
    MundoEfectosBench m;
    if (!m.ok) {
        estado.SkipWithError("no scene or effects library");
        return;
    }
    std::vector<std::unique_ptr<Bicho>> duenos;
    std::vector<std::unique_ptr<ComporColumnaHumo>> columnas;
    for (int i = 0; i < kColumnas; i++) {
        auto b = std::make_unique<Bicho>("COLUMNA");
        auto c = std::make_unique<ComporColumnaHumo>();
        c->Init(nullptr);
        c->cantidad = kParticulas;
        c->duracion = 40;
        // The rate is 10 / 40 = 0.25 particles per tick, and the accumulator starts at that same
        // value.
        c->ritmo = c->acumulador = float(kParticulas) / 40.0f;
        c->pos[0] = float(i % 20) * 30.0f, c->pos[1] = float(i / 20) * 30.0f;
        c->SetBicho(b.get());
        c->PostInit();
        if (!c->cuerpo.efecto) {
            estado.SkipWithError("smoke not built");
            return;
        }
        duenos.push_back(std::move(b));
        columnas.push_back(std::move(c));
    }
    for (auto _ : estado)
        for (auto& c : columnas) c->Update();
    estado.SetItemsProcessed(estado.iterations() * kColumnas);
    // The columns are destroyed while their owners and the scene still exist. Reverse destruction
    // order gives the same result on the early returns above.
    columnas.clear();
}
BENCHMARK(BM_ColumnasHumoTick);

void BM_ColumnasPlanas(benchmark::State& estado) {
    struct Particula {
        float pos[3], vel[3];
    };
    std::vector<float> acumuladores(kColumnas, 0.25f);
    std::vector<Particula> p(size_t(kColumnas) * kParticulas, Particula{{0, 0, 0}, {0.1f, 0.2f, 1.0f}});
    int32_t emitidas = 0;
    for (auto _ : estado) {
        for (int c = 0; c < kColumnas; c++) {
            // Only whole particles are emitted and the fraction carries over: 0.25, 0.5 and 0.75
            // give none, then 1.0 gives one and falls back to 0.25. That makes ten in forty
            // passes, without rounding drift because 0.25 is exact in binary.
            const float n = std::floor(acumuladores[size_t(c)]);
            emitidas += int32_t(n);
            acumuladores[size_t(c)] += 0.25f - n;
            Particula* q = p.data() + size_t(c) * kParticulas;
            for (int i = 0; i < kParticulas; i++)
                for (int k = 0; k < 3; k++) q[i].pos[k] += q[i].vel[k];
        }
        benchmark::DoNotOptimize(p.data());
        benchmark::DoNotOptimize(emitidas);
    }
    estado.SetItemsProcessed(estado.iterations() * kColumnas);
}
BENCHMARK(BM_ColumnasPlanas);

} // namespace
