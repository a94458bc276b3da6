// 10,000 pistol interaction tests (range, line of sight, final gate) on the generated grid sector,
// beside as many plain squared distances between the same points; the two figures give the ratio.
#include "SectorRejilla.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/PredicadosInteraccion.h"
#include "Juego/Mundo/Mundo.h"

#include <benchmark/benchmark.h>

namespace {

// Times interaction tests from one actor to 16 targets, and squared distances over the same pairs
// in the same order. Each benchmark builds its own scene, which sets g_Mundo and clears it on the
// way out, so two must not overlap.
constexpr int kLlamadas = 10000;

struct Escena {
    std::unique_ptr<TablaSectores> tabla = CargaSectorRejilla();
    Mundo mundo;
    Bicho actor{"ACTOR"};
    Bicho blancos[16];

    Escena() {
        if (!tabla) return;
        mundo.tablaSectores = tabla.get();
        g_Mundo = &mundo;
        Sector* s = tabla->GetSector(0);
        Coloca(actor, s, 600, 600);
        // The targets lie on a line from (520, 560) to (700, 695) that passes close to the actor:
        // target 6 is about 16 units away, target 15 about 138.
        for (int i = 0; i < 16; ++i) Coloca(blancos[i], s, 520.0f + 12 * i, 560.0f + 9 * i);
    }
    ~Escena() {
        mundo.tablaSectores = nullptr;
        g_Mundo = nullptr;
    }
    static void Coloca(Bicho& b, Sector* s, float x, float y) {
        b.pos[0] = x, b.pos[1] = y;
        // The polygon is looked up from x and y alone; the height is 20 for everyone, so dz is 0
        // in the plain distances.
        b.poligono = s->FindPoligono(x, y);
        b.pos[2] = 20;
    }
};

void BM_TestInteraccion2(benchmark::State& estado) {
    Escena e;
    if (!e.tabla) return estado.SkipWithError("grid sector not loaded");
    // With 16 targets, i & 15 cycles through them evenly: 10000 / 16 = 625 tests each.
    for (auto _ : estado)
        for (int i = 0; i < kLlamadas; ++i)
            benchmark::DoNotOptimize(TestInteraccion2(&e.actor, &e.blancos[i & 15], 2, 0, 1.0f));
    estado.SetItemsProcessed(estado.iterations() * kLlamadas);
}
BENCHMARK(BM_TestInteraccion2);

void BM_Distancia2Plana(benchmark::State& estado) {
    Escena e;
    if (!e.tabla) return estado.SkipWithError("grid sector not loaded");
    for (auto _ : estado)
        for (int i = 0; i < kLlamadas; ++i) {
            const float* a = e.actor.pos;
            const float* b = e.blancos[i & 15].pos;
            float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
            benchmark::DoNotOptimize(dx * dx + dy * dy + dz * dz);
        }
    estado.SetItemsProcessed(estado.iterations() * kLlamadas);
}
BENCHMARK(BM_Distancia2Plana);

} // namespace
