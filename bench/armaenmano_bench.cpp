// ArmaEnMano::Update through the machine gun's eight-shot burst (one shot point, bullet and
// interaction a tick, the world's interactions replaced by a counter), beside a plain loop that
// only computes the eight shot points.
#include "Juego/Armas/ArmaEnMano.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Times a burst fired through ArmaEnMano against the bare trigonometry of its shot points.
// ArmaContada overrides the weapon's hooks so that a shot ends in a counter and not in the world.
// That counter adds 1 for a point with positive x and 2 otherwise, so it depends on the computed
// point and is not a plain number of shots. The shooter, its contents and the gun are locals
// joined by raw pointers, which are cut before they go out of scope.
class ArmaContada : public ArmaEnMano {
public:
    int64_t disparos = 0;

protected:
    bool TestPos(int32_t, const float[3], int32_t, int32_t) override { return true; }
    void StartPos(int32_t, const float p[3], int32_t, int32_t, int32_t) override { disparos += p[0] > 0.0f ? 1 : 2; }
    void StartAnim(int32_t) override {}
    bool IsInvulnerable() const override { return false; }
    int32_t GetDificultad() const override { return -1; }
    bool UsaVentana() const override { return false; }
};

void BM_ArmaEnManoRafaga(benchmark::State& state) {
    Bicho tirador("COMANDO");
    ContenidoBicho contenido;
    contenido.Init(&tirador);
    tirador.contenido = &contenido;
    Bicho metralleta("METRALLETA");
    DatosEspecificos datos;
    datos.palabras[1] = 32000;
    metralleta.tipo = TPB_METRALLETA;
    metralleta.datosTipo = &datos;
    contenido.Add(&metralleta);
    ArmaContada arma;
    // The cast gives the null pointer a type, so the call goes to the Init that takes a NodoMsb.
    arma.Init(static_cast<const NodoMsb*>(nullptr));
    arma.SetBicho(&tirador, nullptr);
    arma.SelectArma(ArmaEnMano::METRALLETA);
    for (auto _ : state) {
        // One order starts the burst, and the Update calls that follow carry it through, one for
        // each shot.
        arma.DispararAPos(500.0f, 40.0f, 0.0f);
        for (int i = 0; i < ArmaEnMano::kDisparosRafaga; ++i) arma.Update();
        benchmark::DoNotOptimize(arma.disparos);
    }
    state.SetItemsProcessed(state.iterations() * ArmaEnMano::kDisparosRafaga);
    // contenido and datos are destroyed before tirador and metralleta, which point at them, so
    // both links are cleared here first.
    tirador.contenido = nullptr;
    metralleta.datosTipo = nullptr;
    contenido.Destroy();
}
BENCHMARK(BM_ArmaEnManoRafaga);

void BM_PuntosRafagaPlano(benchmark::State& state) {
    constexpr double kPi = 3.14159265358979323846;
    float suma = 0.0f;
    for (auto _ : state) {
        const double paso = 3.0 * kPi / 180.0;
        for (int i = 0; i < ArmaEnMano::kDisparosRafaga; ++i) {
            // The shots fan out in steps of 3 degrees, from -12 for i = 0 to 9 for i = 7. At i = 4
            // the angle is 0 and the point is (-100 + 600, 0) = (500, 0).
            const double a = (i - 4) * paso;
            suma += float(-100.0 + std::cos(a) * 600.0) + float(std::sin(a) * 600.0);
        }
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * ArmaEnMano::kDisparosRafaga);
}
BENCHMARK(BM_PuntosRafagaPlano);

} // namespace
