// Eight bone queries on each of 200 walking animators, beside one plain evaluation of each one's
// whole skeleton through the same controller; the two figures of one run give the ratio (each
// query poses only its bone and the bones above it).
#include "RepresentacionesBench.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/DefinicionAnimacion.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Animacion/InstanciaModelo.h"
#include "Juego/Animacion/ModeloAnimacion.h"
#include "Juego/Animacion/Representacion.h"
#include "Juego/Animacion/TablasAnimacion.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kAnimadores = 200;
constexpr int kConsultas = 8;

// The demo's representations in a temporary folder and 200 animators walking at staggered times.
struct Escena {
    RepresentacionesDemo base;
    std::vector<std::unique_ptr<Animador>> animadores;
    bool lista = false;

    Escena() : base("kstv_huesos_") {
        if (!base.lista) return;
        const int32_t andar = FindIdAnimacion("ANDAR");
        for (int i = 0; i < kAnimadores; i++) {
            auto a = std::make_unique<Animador>();
            if (a->Init("B", nullptr, 0, 1) || a->LoadRepresentacion("HUMANO.ANI") ||
                a->PlayAnimacionDirecta(andar, float(i % 15), true))
                return;
            animadores.push_back(std::move(a));
        }
        lista = true;
    }
};

void BM_ConsultasHuesos(benchmark::State& estado) {
    Escena e;
    if (!e.lista) return estado.SkipWithError("the demo representations could not be loaded");
    const int32_t huesos[kConsultas] = {3, 6, 9, 11, 13, 14, 15, 2};
    for (auto _ : estado)
        for (const auto& a : e.animadores)
            for (int32_t h : huesos) {
                float p[3];
                bool encontrado = false;
                a->GetPosHuesoIndice(h, p, &encontrado);
                benchmark::DoNotOptimize(p);
            }
    estado.SetItemsProcessed(estado.iterations() * kAnimadores * kConsultas);
}
BENCHMARK(BM_ConsultasHuesos);

void BM_EsqueletoCompleto(benchmark::State& estado) {
    Escena e;
    if (!e.lista) return estado.SkipWithError("the demo representations could not be loaded");
    const uint32_t todos[2] = {0xFFFFFFFFu, 0x0FFFFFFFu};
    for (auto _ : estado)
        for (const auto& a : e.animadores) {
            float p[Animador::kMaxHuesos][3];
            ControladorModelo* c = a->GetInstancia()->GetControlador();
            c->CalculaHuesos(a->GetAnimacionActual()->animacion, c->GetTiempo(), true, todos, p, Animador::kMaxHuesos);
            benchmark::DoNotOptimize(p);
        }
    estado.SetItemsProcessed(estado.iterations() * kAnimadores);
}
BENCHMARK(BM_EsqueletoCompleto);

} // namespace
