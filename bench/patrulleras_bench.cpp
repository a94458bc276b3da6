// 10 patrol boats on the sloped grid sector rocking and sweeping machine-gun bursts through the
// boat animation manager, beside a bare loop that advances and reads the same rocking phases.
#include "SectorRejilla.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Vehiculos/GestorAnimBarco.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Times ten boats, each driven by its own GestorAnimBarco, and then the sine arithmetic of their
// rocking alone. Both benchmarks share one scene, built on first use and kept until the program
// ends, so burst and rocking state carry over from one run to the next. The scene points g_Mundo
// at its own world and sets listo last, and each benchmark checks listo before it touches a boat.
// The three vectors are filled in step, so one index picks the same boat in each.
constexpr int kPatrulleras = 10;

struct EscenaPatrulleras {
    Mundo mundo;
    std::unique_ptr<TablaSectores> tabla;
    std::vector<std::unique_ptr<Bicho>> barcos;
    std::vector<std::unique_ptr<DatosEspecificos>> datos;
    std::vector<std::unique_ptr<GestorAnimBarco>> gestores;
    bool listo = false;

    EscenaPatrulleras() {
        g_Mundo = &mundo;
        tabla = CargaSectorRejilla();
        if (!tabla) return;
        mundo.tablaSectores = tabla.get();
        for (int i = 0; i < kPatrulleras; i++) {
            auto b = std::make_unique<Bicho>("PATRULLERA");
            // The multipliers scatter the boats the same way on each run: i = 6 gives x = 150 +
            // 1266 % 1200 = 216 and y = 150 + 582 = 732.
            const float x = 150.0f + float((i * 211) % 1200), y = 150.0f + float((i * 97) % 900);
            b->pos[0] = x, b->pos[1] = y;
            b->poligono = tabla->GetSector(0)->FindPoligono(x, y);
            // Where no polygon is found under the point, the height keeps the value the Bicho was
            // built with.
            if (b->poligono) b->pos[2] = b->poligono->GetAlturaEn(x, y);
            b->angulo = uint32_t(i) * 0x0B000000u;
            auto d = std::make_unique<DatosEspecificos>();
            b->datosTipo = d.get();
            auto g = std::make_unique<GestorAnimBarco>();
            g->cargado = 1, g->modo = GestorAnimBarco::MODO_LIBRE;
            g->alturaMaxBamboleo[0] = 2, g->alturaMaxBamboleo[1] = 1.5f, g->alturaMaxBamboleo[2] = 1.5f;
            g->longBamboleo[0] = 120, g->longBamboleo[1] = 40;
            g->velBamboleo[0] = 0x04000000u, g->velBamboleo[1] = 0x03000000u, g->velBamboleo[2] = 0x03800000u;
            g->longArcoRafaga = 60, g->velGiroRafaga = 0x00B60B60u, g->ticksEntreBalas = 4;
            g->barco = b.get();
            g->Reinicia();
            // Moving the unique_ptr does not move the object it owns, so the raw pointers stored
            // in datosTipo and g->barco stay valid.
            barcos.push_back(std::move(b));
            datos.push_back(std::move(d));
            gestores.push_back(std::move(g));
        }
        listo = true;
    }
    ~EscenaPatrulleras() {
        // Members are destroyed in reverse order, datos before barcos, so each boat must drop its
        // borrowed pointer first or it would be left dangling.
        for (auto& b : barcos) b->datosTipo = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = nullptr;
    }
};

EscenaPatrulleras& DatosPatrulleras() {
    static EscenaPatrulleras e;
    return e;
}

void BM_PatrullerasBamboleoYRafaga(benchmark::State& state) {
    EscenaPatrulleras& e = DatosPatrulleras();
    if (!e.listo) {
        state.SkipWithError("the grid sector did not load");
        return;
    }
    for (auto _ : state) {
        for (size_t i = 0; i < e.gestores.size(); i++) {
            GestorAnimBarco& g = *e.gestores[i];
            // A new burst 200 ahead whenever the last one is over.
            if (g.etapaRafaga == 0) {
                // The target lies 200 along +x whatever the boat's angulo, so a boat at (361, 247)
                // fires at (561, 247).
                const Bicho& b = *e.barcos[i];
                const float p[3] = {b.pos[0] + 200, b.pos[1], b.pos[2]};
                g.Rafaga(p, b.poligono);
            }
            g.Update();
        }
    }
    state.counters["patrulleras"] = double(e.gestores.size());
}
BENCHMARK(BM_PatrullerasBamboleoYRafaga)->Unit(benchmark::kMicrosecond);

// Baseline: the three rocking phases advanced and turned into pitch, roll and heave, alone.
void BM_FasesBamboleo(benchmark::State& state) {
    EscenaPatrulleras& e = DatosPatrulleras();
    if (!e.listo) {
        state.SkipWithError("the grid sector did not load");
        return;
    }
    std::vector<uint32_t> fases(size_t(3 * kPatrulleras), 0);
    for (auto _ : state) {
        float suma = 0;
        for (size_t i = 0; i < e.gestores.size(); i++) {
            const GestorAnimBarco& g = *e.gestores[i];
            uint32_t* f = &fases[3 * i];
            // The phases are unsigned and wrap at 2^32, which is one full turn: a step of
            // 0x04000000 comes round in 64 passes.
            for (int k = 0; k < 3; k++) f[k] += g.velBamboleo[k];
            const double r = 3.14159265358979323846 / 2147483648.0;
            // Height over length gives a slope, and atan2 with 1.0 turns it into an angle. At a
            // quarter turn the sine is 1, so 2 / 120 gives about 0.0167 radians.
            suma += float(std::atan2(std::sin(double(f[0]) * r) * g.alturaMaxBamboleo[0] / g.longBamboleo[0], 1.0));
            suma += float(std::atan2(std::sin(double(f[1]) * r) * g.alturaMaxBamboleo[1] / g.longBamboleo[1], 1.0));
            suma += float(std::sin(double(f[2]) * r) * g.alturaMaxBamboleo[2]);
        }
        benchmark::DoNotOptimize(suma);
    }
    state.counters["patrulleras"] = double(e.gestores.size());
}
BENCHMARK(BM_FasesBamboleo)->Unit(benchmark::kMicrosecond);

} // namespace
