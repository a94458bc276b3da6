// A full 1024x768 frame: cleared, filled with rectangles and text, and presented, beside a plain
// memcpy of the same bytes; and presenting alone, with its ratio to that memcpy (run it under an
// X server, SDL_VIDEODRIVER=x11, for the figure that counts).
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEDispositivoVideo.h"
#include "Main/VentanaPrincipal.h"
#include "Plataforma/Mensajes.h"
#include "Plataforma/Video.h"
#include "RazonMemcpy.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kAncho = 1024, kAlto = 768;

void DibujaFrame(GEAreaDibujo& area) {
    area.FillRect({0, 0, kAncho, kAlto}, 0, DIBUJO_NORMAL);
    for (int i = 0; i < 64; ++i)
        area.FillRect({(i * 37) % (kAncho - 120), (i * 53) % (kAlto - 90), 120, 90}, uint16_t(i * 1031),
                      i % 2 ? DIBUJO_NORMAL : DIBUJO_MEDIO);
    for (int fila = 0; fila < kAlto / 16; ++fila)
        area.DrawTextoSistema(0, fila * 16, 0xFFFF, 0, "\t900Kestrovan HD \t090frame text line \t009 0123456789");
}

// One window for the whole run: opening and closing one for every run of a benchmark made the
// video device fail now and then. Null when there is no video device.
VentanaPrincipal* Ventana() {
    static VentanaPrincipal* ventana = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        PlataformaInicia();
        auto* v = new VentanaPrincipal;
        if (v->Crea({kAncho, kAlto, 16, false}, nullptr) == 0) return v;
        delete v;
        return static_cast<VentanaPrincipal*>(nullptr);
    }();
    return ventana;
}

constexpr const char* kSinVideo = "skipped: no video device could be opened";

void BM_FrameCompleto(benchmark::State& estado) {
    VentanaPrincipal* ventana = Ventana();
    if (!ventana) return estado.SkipWithError(kSinVideo);
    VentanaPrincipal& v = *ventana;
    GEDispositivoVideo& d = v.GetDispositivo();
    for (auto _ : estado) {
        GEDatosSuperficie* bloqueo = nullptr;
        d.LockBackBuffer(bloqueo);
        GEAreaDibujo area;
        area.Init(d.GetTrasera());
        DibujaFrame(area);
        d.UnlockBackBuffer(bloqueo);
        d.Flip(0);
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * kAncho * kAlto * 2);
}
BENCHMARK(BM_FrameCompleto)->Unit(benchmark::kMillisecond);

void BM_Presenta(benchmark::State& estado) {
    VentanaPrincipal* ventana = Ventana();
    if (!ventana) return estado.SkipWithError(kSinVideo);
    VentanaPrincipal& v = *ventana;
    PlataformaVentanaMuestra();
    GEDispositivoVideo& d = v.GetDispositivo();
    GEDatosSuperficie* bloqueo = nullptr;
    d.LockBackBuffer(bloqueo);
    GEAreaDibujo area;
    area.Init(d.GetTrasera());
    DibujaFrame(area);
    d.UnlockBackBuffer(bloqueo);
    // The first presents wait for the window to be mapped.
    for (int i = 0; i < 10; i++) d.Flip(0);
    std::vector<uint8_t> a(size_t(kAncho) * kAlto * 2, 1), b(a.size());
    const double base = SegundosMemcpy(b.data(), 0, a.data(), 0, 1, a.size());
    const auto inicio = RazonInicio();
    for (auto _ : estado) d.Flip(0);
    estado.SetBytesProcessed(int64_t(estado.iterations()) * kAncho * kAlto * 2);
    PonRazon(estado, base, inicio);
    estado.SetLabel(PlataformaPantallaConfigurada() ? "" : "not configured");
}
BENCHMARK(BM_Presenta)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DibujoSinPresentar(benchmark::State& estado) {
    GESuperficieMemoria s;
    s.CreaOffscreen(kAncho, kAlto, 16, 0xF800, 0x07E0, 0x001F);
    GEAreaDibujo area;
    area.Init(&s);
    for (auto _ : estado) {
        DibujaFrame(area);
        benchmark::DoNotOptimize(s.GetMemoria());
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * kAncho * kAlto * 2);
}
BENCHMARK(BM_DibujoSinPresentar)->Unit(benchmark::kMillisecond);

// Baseline: copying the frame's bytes once.
void BM_MemcpyFrame(benchmark::State& estado) {
    std::vector<uint8_t> a(size_t(kAncho) * kAlto * 2, 1), b(a.size());
    for (auto _ : estado) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * int64_t(a.size()));
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);

} // namespace
