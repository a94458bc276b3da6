// The free fraction of a walker's step in the bench mission GRANDE (200 soldiers in 40 patrols and
// 50 civilians on a 3200 x 2400 map): every walker's next 40 units along its heading measured
// against the bodies of the sector grid's cells round the move, beside the same measure against
// the whole world's list.
#include "DemoBench.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int32_t kTicksGrande = 1000000;
constexpr float kPaso = 40.0f;

// Started once and run 300 frames into the mission; null when it did not load.
Aplicacion* ProgramaGrande() {
    static Aplicacion* app = []() -> Aplicacion* {
        Aplicacion* a = ArrancaDemoBench("-Invisible -NoDraw ", kTicksGrande, "GRANDE");
        if (!a || !g_SupraInterfaz || !g_SupraInterfaz->IsInicializado() || !g_Mundo) return nullptr;
        return a->EjecutaFrames(300) ? a : nullptr;
    }();
    return app;
}

struct Paso {
    const MotorPeaton* motor;
    float origen[3];
    float v[2];
};

// Every walker on a floor polygon with its step, the grids refilled as at a tick's start.
std::vector<Paso> PasosGrande() {
    std::vector<Paso> pasos;
    if (!ProgramaGrande()) return pasos;
    g_Mundo->RellenaRejillasBichos();
    for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
        const Bicho* b = it.Get();
        const auto* m = dynamic_cast<const MotorPeaton*>(b->motor);
        if (!m || !b->poligono || !b->volumen) continue;
        const double a = double(b->angulo) * (2 * 3.14159265358979323846 / 4294967296.0);
        pasos.push_back(
            {m, {b->pos[0], b->pos[1], b->pos[2]}, {kPaso * float(std::cos(a)), kPaso * float(std::sin(a))}});
    }
    return pasos;
}

void Mide(benchmark::State& estado, bool rejilla) {
    const std::vector<Paso> pasos = PasosGrande();
    if (pasos.empty()) return estado.SkipWithError("the bench mission did not load");
    if (!g_Mundo->RejillasAlDia()) return estado.SkipWithError("the grids do not hold the world's characters");
    int64_t cortos = 0, distintos = 0;
    for (const Paso& p : pasos) {
        const float f = p.motor->FraccionLibreDesde(p.origen, p.v);
        cortos += f < 1;
        distintos += f != p.motor->FraccionLibreMundo(p.origen, p.v);
    }
    if (distintos > 0) return estado.SkipWithError("the grid and the world's list measure differently");
    for (auto _ : estado)
        for (const Paso& p : pasos)
            benchmark::DoNotOptimize(rejilla ? p.motor->FraccionLibreDesde(p.origen, p.v)
                                             : p.motor->FraccionLibreMundo(p.origen, p.v));
    estado.SetItemsProcessed(int64_t(estado.iterations()) * int64_t(pasos.size()));
    estado.counters["walkers"] = double(pasos.size());
    estado.counters["cut short"] = double(cortos);
    estado.counters["off grid"] = double(g_Mundo->GetFueraDeRejillas().size());
    const Sector* s = pasos.front().motor->GetBicho()->poligono->GetSector();
    estado.counters["reach"] = s ? double(s->rejillasBichos[1].GetAlcanceMax()) : 0.0;
}

void BM_FraccionLibreRejilla(benchmark::State& estado) { Mide(estado, true); }
BENCHMARK(BM_FraccionLibreRejilla)->Unit(benchmark::kMicrosecond);

// Baseline: the same steps against every character of the world's list.
void BM_FraccionLibreMundo(benchmark::State& estado) { Mide(estado, false); }
BENCHMARK(BM_FraccionLibreMundo)->Unit(benchmark::kMicrosecond);

} // namespace
