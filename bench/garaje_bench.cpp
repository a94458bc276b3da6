// Recomposing a 160 x 120 garage-door image (a clipped, split shutter) for each displacement of
// its travel, beside plain copies of the same source rows; the two figures give the ratio.
#include "EngineGrafico/GEBitmapRLE16.h"
#include "Juego/Comportamientos/ComporPuertaGaraje.h"
#include "LibreriaGrafica/GEBitmap.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int32_t kAncho = 160;
constexpr int32_t kAlto = 120;

// Slats of two colours with a gap every eighth row.
struct Persiana {
    GEBitmapPlano fuente;
    GEBitmapRLE16 compuesta;
    uint16_t colores[256] = {};
    std::vector<uint8_t> fila;
    bool lista = false;

    Persiana() {
        if (fuente.Crea(kAncho, kAlto, 8)) return;
        for (int32_t y = 0; y < kAlto; y++) {
            uint8_t* f = fuente.GetFila(y);
            for (int32_t x = 0; x < kAncho; x++) f[x] = y % 8 == 7 ? 0 : uint8_t(1 + (x / 4 + y) % 2);
        }
        for (int i = 0; i < 256; i++) colores[i] = uint16_t(i * 257);
        lista = compuesta.Crea(kAncho, kAlto, int32_t(BytesComposicionGaraje(kAncho, kAlto))) == 0;
    }
};

void BM_ComponeGaraje(benchmark::State& estado) {
    Persiana p;
    if (!p.lista) return estado.SkipWithError("image not made");
    const CorteGaraje corte{20 << 16, 1 << 15, 40 << 16, 10, 1 << 16};
    int32_t desp = 0;
    for (auto _ : estado) {
        benchmark::DoNotOptimize(ComponeGaraje(p.fuente, p.colores, desp, corte, p.compuesta, p.fila));
        benchmark::ClobberMemory();
        desp = (desp + 1) % kAlto;
    }
}

void BM_CopiaFilasPlana(benchmark::State& estado) {
    Persiana p;
    if (!p.lista) return estado.SkipWithError("image not made");
    std::vector<uint8_t> destino(size_t(kAncho) * kAlto);
    int32_t desp = 0;
    for (auto _ : estado) {
        for (int32_t y = 0; y + desp < kAlto; y++)
            std::memcpy(destino.data() + size_t(y) * kAncho, p.fuente.GetFila(y + desp), size_t(kAncho));
        benchmark::DoNotOptimize(destino.data());
        benchmark::ClobberMemory();
        desp = (desp + 1) % kAlto;
    }
}

} // namespace

BENCHMARK(BM_ComponeGaraje);
BENCHMARK(BM_CopiaFilasPlana);
