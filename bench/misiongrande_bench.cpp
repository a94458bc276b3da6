// The bench mission GRANDE run headless in-process, as "-Warp GRANDE -Invisible -NoDraw" runs it:
// 200 soldiers in 40 patrols and 50 civilians on a 3200 x 2400 map. The CPU of one main-loop tick
// with everything around it, beside the same world's own tick alone.
#include "DemoBench.h"
#include "Juego/Mundo/Mundo.h"
#include "Main/GestorAplicacion.h"
#include "Main/WinMain.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int32_t kTicksGrande = 1000000;

// Started once and left running; null when the mission did not load.
Aplicacion* ProgramaGrande() {
    static Aplicacion* app = []() -> Aplicacion* {
        Aplicacion* a = ArrancaDemoBench("-Invisible -NoDraw ", kTicksGrande, "GRANDE");
        if (!a) return nullptr;
        return g_SupraInterfaz && g_SupraInterfaz->IsInicializado() && g_Mundo ? a : nullptr;
    }();
    return app;
}

void BM_TickMisionGrande(benchmark::State& estado) {
    Aplicacion* app = ProgramaGrande();
    if (!app) return estado.SkipWithError("the bench mission did not load");
    const int32_t antes = g_GestorAplicacion->GetPresupuestoTicks();
    for (auto _ : estado)
        if (!app->EjecutaFrames(1)) return estado.SkipWithError("the run ended");
    const int32_t ticks = antes - g_GestorAplicacion->GetPresupuestoTicks();
    estado.SetItemsProcessed(ticks);
    estado.counters["ticks/frame"] = double(ticks) / double(std::max<int64_t>(estado.iterations(), 1));
}
BENCHMARK(BM_TickMisionGrande)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// Baseline: the same world's own tick, without the main loop, the mission and the screen around it.
void BM_TickSoloMundoGrande(benchmark::State& estado) {
    if (!ProgramaGrande()) return estado.SkipWithError("the bench mission did not load");
    for (auto _ : estado) g_Mundo->Actualiza();
}
BENCHMARK(BM_TickSoloMundoGrande)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace
