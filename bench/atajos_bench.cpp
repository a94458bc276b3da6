// The scenario shortcut grid: 20 previews reduced by 2 drawn over a 1024x768 surface, beside a
// plain copy of the same preview bytes.
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "Pantalla/AtajoEscenarios/VentanaAtajoEscenarios.h"
#include "RazonMemcpy.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Draws a grid of scenario previews on an in-memory surface and compares it with copying the same
// amount of pixels. Rejilla makes up the previews, packs them with SaveAte and loads them into the
// window from that buffer, so no file is needed. The reference copy is timed before the drawing
// loop, and its result goes to PonRazon with the start mark. Each benchmark builds its own Rejilla
// outside the timed loop.
constexpr int32_t kAncho = 1024, kAlto = 768, kEntradas = 20;

struct Rejilla {
    GESuperficieMemoria sup;
    GEAreaDibujo area;
    VentanaAtajoEscenarios ventana;
    std::vector<uint16_t> previa; // one reduced preview, 16-bit
    Rejilla() {
        // The masks split each 16-bit pixel into 5, 6 and 5 bits.
        sup.CreaOffscreen(kAncho, kAlto, 16, 0xF800, 0x07E0, 0x001F);
        area.Init(&sup);
        std::vector<AtajoEscenario> a(static_cast<size_t>(kEntradas));
        std::vector<std::string> nombres;
        for (int i = 0; i < kEntradas; i++) {
            nombres.push_back("ESCENARIO" + std::to_string(i));
            a[size_t(i)].nombre = a[size_t(i)].nombreEscenario = nombres.back();
            // The palette value is cut to 16 bits: entry 255 of preview 0 is 65535, and the same
            // entry of preview 1 wraps to 0.
            for (int k = 0; k < 256; k++) a[size_t(i)].paleta[k] = uint16_t(k * 257 + i);
            a[size_t(i)].pixeles.resize(size_t(kAnchoAtajo) * kAltoAtajo);
            // Since 7 shares no factor with 256, any 256 pixels in a row use every palette index
            // once.
            for (size_t k = 0; k < a[size_t(i)].pixeles.size(); k++)
                a[size_t(i)].pixeles[k] = uint8_t(k * 7 + size_t(i));
        }
        const std::vector<uint8_t> f = SaveAte(a);
        ventana.Carga(f.data(), f.size(), nombres);
        ventana.Coloca(kAncho, kAlto); // reduction 2 without options
        previa.assign(size_t(kAnchoAtajo / 2) * (kAltoAtajo / 2), 0x1234);
    }
};

double SegundosCopia(Rejilla& r) {
    // Bytes in one row of a reduced preview: half the width, at two bytes a pixel.
    const size_t bytes = size_t(kAnchoAtajo / 2) * 2;
    double total = 0;
    // Adds up one timed copy per preview. They all write to the start of the surface, with a row
    // step of 2048 bytes.
    for (int i = 0; i < kEntradas; i++)
        total +=
            SegundosMemcpy(const_cast<uint8_t*>(r.sup.GetMemoria()), kAncho * 2,
                           reinterpret_cast<const uint8_t*>(r.previa.data()), int64_t(bytes), kAltoAtajo / 2, bytes);
    return total;
}

void BM_RejillaAtajos(benchmark::State& estado) {
    Rejilla r;
    const double base = SegundosCopia(r);
    const auto inicio = RazonInicio();
    for (auto _ : estado) {
        r.ventana.Draw(r.area);
        // Makes the compiler treat the surface as read, so the drawn pixels cannot be dropped as
        // unused.
        benchmark::ClobberMemory();
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * kEntradas * (kAnchoAtajo / 2) * (kAltoAtajo / 2) * 2);
    PonRazon(estado, base, inicio);
}

void BM_CopiaPrevias(benchmark::State& estado) {
    Rejilla r;
    const size_t bytes = size_t(kAnchoAtajo / 2) * 2;
    uint8_t* destino = const_cast<uint8_t*>(r.sup.GetMemoria());
    for (auto _ : estado) {
        // Places six previews to a row, 152 pixels apart across and 112 down. Preview 19 falls in
        // row 3, column 1, so its corner is at (152, 336); the factor 2 turns pixels into bytes.
        for (int i = 0; i < kEntradas; i++)
            for (int32_t f = 0; f < kAltoAtajo / 2; f++)
                std::memcpy(destino + (f + (i / 6) * 112) * kAncho * 2 + (i % 6) * 152 * 2,
                            r.previa.data() + size_t(f) * (kAnchoAtajo / 2), bytes);
        benchmark::ClobberMemory();
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * kEntradas * (kAnchoAtajo / 2) * (kAltoAtajo / 2) * 2);
}

BENCHMARK(BM_RejillaAtajos);
BENCHMARK(BM_CopiaPrevias);

} // namespace
