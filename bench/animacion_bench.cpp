// Looking up all 865 animation-state names through the hashed look-up, beside a linear case-blind
// scan of the same table; the two figures of one run give the ratio.
#include "Juego/Animacion/TablasAnimacion.h"
#include "utils/TextoSinCaso.h"

#include <benchmark/benchmark.h>

namespace {

int32_t BuscaLineal(const char* nombre) {
    for (int32_t i = 0; i < NUM_ANIMACIONES; i++)
        if (IgualTextoSinCaso(NombresAnimacion[i], nombre)) return i;
    return -1;
}

void BM_FindIdAnimacion(benchmark::State& estado) {
    for (auto _ : estado)
        for (const char* n : NombresAnimacion) benchmark::DoNotOptimize(FindIdAnimacion(n));
    estado.SetItemsProcessed(estado.iterations() * NUM_ANIMACIONES);
}
BENCHMARK(BM_FindIdAnimacion);

void BM_BusquedaLinealSinCaso(benchmark::State& estado) {
    for (auto _ : estado)
        for (const char* n : NombresAnimacion) benchmark::DoNotOptimize(BuscaLineal(n));
    estado.SetItemsProcessed(estado.iterations() * NUM_ANIMACIONES);
}
BENCHMARK(BM_BusquedaLinealSinCaso);

} // namespace
