// A face image from the render cache beside the same request rendered afresh: the first walks
// the cached frames of the demo's head, the second renders each frame (its aspect changes before
// every request, which drops the cache).
#include "ConstructorDatos/EscritorGrlAnimaciones.h"
#include "Pantalla/Caras/LibreriaSecuencias3d.h"
#include "utils/GestorFicheros.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

// The sequence id both benchmarks request; Caras counts as loaded only if the library has at least
// one variant of it.
constexpr int32_t kComando = 1;

// Sets up the demo faces in a temporary directory and points the globals at its own members. The
// destructor sets those globals to null instead of restoring earlier values, so two instances must
// not overlap.
struct Caras {
    std::filesystem::path dir;
    GestorFicheros ficheros;
    ParserMsb parser;
    Opciones opciones;
    LibreriaSecuencias3d lib;
    bool lista = false;

    Caras() {
        dir = std::filesystem::temp_directory_path() /
              ("kstv_caras_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(dir);
        ficheros.SetDirectorio((dir.string() + "/").c_str());
        g_GestorFicheros = &ficheros;
        g_Opciones = &opciones;
        opciones.caras3D = true;
        opciones.frameadoAdaptativo = false;
        if (parser.Init() || EscribeGrlAnimacionesDemo(dir.string())) return;
        g_ParserMsb = &parser;
        // Variants are asked for only after Load has returned 0; any earlier failure leaves lista
        // false, and the benchmarks then skip.
        lista = lib.Load(true) == 0 && lib.GetNumVariantes(kComando) > 0;
    }
    ~Caras() {
        // The library is released while the parser, options and file manager globals still point
        // at live objects.
        lib.Libera();
        g_ParserMsb = nullptr;
        parser.Free();
        g_Opciones = nullptr;
        g_GestorFicheros = nullptr;
        std::error_code e;
        std::filesystem::remove_all(dir, e);
    }
};

void BM_ImagenCaraDesdeCache(benchmark::State& estado) {
    Caras c;
    if (!c.lista) return estado.SkipWithError("the demo faces could not be loaded");
    PeticionSecuencia3d p, anterior;
    p.id = kComando;
    // Untimed warm-up: makes as many requests as Get returns for variant 0, with the same request
    // pair as the timed loop, so that loop finds its frames already cached.
    for (int i = 0; i < c.lib.Get(kComando, 0); ++i) c.lib.GetImagen(p, anterior, 1.0f);
    for (auto _ : estado) benchmark::DoNotOptimize(c.lib.GetImagen(p, anterior, 1.0f));
    estado.SetItemsProcessed(estado.iterations());
}
BENCHMARK(BM_ImagenCaraDesdeCache);

void BM_ImagenCaraDibujada(benchmark::State& estado) {
    Caras c;
    if (!c.lista) return estado.SkipWithError("the demo faces could not be loaded");
    PeticionSecuencia3d p, anterior;
    p.id = kComando;
    int32_t aspecto = 0;
    for (auto _ : estado) {
        // The toggle gives 1, 0, 1, 0 and so on, so each request follows a real change of aspect;
        // setting the same value twice would not be a change and could leave the cache in use.
        c.lib.SetNivelVida(kComando, aspecto ^= 1);
        benchmark::DoNotOptimize(c.lib.GetImagen(p, anterior, 1.0f));
    }
    estado.SetItemsProcessed(estado.iterations());
}
BENCHMARK(BM_ImagenCaraDibujada);

} // namespace
