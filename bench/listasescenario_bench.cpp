// The shared-stimulus registry's tick with 30 perceivers of one stimulus of limit 3 (a shared shot)
// and of one of limit 1, on the generated grid sector, beside a plain partial sort of the same
// distances.
#include "SectorRejilla.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/ListasEscenario.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Times one Actualiza of the stimulus lists against a bare distance sort, both over one scene that
// is built once and shared. The scene sets up a world with a grid sector, then registers each
// creature for two stimuli at the same point. The timed loops move no creature and add no entry
// themselves. The flag listo becomes true only if the setup reaches its end with the stimulus on a
// polygon.
constexpr int kPerceptores = 30;

struct EscenaListas {
    Mundo mundo;
    std::unique_ptr<TablaSectores> tabla;
    std::vector<std::unique_ptr<Bicho>> bichos;
    ListasEscenario listas;
    ClaveEstimulo disparo, cuerpo;
    bool listo = false;

    EscenaListas() {
        g_Mundo = &mundo;
        tabla = CargaSectorRejilla();
        if (!tabla) return;
        mundo.tablaSectores = tabla.get();
        Sector* s = tabla->GetSector(0);
        disparo.tipo = 1, disparo.sello = 7, disparo.fuente = 1;
        disparo.pos.x = 700, disparo.pos.y = 600, disparo.pos.poligono = s->FindPoligono(700, 600);
        // Keeps the position and fuente of disparo, so one set of distances serves both stimuli
        // and the baseline can measure from disparo alone.
        cuerpo = disparo;
        cuerpo.tipo = 2, cuerpo.sello = 8;
        listas.Init();
        for (int i = 0; i < kPerceptores; i++) {
            auto b = std::make_unique<Bicho>("B");
            // Spreads the creatures without randomness: i = 21 gives x 797 and y 1133, and at i =
            // 22 the product 1166 wraps to 16, giving y 36.
            b->pos[0] = 20.0f + float((i * 37) % 1450), b->pos[1] = 20.0f + float((i * 53) % 1150);
            b->poligono = s->FindPoligono(b->pos[0], b->pos[1]);
            if (b->poligono) b->pos[2] = b->poligono->GetAlturaEn(b->pos[0], b->pos[1]);
            int32_t entrada = 0, slot = 0;
            listas.Add(b.get(), 0, disparo, 3, entrada, slot);
            listas.Add(b.get(), 0, cuerpo, 1, entrada, slot);
            bichos.push_back(std::move(b));
        }
        listo = disparo.pos.poligono != nullptr;
    }
    // Runs before the members are destroyed, so the lists are released while their creatures still
    // exist, and the world drops its pointer to the table that tabla then frees.
    ~EscenaListas() {
        listas.Release();
        mundo.tablaSectores = nullptr;
        g_Mundo = nullptr;
    }
};

EscenaListas& DatosListas() {
    static EscenaListas e;
    return e;
}

void BM_ListasEscenarioActualiza(benchmark::State& state) {
    EscenaListas& e = DatosListas();
    if (!e.listo) {
        state.SkipWithError("the grid sector did not load");
        return;
    }
    for (auto _ : state) {
        e.listas.Actualiza();
        benchmark::ClobberMemory();
    }
    state.counters["perceptores"] = kPerceptores;
}
BENCHMARK(BM_ListasEscenarioActualiza)->Unit(benchmark::kMicrosecond);

// Baseline: the same squared distances, the nearest three found by a partial sort.
void BM_OrdenParcialDistancias(benchmark::State& state) {
    EscenaListas& e = DatosListas();
    std::vector<float> d(kPerceptores);
    for (auto _ : state) {
        // Pass 0 stands for the limit 3 and pass 1 for the limit 1; the distances are computed
        // again because partial_sort reorders d.
        for (int k = 0; k < 2; k++) {
            for (int i = 0; i < kPerceptores; i++) {
                const float dx = e.bichos[size_t(i)]->pos[0] - e.disparo.pos.x;
                const float dy = e.bichos[size_t(i)]->pos[1] - e.disparo.pos.y;
                const float dz = e.bichos[size_t(i)]->pos[2] - e.disparo.pos.z;
                d[size_t(i)] = dx * dx + dy * dy + dz * dz;
            }
            std::partial_sort(d.begin(), d.begin() + (k == 0 ? 3 : 1), d.end());
            benchmark::DoNotOptimize(d.data());
        }
    }
    state.counters["perceptores"] = kPerceptores;
}
BENCHMARK(BM_OrdenParcialDistancias)->Unit(benchmark::kMicrosecond);

} // namespace
