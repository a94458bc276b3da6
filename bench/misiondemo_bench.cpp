// The demo mission run headless in-process, as "-Warp PUERTO -Invisible -Ticks N -NoDraw" runs it:
// the CPU of one world tick with everything around it (ticks per second, and how many times faster than the
// real 25 a second), beside the same world's own tick alone.
#include "DemoBench.h"
#include "Main/GestorAplicacion.h"
#include "Main/WinMain.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "comun/Proceso.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int32_t kTicks = 1000000;

// The program, started once for every benchmark here and left running: the demo mission loaded
// and its first ticks run, nobody seeing the player's side so that the mission goes on (seen, the
// squad falls and the run ends within a few hundred ticks). Null when it could not be had.
Aplicacion* Programa() {
    static Aplicacion* app = []() -> Aplicacion* {
        Aplicacion* a = ArrancaDemoBench("-Invisible -NoDraw ", kTicks);
        if (!a) return nullptr;
        return g_SupraInterfaz && g_SupraInterfaz->IsInicializado() && g_Mundo ? a : nullptr;
    }();
    return app;
}

void BM_TickMisionDemo(benchmark::State& estado) {
    Aplicacion* app = Programa();
    if (!app) return estado.SkipWithError("the demo mission did not load");
    const int32_t antes = g_GestorAplicacion->GetPresupuestoTicks();
    for (auto _ : estado)
        if (!app->EjecutaFrames(1)) return estado.SkipWithError("the run ended");
    const int32_t ticks = antes - g_GestorAplicacion->GetPresupuestoTicks();
    estado.SetItemsProcessed(ticks);
    estado.counters["ticks/frame"] = double(ticks) / double(std::max<int64_t>(estado.iterations(), 1));
    // Ticks a second over the real 25 a second.
    estado.counters["xTiempoReal"] = benchmark::Counter(double(ticks) / 25.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TickMisionDemo)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// Baseline: the same world's own tick, without the main loop, the mission and the screen around it.
void BM_TickSoloMundo(benchmark::State& estado) {
    if (!Programa()) return estado.SkipWithError("the demo mission did not load");
    for (auto _ : estado) g_Mundo->Actualiza();
}
BENCHMARK(BM_TickSoloMundo)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace
