// The tutorial desktop's zoom: a 640 x 480 picture drawn scaled over a 640 x 480 screen, as the
// zoom's first, middle and last frames, beside a plain copy of the same bytes (xMemcpy).
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "Menus/PantallaTutorial.h"
#include "RazonMemcpy.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Measures DibujaZoom at four scales against a row-by-row copy of the same picture. Zoom prepares
// a 16-bit image of repeatable noise and an offscreen surface of equal size, and both the copy and
// the zoom write to that surface.
constexpr int32_t kAncho = 640, kAlto = 480;

struct Zoom {
    GEBitmapPlano imagen;
    GESuperficieMemoria sup;
    GEAreaDibujo area;
    Zoom() {
        imagen.Crea(kAncho, kAlto, 16);
        uint32_t s = 7;
        for (int32_t y = 0; y < kAlto; y++)
            for (int32_t x = 0; x < kAncho; x++) {
                s = s * 1664525u + 1013904223u;
                const uint16_t v = uint16_t(s >> 16);
                std::memcpy(imagen.GetFila(y) + 2 * x, &v, 2);
            }
        // The masks give five bits to red, six to green and five to blue.
        sup.CreaOffscreen(kAncho, kAlto, 16, 0xF800, 0x07E0, 0x001F);
        area.Init(&sup);
    }
};

void BM_ZoomTutorial(benchmark::State& estado, float escala) {
    Zoom z;
    const int64_t pitch = kAncho * 2;
    uint8_t* destino = const_cast<uint8_t*>(z.sup.GetMemoria());
    // The image's row step is measured from two neighbouring rows, so padding at the row ends
    // would be respected; the copy still moves only 640 * 2 = 1280 bytes per row.
    const int64_t pitchImagen = z.imagen.GetFila(1) - z.imagen.GetFila(0);
    const double segundosBase = SegundosMemcpy(destino, pitch, z.imagen.GetFila(0), pitchImagen, kAlto, size_t(pitch));
    // Started after the baseline, which keeps the copy's time out of the zoom's.
    const auto inicio = RazonInicio();
    for (auto _ : estado) {
        PantallaTutorial::DibujaZoom(z.area, &z.imagen, escala);
        benchmark::ClobberMemory();
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * pitch * kAlto);
    PonRazon(estado, segundosBase, inicio);
}

BENCHMARK_CAPTURE(BM_ZoomTutorial, Escala150, 1.5f);
BENCHMARK_CAPTURE(BM_ZoomTutorial, Escala125, 1.25f);
BENCHMARK_CAPTURE(BM_ZoomTutorial, Escala101, 1.01f);
BENCHMARK_CAPTURE(BM_ZoomTutorial, Plana, 1.0f);

} // namespace
