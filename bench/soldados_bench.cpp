// A tick of 50, 200 and 500 enemy soldiers keeping their posts (own routine) on the generated grid
// sector, beside a plain loop that ticks the same components without the behaviour around them; and
// the stimulus reaction of 200 soldiers with and without a head stimulus, beside a plain switch on
// the kind; saving and loading the blocks of 200 soldiers beside a plain copy of the same bytes.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "utils/Aleatorio.h"

#include "BloquesBench.h"
#include "SectorRejilla.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Banco {
    std::unique_ptr<TablaSectores> tabla;
    Mundo mundo;
    std::vector<std::unique_ptr<Bicho>> bichos;
    std::vector<std::unique_ptr<ComporAlemanScript>> soldados;

    explicit Banco(int n) {
        tabla = CargaSectorRejilla();
        if (!tabla) return;
        mundo.tablaSectores = tabla.get();
        Mundo* anterior = g_Mundo;
        g_Mundo = &mundo;
        Sector* s = tabla->GetSector(0);
        Aleatorio r;
        r.SetSemillaNombre("SOLDADOS");
        auto coordenada = [&](float max) { return (float(r.Next()) + 0.5f) / 32768.0f * max; };
        for (int i = 0; i < n; i++) {
            char token[24];
            std::snprintf(token, sizeof token, "SOLDADO%d", i);
            auto b = std::make_unique<Bicho>(token);
            for (int intento = 0; intento < 20 && !b->poligono; intento++) {
                b->pos[0] = coordenada(1500), b->pos[1] = coordenada(1200), b->pos[2] = 0;
                b->poligono = s->FindPoligono(b->pos[0], b->pos[1]);
            }
            b->angulo = uint32_t(r.Next()) << 17;
            b->bandoOriginal = b->bando = BANDO_ALEMAN;
            auto c = std::make_unique<ComporAlemanScript>();
            if (c->LoadDescripcion(nullptr) || c->Attach(b.get())) continue;
            mundo.AddBicho(b.get());
            bichos.push_back(std::move(b));
            soldados.push_back(std::move(c));
        }
        mundo.AplicaColas();
        // The first tick takes each soldier into his own routine.
        for (auto& c : soldados) c->Update();
        g_Mundo = anterior;
    }
    ~Banco() {
        for (auto& c : soldados) c->Detach();
        mundo.bichos.VaciaYAplica();
        mundo.tablaSectores = nullptr;
    }
};

void BM_TickSoldados(benchmark::State& state) {
    Banco b(int(state.range(0)));
    if (!b.tabla) return state.SkipWithError("no sector");
    Mundo* anterior = g_Mundo;
    g_Mundo = &b.mundo;
    for (auto _ : state) {
        for (auto& c : b.soldados) c->Update();
    }
    g_Mundo = anterior;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(b.soldados.size()));
}
BENCHMARK(BM_TickSoldados)->Arg(50)->Arg(200)->Arg(500);

// Baseline: the same components ticked one after the other, with no mode machine or timers.
void BM_TickComponentes(benchmark::State& state) {
    Banco b(int(state.range(0)));
    if (!b.tabla) return state.SkipWithError("no sector");
    Mundo* anterior = g_Mundo;
    g_Mundo = &b.mundo;
    for (auto _ : state) {
        for (auto& c : b.soldados) {
            c->GetSentidos()->Update();
            c->GetVigilador()->Update();
            c->GetMuerte()->Update();
            c->GetReproductorAnim()->Update();
            c->GetDisparador()->Update();
            c->GetGestorMovimiento()->Update();
        }
    }
    g_Mundo = anterior;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(b.soldados.size()));
}
BENCHMARK(BM_TickComponentes)->Arg(50)->Arg(200)->Arg(500);

// Kinds a calm soldier at his post reads and refuses, so every call decides again.
constexpr int32_t kTiposRechazados[] = {1, 2, 18, 21, 22, 24, 40, 41};

// Each soldier holds one stimulus (argument 1) marked new before every call, or none (argument 0).
void PreparaEstimulos(Banco& b, bool con) {
    int i = 0;
    for (auto& c : b.soldados) {
        Sentidos* s = c->GetSentidos();
        s->pendientes.Clear();
        if (!con) continue;
        Estimulo e;
        e.tipo = kTiposRechazados[i++ % 8];
        s->pendientes.Add(e);
    }
}

void BM_ReaccionaEstimulo(benchmark::State& state) {
    Banco b(200);
    if (!b.tabla) return state.SkipWithError("no sector");
    const bool con = state.range(0) != 0;
    PreparaEstimulos(b, con);
    Mundo* anterior = g_Mundo;
    g_Mundo = &b.mundo;
    for (auto _ : state) {
        for (auto& c : b.soldados) {
            c->GetSentidos()->nuevoEstimulo = 1;
            benchmark::DoNotOptimize(c->ReaccionaEstimulo(false));
        }
    }
    g_Mundo = anterior;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(b.soldados.size()));
}
BENCHMARK(BM_ReaccionaEstimulo)->Arg(0)->Arg(1);

// Baseline: the same head stimuli read and switched on their kind, with no decision around them.
void BM_SwitchTipo(benchmark::State& state) {
    Banco b(200);
    if (!b.tabla) return state.SkipWithError("no sector");
    PreparaEstimulos(b, true);
    for (auto _ : state) {
        int32_t suma = 0;
        for (auto& c : b.soldados) {
            Estimulo e;
            c->GetSentidos()->pendientes.GetActual(e);
            switch (e.tipo) {
                case 1:
                case 2: suma += 1; break;
                case 18:
                case 21: suma += 2; break;
                default: suma += 3; break;
            }
        }
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(b.soldados.size()));
}
BENCHMARK(BM_SwitchTipo);

// The blocks of 200 soldiers in their own routine, saved, or loaded back into them.
void BM_BloquesSoldados(benchmark::State& state, bool cargar) {
    Banco b(200);
    if (!b.tabla) return state.SkipWithError("no sector");
    Mundo* anterior = g_Mundo;
    g_Mundo = &b.mundo;
    PasaBloques(state, b.soldados, cargar);
    g_Mundo = anterior;
}
BENCHMARK_CAPTURE(BM_BloquesSoldados, graba, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BloquesSoldados, carga, true)->Unit(benchmark::kMicrosecond);

} // namespace
