// A full 1024x768 frame: cleared, filled with rectangles and text, and presented, beside a plain
// memcpy of the same bytes; and presenting alone, with its ratio to that memcpy (run it under an
// X server, SDL_VIDEODRIVER=x11, for the figure that counts).
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEDispositivoVideo.h"
#include "Main/VentanaPrincipal.h"
#include "Plataforma/ConversorPixeles.h"
#include "Plataforma/Mensajes.h"
#include "Plataforma/Video.h"
#include "RazonMemcpy.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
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

// The back buffer converted into a window format by each instruction set (0 the baseline, SSE2;
// 1 SSSE3; 2 AVX2), beside a memcpy of the frame (xMemcpy 0.33 is three frame copies): unscaled,
// with the copy of the source the device keeps as its front buffer, doubled in both directions, and
// to 1440x1080 (a full screen of 1920x1080), these also beside a memcpy of the window's bytes
// (xMemcpyWindow). Format 5 is a palette window; format 7 a three-byte order without a loop of its
// own, made as four-byte pixels and packed. The source is noise
// (every colour as likely anywhere) or, with the fifth argument, the drawn frame.
void BM_Conversion(benchmark::State& estado) {
    static const FormatoPixeles kFormatos[] = {
        {4, 0xFF0000, 0x00FF00, 0x0000FF, 0}, {2, 0x001F, 0x07E0, 0xF800, 0},
        {3, 0xFF0000, 0x00FF00, 0x0000FF, 0}, {2, 0x7C00, 0x03E0, 0x001F, 0},
        {2, 0xF800, 0x07E0, 0x001F, 0},       {1, 0, 0, 0, 0},
        {2, 0x0F00, 0x00F0, 0x000F, 0xF000},  {3, 0x00FF00, 0xFF0000, 0x0000FF, 0},
    };
    static const char* const kNombres[] = {"XRGB8888", "BGR565", "RGB24",    "XRGB1555",
                                           "RGB565",   "INDEX8", "ARGB4444", "GRB24"};
    static const char* const kConjuntos[] = {" base", " SSSE3", " AVX2"};
    const FormatoPixeles& f = kFormatos[estado.range(0)];
    const int32_t conjunto = int32_t(estado.range(1)), escala = int32_t(estado.range(2));
    const bool conCopia = estado.range(3) != 0;
    ConversorPixeles c;
    std::vector<ColorPaleta> colores(256);
    for (size_t i = 0; i < colores.size(); i++)
        colores[i] = {uint8_t((i >> 5) * 255 / 7), uint8_t((i >> 2 & 7) * 255 / 7), uint8_t((i & 3) * 85)};
    if (!(f.bytes == 1 ? c.PreparaPaleta(colores.data(), 256, conjunto) : c.Prepara(f, conjunto)))
        return estado.SkipWithError("the processor lacks this set");
    std::vector<uint16_t> origen(size_t(kAncho) * kAlto);
    for (size_t i = 0; i < origen.size(); i++) origen[i] = uint16_t(i * 2654435761u >> 7);
    const bool dibujado = estado.range(4) != 0;
    if (dibujado) {
        GESuperficieMemoria s;
        s.CreaOffscreen(kAncho, kAlto, 16, 0xF800, 0x07E0, 0x001F);
        GEAreaDibujo area;
        area.Init(&s);
        DibujaFrame(area);
        std::memcpy(origen.data(), s.GetMemoria(), origen.size() * 2);
    }
    const int32_t ancho = escala == 0 ? kAncho : escala == 1 ? kAncho * 2 : 1440;
    const int32_t alto = escala == 0 ? kAlto : escala == 1 ? kAlto * 2 : 1080;
    const int32_t pitch = ancho * f.bytes;
    std::vector<uint8_t> destino(size_t(pitch) * alto), copia(origen.size() * 2);
    const double base =
        SegundosMemcpy(copia.data(), 0, reinterpret_cast<const uint8_t*>(origen.data()), 0, 1, copia.size());
    const auto inicio = RazonInicio();
    for (auto _ : estado) {
        c.Imagen(origen.data(), kAncho * 2, kAncho, kAlto, destino.data(), pitch, ancho, alto,
                 conCopia ? copia.data() : nullptr, kAncho * 2);
        benchmark::DoNotOptimize(destino.data());
        benchmark::ClobberMemory();
    }
    PonRazon(estado, base, inicio);
    // A larger window: also beside a memcpy of the window's own bytes, the least writing them costs.
    if (escala != 0) {
        std::vector<uint8_t> otro(destino.size(), 1);
        const double baseDestino = SegundosMemcpy(otro.data(), 0, destino.data(), 0, 1, destino.size());
        const double s = estado.counters["xMemcpy"] > 0 ? base / estado.counters["xMemcpy"] : 0;
        if (s > 0) estado.counters["xMemcpyWindow"] = baseDestino / s;
    }
    estado.SetLabel(std::string(kNombres[estado.range(0)]) + kConjuntos[conjunto] +
                    (escala == 1   ? " x2"
                     : escala == 2 ? " 1440x1080"
                                   : "") +
                    (conCopia ? " +copy" : "") + (dibujado ? " drawn" : ""));
}
// Every window format on every set unscaled, the front buffer's copy with the usual ones, a palette
// from the drawn frame, and the scaled pictures.
void ArgumentosConversion(benchmark::internal::Benchmark* b) {
    for (int64_t formato = 0; formato < 8; formato++)
        for (int64_t conjunto = 0; conjunto < 3; conjunto++) b->Args({formato, conjunto, 0, 0, 0});
    for (int64_t conjunto = 0; conjunto < 3; conjunto++) {
        b->Args({0, conjunto, 0, 1, 0});
        b->Args({4, conjunto, 0, 1, 0});
        b->Args({2, conjunto, 0, 1, 0});
        b->Args({5, conjunto, 0, 0, 1});
        b->Args({0, conjunto, 2, 0, 0});
        b->Args({1, conjunto, 2, 0, 0});
        b->Args({5, conjunto, 2, 0, 0});
    }
    b->Args({0, 2, 1, 0, 0});
}
BENCHMARK(BM_Conversion)->Apply(ArgumentosConversion)->Unit(benchmark::kMillisecond);

// Building a palette window's table, which happens when the palette changes.
void BM_TablaPaleta(benchmark::State& estado) {
    std::vector<ColorPaleta> colores(256);
    for (size_t i = 0; i < colores.size(); i++) colores[i] = {uint8_t(i * 37), uint8_t(i * 91), uint8_t(i * 13)};
    ConversorPixeles c;
    for (auto _ : estado) benchmark::DoNotOptimize(c.PreparaPaleta(colores.data(), 256));
}
BENCHMARK(BM_TablaPaleta)->Unit(benchmark::kMillisecond);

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
