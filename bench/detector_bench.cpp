// The mine detector's sweep over 200 mines and anti-tank mines scattered around the unit (half
// within reach), beside a plain loop of squared distances over the same points.
#include "Juego/AccionesUsuario/AUExplosivos.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mundo/Mundo.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <memory>
#include <vector>

namespace {

// Times the detector's sweep over a field that is built before the timed loop starts. CampoMinas
// publishes its world through g_Mundo, queues the unit and the mines for the world's list, applies
// the queue and then gives the detector its unit and squared radius. Both benchmarks build the
// same field, so the plain loop reads the same coordinates and tests the same radius.
constexpr int kMinas = 200;

struct CampoMinas {
    Mundo mundo;
    Bicho unidad{"COMANDO"};
    DatosEspecificos datos;
    std::vector<std::unique_ptr<Bicho>> minas;
    AUDetectarExplosivos detector;

    CampoMinas() {
        g_Mundo = &mundo;
        // The word is an int32_t that carries a float's bit pattern; plain assignment would store
        // the integer 50 instead.
        datos.palabras[3] = std::bit_cast<int32_t>(50.0f);
        unidad.pos[0] = unidad.pos[1] = 1000;
        Mundo::EncolaAlta(&unidad, mundo.bichos);
        for (int i = 0; i < kMinas; i++) {
            minas.push_back(std::make_unique<Bicho>("MINA"));
            Bicho* m = minas.back().get();
            m->tipo = i % 2 ? TPB_MINA : TPB_MINACONTRACARRO;
            m->datosTipo = &datos;
            // Rings 40 to 240 units away.
            m->pos[0] = 1000 + float(40 + i);
            // Mine 10 lands at (1050, 1003), a squared distance of 2500 + 9 = 2509 from the unit.
            m->pos[1] = 1000 + float(i % 7);
            Mundo::EncolaAlta(m, mundo.bichos);
        }
        mundo.AplicaColas();
        detector.bicho = &unidad;
        detector.radio2 = AUDetectarExplosivos::kRadio2PorDefecto;
    }
    ~CampoMinas() {
        // The list is emptied while the unit and the mines it points to still exist.
        mundo.bichos.VaciaYAplica();
        for (auto& m : minas) m->datosTipo = nullptr;
        detector.bicho = nullptr;
        g_Mundo = nullptr;
    }
};

void BM_BarridoDetector(benchmark::State& st) {
    CampoMinas c;
    for (auto _ : st) c.detector.Barrido();
}
BENCHMARK(BM_BarridoDetector);

void BM_DistanciasPlanas(benchmark::State& st) {
    CampoMinas c;
    for (auto _ : st) {
        int dentro = 0;
        for (const auto& m : c.minas) {
            const float dx = m->pos[0] - c.unidad.pos[0], dy = m->pos[1] - c.unidad.pos[1];
            dentro += dx * dx + dy * dy < c.detector.radio2 ? 1 : 0;
        }
        benchmark::DoNotOptimize(dentro);
    }
}
BENCHMARK(BM_DistanciasPlanas);

} // namespace
