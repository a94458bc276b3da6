// A tick of 50, 200 and 450 pedestrians walking to and fro with move orders in one square sector
// (each owner on its own lane, a new order when one ends), beside as many plain points moved along
// the same straight lines.
#include "ConstructorDatos/EscritorSectores.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/CargadorSectores.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "PeatonBench.h"
#include "SectorRejilla.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Andarines {
    std::unique_ptr<TablaSectores> tabla;
    std::vector<std::unique_ptr<Bicho>> bichos;
    std::vector<std::unique_ptr<MotorPeaton>> motores;

    explicit Andarines(int n) : tabla(CargaLlano(4000)) {
        PoligonoSuelo* p = tabla ? tabla->GetSector(0)->GetPoligono(0) : nullptr;
        for (int i = 0; i < n && p; i++) {
            bichos.push_back(std::make_unique<Bicho>("A"));
            Bicho* b = bichos.back().get();
            b->pos[0] = 100, b->pos[1] = 100 + 8.0f * float(i), b->pos[2] = 0;
            b->poligono = p;
            motores.push_back(std::make_unique<MotorPeaton>());
            MotorPeaton* m = motores.back().get();
            PreparaPeaton(*m, *b);
        }
    }
    ~Andarines() {
        motores.clear();
        bichos.clear();
    }
};

void BM_TickAndarines(benchmark::State& st) {
    Andarines a(int(st.range(0)));
    for (auto _ : st)
        for (auto& m : a.motores) {
            if (m->estado != Motor::ESTADO_EN_CURSO) {
                const Bicho* b = m->GetBicho();
                const float d[3] = {b->pos[0] < 2000 ? 3900.0f : 100.0f, b->pos[1], 0};
                m->IrA(d, 3, 0);
            }
            m->Tick();
        }
    st.SetItemsProcessed(int64_t(st.iterations()) * st.range(0));
}

// The baseline: points moved 3 units a tick along the same lanes, turning at the ends.
void BM_PuntosEnLineaRecta(benchmark::State& st) {
    std::vector<float> x(size_t(st.range(0)), 100.0f), v(size_t(st.range(0)), 3.0f);
    for (auto _ : st)
        for (size_t i = 0; i < x.size(); i++) {
            x[i] += v[i];
            if (x[i] > 3900 || x[i] < 100) v[i] = -v[i];
            benchmark::DoNotOptimize(x[i]);
        }
    st.SetItemsProcessed(int64_t(st.iterations()) * st.range(0));
}

} // namespace

BENCHMARK(BM_TickAndarines)->Arg(50)->Arg(200)->Arg(450);
BENCHMARK(BM_PuntosEnLineaRecta)->Arg(50)->Arg(200)->Arg(450);
