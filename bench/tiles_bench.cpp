// The tiled background: a 1024 x 768 frame drawn 1:1 from decoded tiles, from the compressed
// blocks, blended, and magnified x2 both ways, beside a memcpy of the same frame (the 1:1 copy
// from decoded tiles should reach at least half of it).
#include "ConstructorDatos/EscritorTiles.h"
#include "ConstructorDatos/Ordenes.h"
#include "EngineGrafico/GECacheTiles.h"
#include "EngineGrafico/GECargadorDinamico.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Writes two generated pictures as tile files in the temporary directory, loads each into its own
// GECacheTiles and times the drawing methods on a full frame. Datos builds the scene on first use
// and all benchmarks share it, including the destination frame. The thin BM_ functions only choose
// a cache and a method pointer; Dibuja checks that the cache is ready and runs the loop.
constexpr int32_t kAncho = 1024, kAlto = 768;

ImagenTilesEscrita Imagen(uint32_t w, uint32_t h, uint32_t nivel) {
    ImagenTilesEscrita im;
    im.nivel = nivel;
    im.ancho = w;
    im.alto = h;
    uint32_t s = 1;
    for (uint32_t y = 0; y < h; y++)
        for (uint32_t x = 0; x < w; x++) {
            s = s * 1664525u + 1013904223u;
            // Packs x * 3, y * 5 and a noise byte into 24 bits, each modulo 256. At x = 100, y =
            // 10 the upper two bytes are 0x2C and 0x32; the noise byte varies from pixel to pixel
            // instead of following the gradients.
            im.rgb.push_back(((x * 3) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | (s >> 24));
        }
    return im;
}

struct Escena {
    // Declared before the caches, which are given its address, so it is destroyed after them.
    GECargadorDinamicoDirecto cargador;
    GECacheTiles normal, zoom;
    std::vector<uint16_t> marco = std::vector<uint16_t>(size_t(kAncho) * kAlto);
    Escena() {
        std::string dir = std::filesystem::temp_directory_path().string();
        cargador.Init();
        // Key 0: the frame's picture at full detail; key 1: a half-size picture shown x2.
        for (int k = 0; k < 2; k++) {
            FicheroTilesEscrito f;
            // The second picture is 512 x 384, so magnifying it x2 covers the same 1024 x 768
            // frame.
            f.puntosVista.push_back({k == 0 ? Imagen(kAncho, kAlto, 0) : Imagen(kAncho / 2, kAlto / 2, 2)});
            std::vector<uint8_t> d = EscribeFicheroTiles(f);
            std::string ruta = dir + "/kstv2_bench_tiles" + std::to_string(k) + ".fcd";
            EscribeFicheroDatos(ruta, d.data(), d.size());
            // The key k is the one Prepara later passes to SetFuente, so both files are registered
            // before either cache is prepared.
            cargador.AddFichero(k, ruta.c_str(), nullptr);
        }
        Prepara(normal, 0);
        Prepara(zoom, 1);
    }
    void Prepara(GECacheTiles& c, int clave) {
        c.Init(&cargador, kAncho, kAlto, 1);
        // Runs the request cycle twice: the cache updates first, then is queued with the loader,
        // whose Update follows. Dibuja tests the outcome with IsPreparada.
        for (int i = 0; i < 2; i++) {
            c.SetFuente(clave, 0, 1.0f, false);
            c.peticiones = 1;
            c.Update(0.0f, 0.0f, false);
            cargador.AddClave(&c);
            cargador.Update(0);
        }
    }
};

Escena& Datos() {
    static Escena e;
    return e;
}

using Pinta = bool (GECacheTiles::*)(uint16_t*, int32_t, float, float, int32_t, int32_t, int);

// Every case counts 1024 * 768 * 2 = 1,572,864 bytes an iteration, whatever the size of its
// source, so the rates can be set against the memcpy.
void Cuenta(benchmark::State& st) { st.SetBytesProcessed(int64_t(st.iterations()) * kAncho * kAlto * 2); }

void BM_MemcpyMarco(benchmark::State& st) {
    Escena& e = Datos();
    std::vector<uint16_t> origen(e.marco.size(), 0x1234);
    for (auto _ : st) {
        std::memcpy(e.marco.data(), origen.data(), e.marco.size() * 2);
        benchmark::ClobberMemory();
    }
    Cuenta(st);
}

void Dibuja(benchmark::State& st, bool zoom, Pinta p) {
    Escena& e = Datos();
    GECacheTiles& c = zoom ? e.zoom : e.normal;
    // The method is called once untimed, and only if the cache is ready, to see that it returns
    // true. After SkipWithError the loop below runs zero times, so no return is needed.
    if (!c.IsPreparada() || !(c.*p)(e.marco.data(), kAncho, 0.0f, 0.0f, kAncho, kAlto, 0))
        st.SkipWithError("the cache did not load");
    for (auto _ : st) {
        (c.*p)(e.marco.data(), kAncho, 0.0f, 0.0f, kAncho, kAlto, 0);
        benchmark::ClobberMemory();
    }
    Cuenta(st);
}

void BM_1a1Decodificado(benchmark::State& st) { Dibuja(st, false, &GECacheTiles::PintaNormal); }
void BM_1a1Mezcla(benchmark::State& st) { Dibuja(st, false, &GECacheTiles::PintaNormalMezcla); }
void BM_1a1Comprimido(benchmark::State& st) { Dibuja(st, false, &GECacheTiles::PintaNormalComprimido); }
void BM_ZoomDecodificado(benchmark::State& st) { Dibuja(st, true, &GECacheTiles::PintaZoom); }
void BM_ZoomMezcla(benchmark::State& st) { Dibuja(st, true, &GECacheTiles::PintaZoomMezcla); }
void BM_ZoomComprimido(benchmark::State& st) { Dibuja(st, true, &GECacheTiles::PintaZoomComprimido); }

} // namespace

BENCHMARK(BM_MemcpyMarco);
BENCHMARK(BM_1a1Decodificado);
BENCHMARK(BM_1a1Mezcla);
BENCHMARK(BM_1a1Comprimido);
BENCHMARK(BM_ZoomDecodificado);
BENCHMARK(BM_ZoomMezcla);
BENCHMARK(BM_ZoomComprimido);
