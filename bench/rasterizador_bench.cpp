// Polygon rasterisers in pixels per second over a 512 x 512 square drawn in one call, beside the
// flat opaque fill of the same square (the baseline the textured forms are read against): the
// point-sampled and filtered depth-buffer forms and the face-record form, from the texels and the
// palette or from the texture widened through it (/1), and the band layout.
#include "EngineGrafico/GERasterizador.h"
#include "LibreriaGrafica/GETexturaAncha.h"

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

// The texture widened through the palette when the argument says so, or null.
const uint16_t* Ancha(const Escena& e, GETexturaAncha& cache, int64_t si) {
    return si ? cache.Prepara(e.texeles.data(), 256, 256, false, e.paleta.data(), 1) : nullptr;
}

void BM_TexturaZ(benchmark::State& s) {
    Escena e;
    GETexturaAncha cache;
    const uint16_t* ancha = Ancha(e, cache, s.range(1));
    uint32_t n = 0;
    int32_t filtro = int32_t(s.range(0));
    for (auto _ : s) {
        e.Acerca(n++);
        RasterizaPoligonoTexturaZ(4, e.v, e.c, e.destino.data(), kLado, e.texeles.data(), 256, 256, e.paleta.data(),
                                  filtro, 1, e.z.data(), ancha);
        benchmark::ClobberMemory();
    }
    Cuenta(s);
}

void BM_TexturaCara(benchmark::State& s) {
    Escena e;
    GETexturaAncha cache;
    const uint16_t* ancha = Ancha(e, cache, s.range(0));
    const VerticePantalla* pv[4] = {&e.v[0], &e.v[1], &e.v[2], &e.v[3]};
    const CoordTextura* pc[4] = {&e.c[0], &e.c[1], &e.c[2], &e.c[3]};
    for (auto _ : s) {
        DeltasCara f{e.v[3].x - e.v[0].x, e.v[3].y - e.v[0].y, e.v[1].x - e.v[0].x, e.v[1].y - e.v[0].y, 0};
        f.area = f.dx1 * f.dy2 - f.dx2 * f.dy1;
        RasterizaPoligonoTextura(4, pv, pc, e.destino.data(), kLado, e.texeles.data(), 256, 256, e.paleta.data(), &f,
                                 &f.dx2, f.area, 0, ancha);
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
BENCHMARK(BM_TexturaZ)->Args({0, 0})->Args({2, 0})->Args({0, 1})->Args({2, 1});
BENCHMARK(BM_TexturaCara)->Arg(0)->Arg(1);
BENCHMARK(BM_TexturaBandas);
