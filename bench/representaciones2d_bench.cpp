// A tick of 50 and 500 object graphics playing the demo's looping beacon in one scene, drawn in
// the current frame or not, beside as many plain frame counters stepped and wrapped.
#include "ConstructorDatos/EscritorGrlAnimaciones.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "Juego/Animacion/GestorAnimacionesGRL.h"
#include "Juego/Animacion/GestorLibreriasGRL.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/GestorFicheros.h"
#include "utils/ParserMsb.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Scene objects carrying this stamp count as drawn in the current frame, which
// SetSelloRepresentaciones is told is 7; the undrawn case carries kSello - 1, that is 6.
constexpr int32_t kSello = 7;

// Owns everything the graphics need and points the engine's globals at it while it lives. A failed
// step returns from the constructor with listo still false; the destructor runs all the same, so
// it has to cope with a half-built object.
struct Graficos2d {
    std::filesystem::path dir;
    GestorFicheros ficheros;
    // This initialiser runs before the constructor body replaces the global, so it keeps the
    // previous manager for the destructor to put back; parserAntes works the same way.
    GestorFicheros* ficherosAntes = g_GestorFicheros;
    ParserMsb parser;
    ParserMsb* parserAntes = g_ParserMsb;
    GestorLibreriasGRL librerias;
    GestorAnimacionesGRL animaciones{librerias};
    GestorEscenarios escenarios;
    Mundo mundo;
    std::vector<std::unique_ptr<RepresentacionObjeto>> graficos;
    bool listo = false;

    Graficos2d(int n, bool dibujados) {
        // The clock count gives each instance its own directory, since every benchmark case builds
        // and later deletes one.
        dir = std::filesystem::temp_directory_path() /
              ("kstv2_rep2d_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(dir);
        ficheros.SetDirectorio((dir.string() + "/").c_str());
        g_GestorFicheros = &ficheros;
        if (parser.Init()) return;
        g_ParserMsb = &parser;
        // The chain runs left to right and stops at the first nonzero result, so the demo files
        // are on disk before the libraries and then the animations initialise.
        if (EscribeGrlAnimacionesDemo(dir.string()) || librerias.Init() || animaciones.Init()) return;
        SetAnimacionesRepresentacion(&animaciones);
        escenarios.escenarios = std::make_unique<Escenario[]>(1);
        escenarios.numEscenarios = 1;
        escenarios.escenarios[0].escena = std::make_unique<GEEscena>();
        if (escenarios.escenarios[0].escena->CreaVacia(1, 1)) return;
        mundo.gestorEscenarios = &escenarios;
        g_Mundo = &mundo;
        SetSelloRepresentaciones(kSello);
        for (int i = 0; i < n; i++) {
            auto r = std::make_unique<RepresentacionObjeto>();
            if (r->InitCilindro(0, 5.0f, 10.0f, "FARO.MSB", 1)) return;
            // Rows of 40, spaced 20 units: graphic 41 stands at (20, 20, 0) and graphic 499 at
            // (380, 240, 0).
            const float p[3] = {float(i % 40) * 20.0f, float(i / 40) * 20.0f, 0.0f};
            r->SetPosFlags(p, nullptr);
            r->GetObjetoEscena()->sello = dibujados ? kSello : kSello - 1;
            graficos.push_back(std::move(r));
        }
        listo = true;
    }
    ~Graficos2d() {
        // The graphics go first, while the world, scene and animation managers they were built
        // with are still alive.
        graficos.clear();
        SetSelloRepresentaciones(-1);
        if (g_Mundo == &mundo) g_Mundo = nullptr;
        mundo.gestorEscenarios = nullptr;
        SetAnimacionesRepresentacion(nullptr);
        animaciones.Libera();
        librerias.Libera();
        g_ParserMsb = parserAntes;
        parser.Free();
        g_GestorFicheros = ficherosAntes;
        // The error_code overload reports a failed delete through e instead of throwing out of a
        // destructor.
        std::error_code e;
        std::filesystem::remove_all(dir, e);
    }
};

void BM_RepresentacionUpdate(benchmark::State& state) {
    Graficos2d g(int(state.range(0)), state.range(1) != 0);
    if (!g.listo) {
        state.SkipWithError("the graphics could not be built");
        return;
    }
    for (auto _ : state)
        for (auto& r : g.graficos) r->Update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Four cases: 50 and 500 graphics, each undrawn (0) and drawn (1).
BENCHMARK(BM_RepresentacionUpdate)->ArgsProduct({{50, 500}, {0, 1}})->ArgNames({"n", "dibujados"});

// The same step on plain counters: frame += 1, wrapped at the sequence's frame count.
void BM_RepresentacionContadores(benchmark::State& state) {
    std::vector<float> frames(size_t(state.range(0)), 0.0f);
    // With whole steps a counter runs 0 to 7: 7 + 1 reaches 8 and wraps to 0.
    const float n = 8.0f;
    for (auto _ : state) {
        for (float& f : frames) {
            f += 1.0f;
            if (f >= n) f -= n;
        }
        benchmark::DoNotOptimize(frames.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RepresentacionContadores)->Arg(50)->Arg(500);

} // namespace
