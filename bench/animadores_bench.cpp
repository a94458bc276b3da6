// One world tick of 50, 200 and 500 walking humans through the human animator (request, distance,
// stride, advance, cross-fade step), beside as many bare controller advances of the same frames;
// the two figures of one run give the animator's own cost.
#include "RepresentacionesBench.h"

#include "Juego/Animacion/AnimadorHumano.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Animacion/InstanciaModelo.h"
#include "Juego/Animacion/ModeloAnimacion.h"
#include "Juego/Animacion/Representacion.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The demo's representations in a temporary folder and n humans asked to walk.
struct Escena {
    RepresentacionesDemo base;
    std::vector<std::unique_ptr<AnimadorHumano>> animadores;
    bool lista = false;

    explicit Escena(int n) : base("kstv_animadores_") {
        if (!base.lista) return;
        for (int i = 0; i < n; i++) {
            auto a = std::make_unique<AnimadorHumano>();
            if (a->Init("B", nullptr, 0, 1) || a->LoadRepresentacion("HUMANO.ANI")) return;
            a->SetAnimAvance(1);
            const float p[3] = {float(i), 0.0f, 0.0f};
            a->UpdateModelo(0, p, nullptr);
            animadores.push_back(std::move(a));
        }
        lista = true;
    }
};

// Each human walks 3 units along its own line per tick.
void BM_TickHumanosAndando(benchmark::State& estado) {
    const int n = int(estado.range(0));
    Escena e(n);
    if (!e.lista) return estado.SkipWithError("the demo representations could not be loaded");
    float x = 0.0f;
    for (auto _ : estado) {
        x += 3.0f;
        for (int i = 0; i < n; i++) {
            const float p[3] = {float(i) + x, 0.0f, 0.0f};
            e.animadores[size_t(i)]->UpdateModelo(0, p, nullptr);
        }
    }
    estado.SetItemsProcessed(estado.iterations() * n);
}
BENCHMARK(BM_TickHumanosAndando)->Arg(50)->Arg(200)->Arg(500);

// The same frames advanced straight on each model's controller.
void BM_AvancesControlador(benchmark::State& estado) {
    const int n = int(estado.range(0));
    Escena e(n);
    if (!e.lista) return estado.SkipWithError("the demo representations could not be loaded");
    std::vector<ControladorModelo*> controladores;
    for (const auto& a : e.animadores)
        if (a->GetInstancia() && a->GetInstancia()->GetControlador())
            controladores.push_back(a->GetInstancia()->GetControlador());
    const float paso = 3.0f / 52.0f * 16.0f;
    for (auto _ : estado)
        for (ControladorModelo* c : controladores) c->AvanzaDelta(paso);
    estado.SetItemsProcessed(estado.iterations() * n);
}
BENCHMARK(BM_AvancesControlador)->Arg(50)->Arg(200)->Arg(500);

} // namespace
