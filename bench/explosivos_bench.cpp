// The explosives action's interface refresh for a unit holding 30 active bombs, all on its list of
// active bombs, beside a plain count of the same 30 type codes.
#include "Juego/AccionesUsuario/AUManejarExplosivos.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

// Times the refresh of a unit's interface state while it holds active bombs, against counting type
// codes in a flat array. Artificiero puts the same bombs in the unit's contents and in its
// objetosTrampa list, then binds the action to both owner and unit. The refresh therefore has two
// lists to work from, while the baseline reads only the copied codes.
constexpr int kNumBombas = 30;

struct Artificiero {
    Bicho dueno{"ARTIFICIERO"};
    ContenidoBicho contenido;
    ComporUsuario unidad;
    AUManejarExplosivos accion;
    std::array<std::unique_ptr<Bicho>, kNumBombas> bombas;
    std::array<DatosEspecificos, kNumBombas> datos;
    std::array<uint32_t, kNumBombas> tipos{};

    Artificiero() {
        contenido.Init(&dueno);
        dueno.contenido = &contenido;
        for (int i = 0; i < kNumBombas; i++) {
            bombas[i] = std::make_unique<Bicho>("BOMBAACT");
            bombas[i]->tipo = TPB_BOMBA_ACT;
            bombas[i]->datosTipo = &datos[i];
            tipos[i] = TPB_BOMBA_ACT;
            contenido.Add(bombas[i].get());
            unidad.objetosTrampa.Add(bombas[i].get());
        }
        accion.SetBicho(&dueno, &unidad);
    }
    ~Artificiero() {
        // The action is detached and both lists emptied while the bombs exist. The datosTipo
        // pointers are cleared last because datos, declared after bombas, is destroyed first.
        accion.ClearBicho();
        unidad.objetosTrampa.Vacia();
        contenido.Destroy();
        dueno.contenido = nullptr;
        for (auto& b : bombas) b->datosTipo = nullptr;
    }
};

void BM_ExplosivosRepresentacion(benchmark::State& state) {
    Artificiero a;
    EstadoInterfazUnidad e;
    for (auto _ : state) {
        a.accion.AplicaRepresentacion(e);
        benchmark::DoNotOptimize(e.p.bombasActivas);
    }
}
BENCHMARK(BM_ExplosivosRepresentacion);

void BM_CuentaTipos(benchmark::State& state) {
    Artificiero a;
    uint32_t tipo = TPB_BOMBA_ACT;
    for (auto _ : state) {
        // Makes the compiler treat tipo as unknown, so it cannot work out the count of 30 in
        // advance and drop the loop.
        benchmark::DoNotOptimize(tipo);
        int32_t n = 0;
        for (uint32_t t : a.tipos) n += t == tipo;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_CuentaTipos);

} // namespace
