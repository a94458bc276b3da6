// Floor polygon look-up by height on a generated sector of 2,000 polygons: through the polygon
// grid, beside a linear scan of the same polygons with the same test.
#include "Juego/Geometria/UtilesGeometria.h"

#include "SectorRejilla.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct Punto {
    float x, y, z;
};

// The sector (50 x 40 squares of 30 units) and a fixed walk of query points over it.
struct Banco {
    std::unique_ptr<TablaSectores> tabla;
    std::vector<Punto> puntos;

    Banco() {
        tabla = CargaSectorRejilla();
        if (!tabla) return;
        uint32_t r = 12345;
        for (int i = 0; i < 4096; i++) {
            r = r * 1103515245u + 12345u;
            float x = float(r >> 8 & 0xFFFF) / 65536.0f * 1500;
            r = r * 1103515245u + 12345u;
            float y = float(r >> 8 & 0xFFFF) / 65536.0f * 1200;
            puntos.push_back({x, y, 45});
        }
    }
};

const Banco& GetBanco() {
    static const Banco banco;
    return banco;
}

void BM_FindPoligonoZ(benchmark::State& state) {
    const Banco& b = GetBanco();
    if (!b.tabla) return state.SkipWithError("no sector");
    const Sector& s = *b.tabla->GetSector(0);
    size_t i = 0;
    for (auto _ : state) {
        const Punto& p = b.puntos[i++ & 4095];
        benchmark::DoNotOptimize(s.FindPoligonoZ(p.x, p.y, p.z));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_FindPoligonoZ);

// Baseline: the same answer by testing every polygon of the sector.
void BM_FindPoligonoZLineal(benchmark::State& state) {
    const Banco& b = GetBanco();
    if (!b.tabla) return state.SkipWithError("no sector");
    const Sector& s = *b.tabla->GetSector(0);
    size_t i = 0;
    for (auto _ : state) {
        const Punto& p = b.puntos[i++ & 4095];
        const PoligonoSuelo* mejor = nullptr;
        float dMejor = 1.0001e8f;
        for (uint32_t g = 0; g < s.numPoligonos1 + s.numPoligonos2; g++) {
            const PoligonoSuelo* q = s.GetPoligonoGlobal(g);
            if (!q->ContienePunto(p.x, p.y)) continue;
            float d = p.z - GetAlturaPlano(q, p.x, p.y);
            if (d > -0.1f && d < dMejor) mejor = q, dMejor = d;
        }
        benchmark::DoNotOptimize(mejor);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_FindPoligonoZLineal);

} // namespace
