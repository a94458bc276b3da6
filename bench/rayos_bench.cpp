// Line of sight between random pairs of points on a generated sector of 2,000 polygons, walked
// polygon by polygon from the start polygon, beside a brute-force test of each segment against
// every edge of the sector.
#include "utils/CruceSegmentos.h"
#include "utils/Aleatorio.h"

#include "SectorRejilla.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct Par {
    float a[3], b[3];
    PoligonoSuelo* inicio;
};

// The sector (50 x 40 squares of 30 units, heights stepping by 10) and fixed random pairs over
// it, eyes 60 above the highest floor.
struct Banco {
    std::unique_ptr<TablaSectores> tabla;
    std::vector<Par> pares;

    Banco() {
        tabla = CargaSectorRejilla();
        if (!tabla) return;
        Sector* s = tabla->GetSector(0);
        Aleatorio r;
        r.SetSemillaNombre("RAYOS");
        auto coordenada = [&](float max) { return (float(r.Next()) + 0.5f) / 32768.0f * max; };
        for (int i = 0; i < 4096; i++) {
            Par p{{coordenada(1500), coordenada(1200), 100}, {coordenada(1500), coordenada(1200), 100}, nullptr};
            p.inicio = s->FindPoligono(p.a[0], p.a[1]);
            if (p.inicio) pares.push_back(p);
        }
    }
};

const Banco& GetBanco() {
    static const Banco banco;
    return banco;
}

void BM_TestLineaVision(benchmark::State& state) {
    const Banco& b = GetBanco();
    if (!b.tabla || b.pares.empty()) return state.SkipWithError("no sector");
    const Sector& s = *b.tabla->GetSector(0);
    size_t i = 0;
    for (auto _ : state) {
        const Par& p = b.pares[i++ % b.pares.size()];
        benchmark::DoNotOptimize(s.TestLineaVision(p.a, p.b, p.inicio));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_TestLineaVision);

// Baseline: the segment against every edge of the sector.
void BM_SegmentoContraTodasLasAristas(benchmark::State& state) {
    const Banco& b = GetBanco();
    if (!b.tabla || b.pares.empty()) return state.SkipWithError("no sector");
    const Sector& s = *b.tabla->GetSector(0);
    size_t i = 0;
    for (auto _ : state) {
        const Par& p = b.pares[i++ % b.pares.size()];
        int32_t cortes = 0;
        const Vertice2D a{p.a[0], p.a[1]}, c{p.b[0], p.b[1]};
        for (int32_t k = 0; k < s.numAristas; k++) {
            const AristaPoligono& e = s.aristas[size_t(k)];
            cortes += CruzaSegmentos(a, c, *e.v0, *e.v1);
        }
        benchmark::DoNotOptimize(cortes);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_SegmentoContraTodasLasAristas);

} // namespace
