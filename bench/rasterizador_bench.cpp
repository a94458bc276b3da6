// Polygon rasterisers in pixels per second over a 512 x 512 square drawn in one call, beside the
// flat opaque fill of the same square (the baseline the textured forms are read against): the
// point-sampled and filtered depth-buffer forms, the face-record form and the band layout.
#include "EngineGrafico/GERasterizador.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kLado = 512;

struct Escena {
    std::vector<uint16_t> destino = std::vector<uint16_t>(size_t(kLado) * kLado, 0x1234);
    std::vector<uint32_t> z = std::vector<uint32_t>(size_t(kLado) * kLado, 0xFFFFFFFFu);
    std::vector<uint8_t> texeles = std::vector<uint8_t>(256 * 256);
    std::vector<uint16_t> paleta = std::vector<uint16_t>(256);
    VerticePantalla v[4] = {{1, 0, 0}, {1, kLado, 0}, {kLado + 1, kLado, 0}, {kLado + 1, 0, 0}};
    CoordTextura c[4];
    Escena() {
        for (size_t i = 0; i < texeles.size(); ++i) texeles[i] = uint8_t(i * 37 + (i >> 8));
        for (size_t i = 0; i < paleta.size(); ++i) paleta[i] = uint16_t(i * 0x0841);
        // About 0.7 texels per pixel, turned.
        for (int i = 0; i < 4; ++i)
            c[i] = {(v[i].x * 0.7f + v[i].y * 0.3f) * 65536.0f, (v[i].y * 0.7f - v[i].x * 0.3f) * 65536.0f};
    }
    // Each pass nearer than the last, so that every depth test passes without clearing.
    void Acerca(uint32_t paso) {
        for (auto& p : v) p.z = 0xFFFEu - (paso % 60000u);
    }
};

void Cuenta(benchmark::State& s) { s.SetItemsProcessed(int64_t(s.iterations()) * kLado * kLado); }

void BM_ColorOpaco(benchmark::State& s) {
    Escena e;
    for (auto _ : s) {
        RasterizaPoligonoColorProf(4, e.v, e.destino.data(), kLado, 0x7BEF, 1, nullptr, 0);
        benchmark::ClobberMemory();
    }
    Cuenta(s);
}

void BM_TexturaZ(benchmark::State& s) {
    Escena e;
    uint32_t n = 0;
    int32_t filtro = int32_t(s.range(0));
    for (auto _ : s) {
        e.Acerca(n++);
        RasterizaPoligonoTexturaZ(4, e.v, e.c, e.destino.data(), kLado, e.texeles.data(), 256, 256, e.paleta.data(),
                                  filtro, 1, e.z.data());
        benchmark::ClobberMemory();
    }
    Cuenta(s);
}

void BM_TexturaCara(benchmark::State& s) {
    Escena e;
    const VerticePantalla* pv[4] = {&e.v[0], &e.v[1], &e.v[2], &e.v[3]};
    const CoordTextura* pc[4] = {&e.c[0], &e.c[1], &e.c[2], &e.c[3]};
    for (auto _ : s) {
        DeltasCara f{e.v[3].x - e.v[0].x, e.v[3].y - e.v[0].y, e.v[1].x - e.v[0].x, e.v[1].y - e.v[0].y, 0};
        f.area = f.dx1 * f.dy2 - f.dx2 * f.dy1;
        RasterizaPoligonoTextura(4, pv, pc, e.destino.data(), kLado, e.texeles.data(), 256, 256, e.paleta.data(), &f,
                                 &f.dx2, f.area, 0);
        benchmark::ClobberMemory();
    }
    Cuenta(s);
}

void BM_TexturaBandas(benchmark::State& s) {
    Escena e;
    for (auto _ : s) {
        RasterizaPoligonoTexturaProf(4, e.v, e.c, e.destino.data(), kLado, e.texeles.data(), 256, 256, e.paleta.data(),
                                     1, 0, 1, nullptr);
        benchmark::ClobberMemory();
    }
    Cuenta(s);
}

} // namespace

BENCHMARK(BM_ColorOpaco);
BENCHMARK(BM_TexturaZ)->Arg(0)->Arg(2);
BENCHMARK(BM_TexturaCara);
BENCHMARK(BM_TexturaBandas);
