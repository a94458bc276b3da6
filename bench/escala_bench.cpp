// The world tick as the patrols grow: 5, 33 and 132 patrol members walking their rounds on the
// demo's quay (the cost should grow with the members, not with their square), each size beside a
// plain loop over the same members that reads their places.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "comun/JuegoInstalado.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"
#include "PatrullasBench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

// The patrols' own tick and the world's tick that moves them; "por_miembro" is the tick over
// the members, flat when the cost grows with them alone.
void BM_TickPatrullasCrecientes(benchmark::State& estado) {
    Patrullas r(int(estado.range(0)));
    if (!r.listo) return estado.SkipWithError("the patrols could not be made");
    // Past the start, where every column forms up.
    for (int k = 0; k < 50; k++) {
        GetEstadoPartida().cuadro++;
        for (EntePatrulla* p : r.patrullas) p->Update();
        r.mundo.Actualiza();
    }
    for (auto _ : estado) {
        GetEstadoPartida().cuadro++;
        for (EntePatrulla* p : r.patrullas) p->Update();
        r.mundo.Actualiza();
    }
    estado.counters["miembros"] = double(r.miembros);
    estado.counters["por_miembro"] = benchmark::Counter(double(estado.iterations()) * double(r.miembros),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TickPatrullasCrecientes)->Arg(5)->Arg(33)->Arg(132)->Unit(benchmark::kMicrosecond);

// Baseline: a plain loop over the same members reading each one's place.
void BM_BuclePosicionesMiembros(benchmark::State& estado) {
    Patrullas r(int(estado.range(0)));
    if (!r.listo) return estado.SkipWithError("the patrols could not be made");
    float suma = 0;
    for (auto _ : estado) {
        for (EntePatrulla* p : r.patrullas)
            for (uint32_t i = 0; i < p->GetNumMiembros(); i++)
                if (const Bicho* b = p->GetMiembro(i)) suma += b->pos[0] + b->pos[1];
        benchmark::DoNotOptimize(suma);
    }
    estado.counters["miembros"] = double(r.miembros);
}
BENCHMARK(BM_BuclePosicionesMiembros)->Arg(5)->Arg(33)->Arg(132)->Unit(benchmark::kMicrosecond);

} // namespace
