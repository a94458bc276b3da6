// ContenidoBicho::HasTipo over a 20-item backpack whose sought item is last, beside a plain scan of
// an array of the same 20 type codes.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/TablasBicho.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

// Both benchmarks search for a type that only the last item has, so each search must pass nineteen
// others before it succeeds. The backpack fills the container and the plain array in the same
// loop, which keeps their order identical.
constexpr int kNumObjetos = 20;

struct Mochila {
    Bicho dueno{"DUENO"};
    ContenidoBicho contenido;
    std::array<std::unique_ptr<Bicho>, kNumObjetos> objetos;
    std::array<uint32_t, kNumObjetos> tipos{};

    Mochila() {
        contenido.Init(&dueno);
        for (int i = 0; i < kNumObjetos; i++) {
            objetos[i] = std::make_unique<Bicho>("OBJ");
            objetos[i]->tipo = i == kNumObjetos - 1 ? TPB_RIFLE_FRANCO : TPB_BOTIQUIN;
            tipos[i] = objetos[i]->tipo;
            contenido.Add(objetos[i].get());
        }
    }
    // The items are declared after the container and so are destroyed before it. Emptying it here
    // happens while they are still alive.
    ~Mochila() { contenido.Destroy(); }
};

void BM_ContenidoHasTipo(benchmark::State& state) {
    Mochila m;
    uint32_t tipo = TPB_RIFLE_FRANCO;
    for (auto _ : state) {
        // The compiler must assume the sought type may have changed, so it cannot work out the
        // answer once and reuse it.
        benchmark::DoNotOptimize(tipo);
        benchmark::DoNotOptimize(m.contenido.HasTipo(tipo));
    }
}
BENCHMARK(BM_ContenidoHasTipo);

void BM_ArrayHasTipo(benchmark::State& state) {
    Mochila m;
    uint32_t tipo = TPB_RIFLE_FRANCO;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tipo);
        bool hay = false;
        for (uint32_t t : m.tipos)
            if (t == tipo) {
                hay = true;
                break;
            }
        benchmark::DoNotOptimize(hay);
    }
}
BENCHMARK(BM_ArrayHasTipo);

} // namespace
