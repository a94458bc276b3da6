// A character grid emptied and refilled with 500 characters each tick, beside appending the same
// characters to a plain array that is cleared each time.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/RejillaBichos.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kBichos = 500;

std::vector<std::unique_ptr<Bicho>> CreaBichos() {
    std::vector<std::unique_ptr<Bicho>> v;
    uint32_t r = 12345;
    for (int i = 0; i < kBichos; i++) {
        auto b = std::make_unique<Bicho>("BANCO");
        r = r * 1103515245u + 12345u;
        b->pos[0] = float(r >> 8 & 0xFFFF) / 65536.0f * 2000;
        r = r * 1103515245u + 12345u;
        b->pos[1] = float(r >> 8 & 0xFFFF) / 65536.0f * 2000;
        v.push_back(std::move(b));
    }
    return v;
}

void BM_RejillaVaciaYLlena(benchmark::State& state) {
    auto bichos = CreaBichos();
    RejillaBichos rejilla;
    if (rejilla.Init(0, 0, 2000, 2000, 64) != 0) {
        state.SkipWithError("grid");
        return;
    }
    for (auto _ : state) {
        rejilla.Vacia();
        for (auto& b : bichos) rejilla.AddBicho(b.get());
        benchmark::DoNotOptimize(rejilla.contadores[0]);
    }
    state.SetItemsProcessed(state.iterations() * kBichos);
}
BENCHMARK(BM_RejillaVaciaYLlena);

// The baseline: the same characters appended to a plain array.
void BM_ArrayPlano(benchmark::State& state) {
    auto bichos = CreaBichos();
    std::vector<Bicho*> lista;
    lista.reserve(kBichos);
    for (auto _ : state) {
        lista.clear();
        for (auto& b : bichos) lista.push_back(b.get());
        benchmark::DoNotOptimize(lista.data());
    }
    state.SetItemsProcessed(state.iterations() * kBichos);
}
BENCHMARK(BM_ArrayPlano);

} // namespace
