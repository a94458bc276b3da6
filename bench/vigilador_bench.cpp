// A tick of 200 sweeping watchers (head step, head output and vision heading), beside a plain loop
// that steps 200 angles back and forth between the same limits.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Sentidos/VistaTriangular.h"
#include "Juego/UtilesCompor/Vigilador.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kSoldados = 200;
constexpr uint32_t kLimite = 536870912u; // 45 degrees
constexpr int32_t kPaso = 35791394;      // 3 degrees

struct Banco {
    std::vector<std::unique_ptr<Bicho>> soldados;
    std::vector<std::unique_ptr<VistaTriangular>> vistas;
    std::vector<std::unique_ptr<Vigilador>> vigiladores;

    Banco() {
        for (int i = 0; i < kSoldados; i++) {
            char token[16];
            std::snprintf(token, sizeof token, "SOLDADO%d", i);
            auto b = std::make_unique<Bicho>(token);
            auto v = std::make_unique<VistaTriangular>();
            v->tipo = 1;
            b->vista = v.get();
            auto w = std::make_unique<Vigilador>();
            w->Init(nullptr);
            w->SetBicho(b.get());
            w->Barrer();
            // Spread the sweeps so that they do not turn together.
            for (int k = 0; k < i % 30; k++) w->Update();
            soldados.push_back(std::move(b));
            vistas.push_back(std::move(v));
            vigiladores.push_back(std::move(w));
        }
    }
    ~Banco() {
        for (auto& b : soldados) b->vista = nullptr;
    }
};

Banco& GetBanco() {
    static Banco banco;
    return banco;
}

void BM_VigiladorBarrido(benchmark::State& state) {
    Banco& b = GetBanco();
    for (auto _ : state)
        for (auto& w : b.vigiladores) w->Update();
    state.SetItemsProcessed(int64_t(state.iterations()) * kSoldados);
}
BENCHMARK(BM_VigiladorBarrido);

// Baseline: the bare sweep arithmetic of the same 200 heads.
void BM_BarridoPlano(benchmark::State& state) {
    std::vector<uint32_t> cabezas(kSoldados, 0), objetivos(kSoldados, kLimite);
    std::vector<int32_t> pasos(kSoldados, kPaso);
    for (auto _ : state) {
        for (size_t i = 0; i < cabezas.size(); i++) {
            cabezas[i] += uint32_t(pasos[i]);
            const int64_t resto = int64_t(int32_t(cabezas[i] - objetivos[i]));
            if ((resto < 0 ? -resto : resto) <= int64_t(kPaso)) {
                cabezas[i] = objetivos[i];
                objetivos[i] = objetivos[i] == kLimite ? 0u - kLimite : kLimite;
                pasos[i] = -pasos[i];
            }
        }
        benchmark::DoNotOptimize(cabezas.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSoldados);
}
BENCHMARK(BM_BarridoPlano);

} // namespace
