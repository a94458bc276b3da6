// 10 tanks fitting their hulls to the sloped grid sector through the tank animation manager,
// beside the bare fit of the same six-wheel planes on ground points already read.
#include "SectorRejilla.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Vehiculos/GestorAnimTanque.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Builds a scene of tanks the first time a benchmark asks for it and times two loops over it. Both
// benchmarks share that static scene, so the managers carry their state from one into the next.
// The constructor sets g_Mundo before it loads the sector, and listo turns true only once the
// tanks are all built, which is why each benchmark checks it first. One loop runs the managers'
// whole Update; the other hands AjustaSuelo points gathered before timing starts.
constexpr int kTanques = 10;

struct EscenaTanques {
    Mundo mundo;
    std::unique_ptr<TablaSectores> tabla;
    std::vector<std::unique_ptr<Bicho>> tanques;
    std::vector<std::unique_ptr<GestorAnimTanque>> gestores;
    bool listo = false;

    EscenaTanques() {
        g_Mundo = &mundo;
        tabla = CargaSectorRejilla();
        if (!tabla) return;
        mundo.tablaSectores = tabla.get();
        for (int i = 0; i < kTanques; i++) {
            auto b = std::make_unique<Bicho>("TANQUE");
            // Fixed multipliers scatter the tanks, so every run gets the same places: tank 6 has
            // 1266 % 1200 = 66 and 582 % 900 = 582, which puts it at (216, 732).
            const float x = 150.0f + float((i * 211) % 1200), y = 150.0f + float((i * 97) % 900);
            b->pos[0] = x, b->pos[1] = y;
            b->poligono = tabla->GetSector(0)->FindPoligono(x, y);
            if (b->poligono) b->pos[2] = b->poligono->GetAlturaEn(x, y);
            b->angulo = uint32_t(i) * 0x0B000000u;
            auto g = std::make_unique<GestorAnimTanque>();
            g->cargado = 1, g->tipo = GestorAnimTanque::PANZER, g->modo = GestorAnimTanque::MODO_RAILES;
            g->ruedasRadio = 8, g->maxDifAlturaRuedas = 10;
            for (int r = 0; r < 6; r++) {
                // The wheels run from x = 50 for r = 0 down to x = -50 for r = 5, in steps of 20,
                // with the two rows at y = 30 and y = -30.
                g->posRuedasIzq[r][0] = g->posRuedasDer[r][0] = float(50 - 20 * r);
                g->posRuedasIzq[r][1] = 30, g->posRuedasDer[r][1] = -30;
            }
            // The manager only borrows the tank. Moving the unique_ptr into the vector leaves the
            // Bicho at the same address, so this pointer stays good.
            g->tanque = b.get();
            tanques.push_back(std::move(b));
            gestores.push_back(std::move(g));
        }
        listo = true;
    }
    ~EscenaTanques() {
        // This body runs before the members are destroyed, so neither pointer is still set when
        // gestores, tanques and tabla go, in that order.
        mundo.tablaSectores = nullptr;
        g_Mundo = nullptr;
    }
};

EscenaTanques& DatosTanques() {
    static EscenaTanques e;
    return e;
}

void BM_AnimTanque(benchmark::State& state) {
    EscenaTanques& e = DatosTanques();
    if (!e.listo) {
        state.SkipWithError("the grid sector did not load");
        return;
    }
    for (auto _ : state)
        for (auto& g : e.gestores) g->Update();
    state.counters["tanques"] = double(e.gestores.size());
}
BENCHMARK(BM_AnimTanque)->Unit(benchmark::kMicrosecond);

// Baseline: the plane fit alone, on the ground points read once.
void BM_AjustePlanoSeisRuedas(benchmark::State& state) {
    EscenaTanques& e = DatosTanques();
    if (!e.listo) {
        state.SkipWithError("the grid sector did not load");
        return;
    }
    // Entry i holds the left and right points of gestores[i]; the timed loop relies on both
    // vectors having the same order.
    std::vector<std::pair<std::array<std::array<float, 3>, 6>, std::array<std::array<float, 3>, 6>>> puntos;
    for (auto& g : e.gestores) {
        g->LeeMotor();
        float izq[6][3], der[6][3];
        g->GetPuntosSuelo(izq, der);
        auto& p = puntos.emplace_back();
        for (int r = 0; r < 6; r++)
            for (int k = 0; k < 3; k++)
                p.first[size_t(r)][size_t(k)] = izq[r][k], p.second[size_t(r)][size_t(k)] = der[r][k];
    }
    for (auto _ : state) {
        for (size_t i = 0; i < e.gestores.size(); i++) {
            // AjustaSuelo gets a fresh copy on each pass, so the stored points stay the same
            // whatever it does with its arrays. Copying these 36 floats is part of the measured
            // time.
            float izq[6][3], der[6][3];
            for (int r = 0; r < 6; r++)
                for (int k = 0; k < 3; k++)
                    izq[r][k] = puntos[i].first[size_t(r)][size_t(k)],
                    der[r][k] = puntos[i].second[size_t(r)][size_t(k)];
            e.gestores[i]->AjustaSuelo(izq, der);
            benchmark::DoNotOptimize(e.gestores[i]->plano);
        }
    }
}
BENCHMARK(BM_AjustePlanoSeisRuedas)->Unit(benchmark::kMicrosecond);

} // namespace
