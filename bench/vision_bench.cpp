// Lines of sight through a world of 100 occluders on the generated grid sector, beside the sector
// test alone over the same segments.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/LineaVision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "utils/Aleatorio.h"

#include "SectorRejilla.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Times line of sight tests between pseudo-random points, one segment per iteration. GetBanco
// builds the scene on first use and both benchmarks share it, walking the same pairs in the same
// order and starting over at the end. The first points g_Mundo at the scene's world for its run
// and then puts the old one back; the second asks the sector directly and leaves g_Mundo alone.
struct Par {
    float a[3], b[3];
    PoligonoSuelo* inicio;
};

struct Banco {
    std::unique_ptr<TablaSectores> tabla;
    Mundo mundo;
    ColisionCilindro cilindro;
    std::vector<std::unique_ptr<Bicho>> oclusores;
    std::vector<Par> pares;

    Banco() {
        tabla = CargaSectorRejilla();
        if (!tabla) return;
        mundo.tablaSectores = tabla.get();
        cilindro.Set(40, 8);
        Sector* s = tabla->GetSector(0);
        Aleatorio r;
        r.SetSemillaNombre("VISION");
        // Centres the draw in its step: for a Next() from 0 to 32767 the result stays strictly
        // between 0 and max, and 16384 with a max of 1500 gives about 750.02.
        auto coordenada = [&](float max) { return (float(r.Next()) + 0.5f) / 32768.0f * max; };
        for (int i = 0; i < 100; i++) {
            auto b = std::make_unique<Bicho>("OCLUSOR");
            b->pos[0] = coordenada(1500), b->pos[1] = coordenada(1200), b->pos[2] = 0;
            b->volumen = &cilindro;
            mundo.AddBicho(b.get());
            oclusores.push_back(std::move(b));
        }
        mundo.AplicaColas();
        // The occluders are listed only after the first AplicaColas has followed their addition to
        // the world; the second call does the same for the list entries.
        for (auto& b : oclusores) mundo.AddBichoAListas(b.get(), LISTA_OCLU);
        mundo.AplicaColas();
        for (int i = 0; i < 4096; i++) {
            Par p{{coordenada(1500), coordenada(1200), 100}, {coordenada(1500), coordenada(1200), 100}, nullptr};
            p.inicio = s->FindPoligono(p.a[0], p.a[1]);
            // A start with no polygon under it is dropped, so pares can hold fewer than 4,096 and
            // the benchmarks test for an empty list.
            if (p.inicio) pares.push_back(p);
        }
    }
    ~Banco() { mundo.tablaSectores = nullptr; }
};

Banco& GetBanco() {
    static Banco banco;
    return banco;
}

void BM_TestLineaVisionOclusores(benchmark::State& state) {
    Banco& b = GetBanco();
    if (!b.tabla || b.pares.empty()) return state.SkipWithError("no sector");
    Mundo* anterior = g_Mundo;
    g_Mundo = &b.mundo;
    size_t i = 0;
    for (auto _ : state) {
        const Par& p = b.pares[i++ % b.pares.size()];
        benchmark::DoNotOptimize(TestLineaVision(p.a, p.inicio, p.b, nullptr, nullptr));
    }
    g_Mundo = anterior;
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_TestLineaVisionOclusores);

// Baseline: the sector's own test of the same segments.
void BM_SoloSector(benchmark::State& state) {
    Banco& b = GetBanco();
    if (!b.tabla || b.pares.empty()) return state.SkipWithError("no sector");
    Sector* s = b.tabla->GetSector(0);
    size_t i = 0;
    for (auto _ : state) {
        const Par& p = b.pares[i++ % b.pares.size()];
        benchmark::DoNotOptimize(s->TestTrayectoria(p.a, p.b));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_SoloSector);

} // namespace
