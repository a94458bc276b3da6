// Heap allocations in a steady tick of the demo mission PUERTO (headless, as "-Warp PUERTO
// -Invisible -NoDraw" runs it), counted by this program's own allocator over 1,000 ticks: the
// world's tick alone and the whole frame around it; beside a plain loop that makes one vector a
// pass, which the counter must see as one allocation a pass.
#include "DemoBench.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);

namespace {

// Counted on the thread that asked for it, while it asks.
thread_local bool t_contando = false;
std::atomic<int64_t> g_asignaciones{0};

inline void Cuenta() {
    if (t_contando) g_asignaciones.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

extern "C" void* malloc(size_t n) noexcept {
    Cuenta();
    return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t m) noexcept {
    Cuenta();
    return __libc_calloc(n, m);
}
extern "C" void* realloc(void* p, size_t n) noexcept {
    Cuenta();
    return __libc_realloc(p, n);
}

void* operator new(size_t n) {
    if (void* p = malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return malloc(n ? n : 1); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return malloc(n ? n : 1); }
// The operators above take their blocks from malloc: free gives them back.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int32_t kTicks = 1000000;
constexpr int kTicksMedidos = 1000;

Aplicacion* Programa() {
    static Aplicacion* app = []() -> Aplicacion* {
        Aplicacion* a = ArrancaDemoBench("-Invisible -NoDraw ", kTicks);
        if (!a) return nullptr;
        // Past the start: buffers reach their steady sizes.
        for (int k = 0; k < 500; k++)
            if (!a->EjecutaFrames(1)) return nullptr;
        return g_SupraInterfaz && g_SupraInterfaz->IsInicializado() && g_Mundo ? a : nullptr;
    }();
    return app;
}

// Runs paso kTicksMedidos times with the counter on; the allocations made.
template <class F> int64_t Cuenta1000(F paso) {
    const int64_t antes = g_asignaciones.load();
    t_contando = true;
    for (int k = 0; k < kTicksMedidos; k++) paso();
    t_contando = false;
    return g_asignaciones.load() - antes;
}

void Informa(benchmark::State& estado, int64_t total) {
    estado.counters["asignaciones_1000_ticks"] = double(total);
    estado.counters["por_tick"] = double(total) / kTicksMedidos;
}

void BM_AsignacionesTickMundo(benchmark::State& estado) {
    if (!Programa()) return estado.SkipWithError("the demo mission did not load");
    int64_t total = 0;
    for (auto _ : estado) total = Cuenta1000([] { g_Mundo->Actualiza(); });
    Informa(estado, total);
}
BENCHMARK(BM_AsignacionesTickMundo)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AsignacionesFrame(benchmark::State& estado) {
    Aplicacion* app = Programa();
    if (!app) return estado.SkipWithError("the demo mission did not load");
    int64_t total = 0;
    bool sigue = true;
    for (auto _ : estado) total = Cuenta1000([&] { sigue = app->EjecutaFrames(1) && sigue; });
    if (!sigue) return estado.SkipWithError("the run ended");
    Informa(estado, total);
}
BENCHMARK(BM_AsignacionesFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// Baseline: one vector a pass, counted as one allocation a pass.
void BM_AsignacionesUnVector(benchmark::State& estado) {
    int64_t total = 0;
    for (auto _ : estado)
        total = Cuenta1000([] {
            std::vector<int> v(16);
            benchmark::DoNotOptimize(v.data());
        });
    Informa(estado, total);
}
BENCHMARK(BM_AsignacionesUnVector)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
