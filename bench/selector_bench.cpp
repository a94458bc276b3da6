// The console target picker's tick while choosing among 200 candidates (gathered again, sorted by
// angle, the choice kept and shown), beside the 200 angular tests that gathering them takes.
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Pantalla/Interfaz/ElementosItems.h"
#include "Pantalla/Interfaz/SelectorObjetivo.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Both benchmarks work through this many targets per iteration, so their times per iteration
// compare directly.
constexpr int32_t kCandidatos = 200;

// Makes distinct non-null addresses with no character behind them: 0 gives 0x1000, 1 gives 0x1010,
// and the actor's -1 gives 0xFF0, which matches no candidate. They serve only as identities and
// must never be dereferenced; the overrides below ignore the Bicho* they receive.
Bicho* BichoBench(int n) { return reinterpret_cast<Bicho*>(static_cast<uintptr_t>(0x1000 + 16 * n)); }

// Targets on a spiral in front of the actor; the world answers with the same list every tick.
struct EntornoBench : EntornoSelectorObjetivo {
    std::vector<CandidatoObjetivo> objetivos;
    EntornoBench() {
        for (int i = 0; i < kCandidatos; ++i) {
            CandidatoObjetivo c;
            c.bicho = BichoBench(i);
            // Since 37 and 90 share no factor, 90 consecutive targets take every whole degree from
            // -45 to 44 in scattered order: -45, -8, 29, -24... The list therefore reaches the
            // picker unsorted. From target 90 on the angles repeat, at greater distances.
            const double a = (i * 37 % 90 - 45) * 3.14159265358979 / 180.0;
            const float d = 20.0f + static_cast<float>(i);
            c.pos[0] = d * static_cast<float>(std::cos(a));
            c.pos[1] = d * static_cast<float>(std::sin(a));
            c.angulo = AnguloRelativoObjetivo(0, c.pos[0], c.pos[1]);
            objetivos.push_back(c);
        }
    }
    // Assigning replaces whatever l held with the unsorted original, so sorting done on one tick
    // never makes the next one cheaper.
    void RecogeCandidatos(Bicho*, int32_t, uint32_t, std::vector<CandidatoObjetivo>& l) override { l = objetivos; }
    bool ProyectaCandidato(const CandidatoObjetivo& c, PuntoVentana& p) override {
        // Stands in for a camera by cutting the world x and y to whole pixels; returning true
        // keeps every candidate showable.
        p = {static_cast<int32_t>(c.pos[0]), static_cast<int32_t>(c.pos[1])};
        return true;
    }
    PuntoVentana ProyectaDelante(Bicho*, float) override { return {}; }
    void GetRectVisor(GERectangulo& r) override { r = {0, 0, 640, 480}; }
    void GetPosActor(Bicho*, float pos[3]) override { pos[0] = pos[1] = pos[2] = 0.0f; }
    bool BuscaBajoCursor(const PuntoVentana&, Bicho*, int32_t, uint32_t, CandidatoObjetivo&) override { return false; }
    bool BuscaSueloBajoCursor(const PuntoVentana&, Bicho*, int32_t, float[3], PoligonoSuelo*&) override {
        return false;
    }
    void MuestraCursor(bool, const PuntoVentana&) override {}
    void QuitaCursor() override {}
    // A stick at rest, so no input moves the choice between ticks.
    void GetPalanca(int32_t& x, int32_t& y) override { x = y = 0; }
    void DaOrden(const Orden&) override {}
    void Termina() override {}
};

void BM_SelectorObjetivoUpdate(benchmark::State& state) {
    EntornoBench entorno;
    SelectorObjetivo selector;
    selector.Vincula(&entorno);
    // Started once outside the timing, so the loop measures only ticks of a choice already under
    // way.
    selector.Empieza(GetIdElemento("PISTOLA"), BichoBench(-1));
    for (auto _ : state) {
        selector.Update();
        benchmark::DoNotOptimize(selector.GetEleccion().bicho);
    }
}
BENCHMARK(BM_SelectorObjetivoUpdate);

void BM_SelectorPruebasAngulares(benchmark::State& state) {
    EntornoBench entorno;
    for (auto _ : state) {
        int32_t dentro = 0;
        // Each test that passes adds 1; using the total keeps the tests from being optimised away.
        // Heading 0 is the one the candidates' angles were computed with.
        for (const CandidatoObjetivo& c : entorno.objetivos) dentro += IsEnAnguloObjetivo(0, c.pos[0], c.pos[1]);
        benchmark::DoNotOptimize(dentro);
    }
}
BENCHMARK(BM_SelectorPruebasAngulares);

} // namespace
