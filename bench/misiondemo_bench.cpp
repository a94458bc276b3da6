// The demo mission run headless in-process, as "-Warp PUERTO -Ticks N -NoDraw" runs it: the CPU of
// one world tick with everything around it (ticks per second, and how many times faster than the
// real 25 a second), beside the same main loop's frame on the main menu with no mission.
#include "Main/GestorAplicacion.h"
#include "Main/WinMain.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "comun/Proceso.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int32_t kTicks = 1000000;

// The demo's data in a folder of its own, the program's environment pointing at it.
const DirTemporal* Datos() {
    static std::unique_ptr<DirTemporal> dir = [] {
        auto d = std::make_unique<DirTemporal>();
        if (!EjecutaDatos({"demo", d->Ruta()})) return std::unique_ptr<DirTemporal>();
        for (const auto& [k, v] : EntornoJuego(*d)) ::setenv(k.c_str(), v.c_str(), 1);
        // The main menu without its intro videos.
        for (const char* v : {"Data01.pop", "Data02.pop", "Datalogo.pop"})
            std::filesystem::remove(*d / (std::string("DATA/WOFIP/") + v));
        return d;
    }();
    return dir.get();
}

void BM_TickMisionDemo(benchmark::State& estado) {
    if (!Datos()) return estado.SkipWithError("the demo data could not be built");
    Aplicacion app;
    const std::string linea = "-Warp PUERTO -NoDraw -Ticks " + std::to_string(kTicks);
    if (!app.Arranca(linea.c_str())) return estado.SkipWithError("the program did not start");
    // Until the mission has loaded and its first ticks have run.
    for (int k = 0; k < 2000 && g_GestorAplicacion->GetPresupuestoTicks() > kTicks - 10; k++)
        if (!app.EjecutaFrames(1)) break;
    if (!g_SupraInterfaz || !g_SupraInterfaz->IsInicializado())
        return estado.SkipWithError("the demo mission did not load");
    const int32_t antes = g_GestorAplicacion->GetPresupuestoTicks();
    for (auto _ : estado)
        if (!app.EjecutaFrames(1)) return estado.SkipWithError("the run ended");
    const int32_t ticks = antes - g_GestorAplicacion->GetPresupuestoTicks();
    estado.SetItemsProcessed(ticks);
    estado.counters["ticks/frame"] = double(ticks) / double(std::max<int64_t>(estado.iterations(), 1));
    // Ticks a second over the real 25 a second.
    estado.counters["xTiempoReal"] = benchmark::Counter(double(ticks) / 25.0, benchmark::Counter::kIsRate);
    app.Apaga();
}
BENCHMARK(BM_TickMisionDemo)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// Baseline: the main loop's frame with no mission, on the main menu, neither drawn nor waited for.
void BM_FrameMenuSinDibujo(benchmark::State& estado) {
    if (!Datos()) return estado.SkipWithError("the demo data could not be built");
    Aplicacion app;
    if (!app.Arranca("-NoDraw -NoLimitedFps")) return estado.SkipWithError("the program did not start");
    app.EjecutaFrames(10);
    for (auto _ : estado)
        if (!app.EjecutaFrames(1)) return estado.SkipWithError("the run ended");
    app.Apaga();
}
BENCHMARK(BM_FrameMenuSinDibujo)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace
