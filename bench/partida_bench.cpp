// The world's part of a saved game with 10 and 200 characters: written, and read back into the
// world, each beside a copy of as many bytes.
#include "MundoBench.h"
#include "BloquesBench.h"

#include "comun/FicheroMemoria.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

// Times writing the world's part of a saved game and reading it back, at two world sizes. Both
// worlds are built on the first call and kept, so each call points g_Mundo at the one it returns;
// a size other than 10 gets the larger. The same method, SerializaPartida, does both jobs, with 1
// to write and 0 to read, and loading needs the bytes of an earlier save.
MundoDemo& Demo(int n) {
    static MundoDemo diez(10, "kstv2_bench_partida10");
    static MundoDemo doscientos(200, "kstv2_bench_partida200");
    MundoDemo& d = n == 10 ? diez : doscientos;
    g_Mundo = &d.mundo;
    return d;
}

// Returns a copy, because the stream and its buffer end with this function; an empty result means
// that the save failed.
std::vector<uint8_t> Graba(Mundo& m) {
    StreamGrabacionEscritura w(1 << 16, 1 << 16);
    if (m.SerializaPartida(1, &w) != 0) return {};
    return std::vector<uint8_t>(w.GetDatos(), w.GetDatos() + w.GetTamano());
}

void BM_GrabaMundo(benchmark::State& state) {
    MundoDemo& d = Demo(int(state.range(0)));
    if (!d.listo) {
        state.SkipWithError("the demo world did not load");
        return;
    }
    size_t bytes = 0;
    // Taken after the world is ready, so building it does not count towards the time per
    // iteration.
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // A new stream for each pass, so every save starts from nothing and bytes holds the size
        // of one save, not a running total.
        StreamGrabacionEscritura w(1 << 16, 1 << 16);
        if (d.mundo.SerializaPartida(1, &w) != 0) {
            state.SkipWithError("the save failed");
            return;
        }
        bytes = size_t(w.GetTamano());
        benchmark::DoNotOptimize(w.GetDatos());
    }
    RazonCopia(state, bytes, PorIteracion(state, t0));
}

void BM_CargaMundo(benchmark::State& state) {
    MundoDemo& d = Demo(int(state.range(0)));
    const std::vector<uint8_t> bytes = d.listo ? Graba(d.mundo) : std::vector<uint8_t>();
    if (bytes.empty()) {
        state.SkipWithError("the demo world did not save");
        return;
    }
    // The saved block as a file holds it, read again for every load.
    StreamGrabacionEscritura w(64, 64);
    w.Write(bytes.data(), int32_t(bytes.size()));
    CargaBloque(state, w, [&d](StreamGrabacionLectura& r) { return d.mundo.SerializaPartida(0, &r); });
}

} // namespace

BENCHMARK(BM_GrabaMundo)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CargaMundo)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);
