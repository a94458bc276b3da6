// One world tick of the demo mission with 500 characters in the seen, collision and tick lists,
// beside one plain pass over the same characters in an array (the tick's own character pass).
#include "MundoBench.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kNumBichos = 500;

MundoDemo& Demo() {
    static MundoDemo d(kNumBichos, "kstv2_bench_mundo");
    return d;
}

void BM_TickMundo(benchmark::State& state) {
    MundoDemo& d = Demo();
    if (!d.listo) {
        state.SkipWithError("the demo world did not load");
        return;
    }
    for (auto _ : state) d.mundo.Actualiza();
    state.counters["bichos"] = double(d.plano.size());
}
BENCHMARK(BM_TickMundo)->Unit(benchmark::kMicrosecond);

void BM_PasePlano(benchmark::State& state) {
    MundoDemo& d = Demo();
    for (auto _ : state)
        for (Bicho* b : d.plano) b->Actualiza();
    state.counters["bichos"] = double(d.plano.size());
}
BENCHMARK(BM_PasePlano)->Unit(benchmark::kMicrosecond);

} // namespace
