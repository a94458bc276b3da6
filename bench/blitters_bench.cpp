// Span writers: Mpixel/s for each image kind and mode, unscaled and scaled, beside a memcpy of
// the same bytes (the figure for the unscaled copy of a 16-bit image should be near it).
#include "ConstructorDatos/EscritorFuentes.h"
#include "LibreriaGrafica/SpansBitmap.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t kAncho = 640, kAlto = 240;

struct Imagenes {
    GEBitmapPlano p16, p8;
    GEBitmapRLE rle;
    uint16_t paleta[256];
    Imagenes() {
        uint32_t s = 1;
        auto azar = [&] { return (s = s * 1664525u + 1013904223u) >> 8; };
        p16.Crea(kAncho, kAlto, 16);
        p8.Crea(kAncho, kAlto, 8);
        for (int y = 0; y < kAlto; y++)
            for (int x = 0; x < kAncho; x++) {
                uint16_t v = uint16_t(azar());
                std::memcpy(p16.GetFila(y) + 2 * x, &v, 2);
                p8.GetFila(y)[x] = uint8_t(azar());
            }
        for (uint16_t& c : paleta) c = uint16_t(azar());
        // A sprite-like image: runs of 4 to 40 pixels, mostly solid, some transparent and translucent.
        std::vector<std::vector<uint8_t>> filas;
        std::vector<uint8_t> niveles(kAncho), indices(kAncho);
        size_t total = 0;
        for (int y = 0; y < kAlto; y++) {
            for (int x = 0; x < kAncho;) {
                int n = 4 + int(azar() % 37), r = int(azar() % 8);
                uint8_t nivel = r < 2 ? 0 : r < 3 ? 1 : 2;
                for (int i = 0; i < n && x < kAncho; i++, x++) {
                    niveles[size_t(x)] = nivel;
                    indices[size_t(x)] = uint8_t(azar());
                }
            }
            filas.push_back(CodificaFilaNiveles(niveles.data(), indices.data(), kAncho));
            total += filas.back().size();
        }
        rle.Crea(kAncho, kAlto, int32_t(total));
        int32_t o = 0;
        for (int y = 0; y < kAlto; y++) {
            std::memcpy(rle.bloque + 4 * y, &o, 4);
            std::memcpy(rle.datos + o, filas[size_t(y)].data(), filas[size_t(y)].size());
            o += int32_t(filas[size_t(y)].size());
        }
    }
};

Imagenes& Datos() {
    static Imagenes im;
    return im;
}

// One full image per iteration (scaled: the same number of destination pixels at 1.5x).
void BM_Span(benchmark::State& estado, int clase, int modo, bool escalado) {
    Imagenes& im = Datos();
    GEBitmap& b = clase == 0 ? static_cast<GEBitmap&>(im.rle) : clase == 1 ? static_cast<GEBitmap&>(im.p16) : im.p8;
    std::vector<uint16_t> destino(size_t(kAncho) * kAlto + 2);
    FuncionSpan f = b.GetSpan(ModoDibujo(modo), 20, escalado ? 1 : 0, 0);
    const int32_t paso = escalado ? int32_t(65536 / 1.5) : 0;
    for (auto _ : estado) {
        for (int32_t y = 0; y < kAlto; y++) {
            int32_t fila = escalado ? int32_t((int64_t(y) * paso) >> 16) : y;
            f(b, fila, destino.data() + size_t(y) * kAncho, kAncho, 0, paso, im.paleta, nullptr);
        }
        benchmark::DoNotOptimize(destino.data());
        benchmark::ClobberMemory();
    }
    estado.SetItemsProcessed(int64_t(estado.iterations()) * kAncho * kAlto);
    estado.SetBytesProcessed(int64_t(estado.iterations()) * kAncho * kAlto * 2);
}

// The baseline: the same destination bytes copied row by row.
void BM_Memcpy(benchmark::State& estado) {
    Imagenes& im = Datos();
    std::vector<uint16_t> destino(size_t(kAncho) * kAlto + 2);
    for (auto _ : estado) {
        for (int32_t y = 0; y < kAlto; y++)
            std::memcpy(destino.data() + size_t(y) * kAncho, im.p16.GetFila(y), size_t(kAncho) * 2);
        benchmark::DoNotOptimize(destino.data());
        benchmark::ClobberMemory();
    }
    estado.SetItemsProcessed(int64_t(estado.iterations()) * kAncho * kAlto);
    estado.SetBytesProcessed(int64_t(estado.iterations()) * kAncho * kAlto * 2);
}

const bool g_registrados = [] {
    benchmark::RegisterBenchmark("Memcpy", BM_Memcpy);
    const char* clases[] = {"RLE", "16", "8"};
    for (int c = 0; c < 3; c++)
        for (int m = 1; m <= 6; m++)
            for (int e = 0; e < 2; e++) {
                std::string n =
                    std::string("Span") + clases[c] + "/modo" + std::to_string(m) + (e ? "/escalado" : "/1:1");
                benchmark::RegisterBenchmark(n.c_str(), BM_Span, c, m, e != 0);
            }
    return true;
}();

} // namespace
