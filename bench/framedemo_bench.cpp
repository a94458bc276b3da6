// A full frame of the demo mission's view as the main loop draws it (the map, its masks, every
// character and object, the interface over them) into the back buffer, beside a memcpy of that
// buffer; and a main-loop frame with its tick and its drawing, beside the same memcpy (the tick
// alone is misiondemo_bench's).
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEDispositivoVideo.h"
#include "Main/GestorAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Main/WinMain.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "DemoBench.h"
#include "RazonMemcpy.h"
#include "comun/Proceso.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kTicksFrameDemo = 1000000;

// The program with the demo mission loaded and its first ticks run and drawn: the run draws every
// frame and presents none, and nobody sees the player's side, so that the mission goes on. Null
// when it could not be had.
Aplicacion* ProgramaFrameDemo() {
    static Aplicacion* app = []() -> Aplicacion* {
        Aplicacion* a = ArrancaDemoBench("-Invisible -DibujaCadaFrame ", kTicksFrameDemo);
        if (!a) return nullptr;
        const bool listo = g_SupraInterfaz && g_SupraInterfaz->IsInicializado() && g_VentanaPrincipal &&
                           g_VentanaPrincipal->HayModoActual() && g_VentanaPrincipal->GetDispositivo().GetTrasera();
        return listo ? a : nullptr;
    }();
    return app;
}

// The back buffer's size: a copy of it is the baseline.
double SegundosMemcpyTrasera() {
    GEDatosSuperficie* datos = nullptr;
    GEDispositivoVideo& video = g_VentanaPrincipal->GetDispositivo();
    if (video.LockBackBuffer(datos) != 0 || !datos) return 0;
    const int32_t filas = datos->alto;
    const size_t bytes = size_t(datos->ancho) * size_t(datos->bytesPorPixel);
    video.UnlockBackBuffer(datos);
    std::vector<uint8_t> origen(bytes * size_t(filas), 0x5A), destino(bytes * size_t(filas));
    return SegundosMemcpy(destino.data(), int64_t(bytes), origen.data(), int64_t(bytes), filas, bytes);
}

void BM_FrameVistaDemo(benchmark::State& estado) {
    if (!ProgramaFrameDemo()) return estado.SkipWithError("the demo mission did not load");
    GEDispositivoVideo& video = g_VentanaPrincipal->GetDispositivo();
    const double base = SegundosMemcpyTrasera();
    const auto inicio = RazonInicio();
    for (auto _ : estado) {
        GEAreaDibujo area;
        if (area.Init(video.GetTrasera()) != 0) return estado.SkipWithError("no drawing area");
        GEDatosSuperficie* bloqueo = nullptr;
        video.LockBackBuffer(bloqueo);
        g_GestorAplicacion->Draw(area);
        video.UnlockBackBuffer(bloqueo);
        benchmark::ClobberMemory();
    }
    PonRazon(estado, base, inicio);
}
BENCHMARK(BM_FrameVistaDemo)->Unit(benchmark::kMicrosecond);

// Baseline: a copy of the back buffer's bytes.
void BM_MemcpyTraseraDemo(benchmark::State& estado) {
    if (!ProgramaFrameDemo()) return estado.SkipWithError("the demo mission did not load");
    GEDatosSuperficie* datos = nullptr;
    GEDispositivoVideo& video = g_VentanaPrincipal->GetDispositivo();
    if (video.LockBackBuffer(datos) != 0 || !datos) return estado.SkipWithError("no back buffer");
    const size_t total = size_t(datos->pitch) * size_t(datos->alto);
    video.UnlockBackBuffer(datos);
    std::vector<uint8_t> origen(total, 0x5A), destino(total);
    for (auto _ : estado) {
        std::memcpy(destino.data(), origen.data(), total);
        benchmark::ClobberMemory();
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * int64_t(total));
}
BENCHMARK(BM_MemcpyTraseraDemo)->Unit(benchmark::kMicrosecond);

// A main-loop frame: the tick and the drawing, presented to nobody. "dibujados": the share of the
// frames drawn whole (adaptive framing may skip some).
void BM_FrameBucleDemo(benchmark::State& estado) {
    Aplicacion* app = ProgramaFrameDemo();
    if (!app) return estado.SkipWithError("the demo mission did not load");
    const double base = SegundosMemcpyTrasera();
    int64_t dibujados = 0;
    const auto inicio = RazonInicio();
    for (auto _ : estado) {
        if (!app->EjecutaFrames(1)) return estado.SkipWithError("the run ended");
        dibujados += g_GestorAplicacion->IsFrameDibujado() ? 1 : 0;
    }
    PonRazon(estado, base, inicio);
    if (estado.iterations() > 0) estado.counters["dibujados"] = double(dibujados) / double(estado.iterations());
}
BENCHMARK(BM_FrameBucleDemo)->Unit(benchmark::kMicrosecond);

} // namespace
