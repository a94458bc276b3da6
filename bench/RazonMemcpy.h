// The ratio column of the drawing benchmarks: each figure beside a memcpy of the same bytes,
// timed in the same process just before it.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>

// Seconds one copy of `filas` rows of `bytes` bytes takes, the best of a few batches.
inline double SegundosMemcpy(uint8_t* destino, int64_t pitchDestino, const uint8_t* origen, int64_t pitchOrigen,
                             int32_t filas, size_t bytes) {
    using Reloj = std::chrono::steady_clock;
    const int64_t total = std::max<int64_t>(int64_t(bytes) * filas, 1);
    const int32_t veces = int32_t(std::clamp<int64_t>((int64_t(8) << 20) / total, 1, 100000));
    double mejor = 1e30;
    for (int lote = 0; lote < 7; lote++) {
        const Reloj::time_point t0 = Reloj::now();
        for (int32_t v = 0; v < veces; v++) {
            for (int32_t f = 0; f < filas; f++)
                std::memcpy(destino + f * pitchDestino, origen + f * pitchOrigen, bytes);
            benchmark::ClobberMemory();
        }
        const double s = std::chrono::duration<double>(Reloj::now() - t0).count() / veces;
        mejor = std::min(mejor, s);
    }
    return mejor;
}

// The clock the loop is timed with: RazonInicio() before the benchmark loop, PonRazon after it.
inline std::chrono::steady_clock::time_point RazonInicio() { return std::chrono::steady_clock::now(); }

// Adds "xMemcpy": the baseline's time over this figure's time per iteration (1.0 = memcpy speed).
inline void PonRazon(benchmark::State& estado, double segundosBase, std::chrono::steady_clock::time_point inicio) {
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    if (estado.iterations() > 0 && s > 0) estado.counters["xMemcpy"] = segundosBase * double(estado.iterations()) / s;
}
