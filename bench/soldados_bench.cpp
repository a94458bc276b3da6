// A tick of 50, 200 and 500 enemy soldiers keeping their posts (own routine) on the generated grid
// sector, beside a plain loop that ticks the same components without the behaviour around them.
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

} // namespace
