// The manoeuvre graph with 500 edges: the nearest edge to a point and a route search across the
// graph, and beside them a plain loop over the edges' ends.
#include "Juego/Caminos/BuscadorRed.h"
#include "Juego/Caminos/EstadoRutaNodos.h"
#include "Juego/Caminos/TramoRed.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GrafoManiobras.h"

#include <benchmark/benchmark.h>

#include <cfloat>

namespace {

constexpr int32_t kTramos = 500;

// A row of 501 nodes 10 apart joined by straight edges.
struct Red {
    Mundo mundo;
    ListaGrafosManiobras lista;
    GrafoManiobras* grafo = nullptr;
    Red() {
        grafo = lista.AddGrafo(0);
        const float este[2] = {10, 0};
        for (int32_t i = 0; i <= kTramos; i++) grafo->AddNodo(i)->SetPos(10 * float(i), 0, 0);
        for (int32_t i = 0; i < kTramos; i++) grafo->AddTramo(i, i, i + 1, este, este);
        mundo.grafosManiobras = &lista;
        g_Mundo = &mundo;
    }
    ~Red() {
        mundo.grafosManiobras = nullptr;
        g_Mundo = nullptr;
    }
};

void BM_FindTramoCercano(benchmark::State& state) {
    Red r;
    const float punto[2] = {2503, 4};
    TramoRed* t = nullptr;
    float param = 0;
    bool alineado = false;
    for (auto _ : state) {
        FindTramoCercano(punto, 0, r.grafo, &t, &param, &alineado, FILTRO_TRAMOS_TODOS, -1);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_FindTramoCercano);

void BM_BuscaRed(benchmark::State& state) {
    Red r;
    if (BuscadorRed::InitNodos(2 * kTramos)) return state.SkipWithError("no pool");
    EstadoRutaNodos ruta;
    const float p[3] = {1, 0, 0};
    for (auto _ : state) {
        const int32_t f = BuscadorRed::Busca(r.grafo->GetTramo(0), 0.1f, 1, p, nullptr, r.grafo->GetTramo(kTramos - 1),
                                             0.9f, p, &ruta, 0);
        if (f) state.SkipWithError("no route");
        benchmark::DoNotOptimize(ruta.GetNumSegmentos());
    }
    BuscadorRed::LiberaNodos();
}
BENCHMARK(BM_BuscaRed);

// Baseline: the nearest edge end by a plain loop.
void BM_ExtremosTramos(benchmark::State& state) {
    Red r;
    const float punto[2] = {2503, 4};
    for (auto _ : state) {
        float mejor = FLT_MAX;
        for (int32_t i = 0; i < r.grafo->GetNumTramos(); i++) {
            const TramoRed* t = r.grafo->GetTramo(i);
            for (const NodoManiobras* n : {t->nodo0, t->nodo1}) {
                const float dx = n->pos[0] - punto[0], dy = n->pos[1] - punto[1];
                if (dx * dx + dy * dy < mejor) mejor = dx * dx + dy * dy;
            }
        }
        benchmark::DoNotOptimize(mejor);
    }
}
BENCHMARK(BM_ExtremosTramos);

} // namespace
