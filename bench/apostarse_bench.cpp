// The ambush's target choice among 50 characters its vision reports (every filter and the
// announced attacker included), beside a plain nearest-point loop over the same positions.
#include "Juego/AccionesUsuario/AUApostarse.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Sentidos/Vista.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Times one target choice over a hand-filled list of perceived characters, and a bare
// nearest-point search over the same positions. Acecho wires an ambusher, its vision and the
// action together by raw pointers, and fills the vision's list directly, so no sensing is run.
// Each benchmark builds its own Acecho before its timed loop.
constexpr int kVistos = 50;

struct Acecho {
    Bicho bicho{"ACECHADOR"};
    Vista vista;
    std::vector<std::unique_ptr<Bicho>> vistos;
    AUApostarse accion;

    Acecho() {
        bicho.vista = &vista;
        accion.bicho = &bicho;
        for (int i = 0; i < kVistos; i++) {
            vistos.push_back(std::make_unique<Bicho>(("SOLDADO" + std::to_string(i)).c_str()));
            // The pointer stays valid while vistos grows, because the vector moves the unique_ptrs
            // and not the characters.
            Bicho* b = vistos.back().get();
            b->pos[0] = float((i * 37) % 500), b->pos[1] = float((i * 53) % 500);
            // One in five is down and never chosen.
            if (i % 5 == 0) b->flagsVisibilidad = 0x8000000;
            EntradaPercibida e;
            RefSegura::Link(&e.ref, b, b->GetAncla());
            for (int k = 0; k < 3; k++) e.pos[k] = b->pos[k];
            vista.percibidos.push_back(e);
        }
    }
    ~Acecho() {
        // The list is emptied first because vistos is destroyed before vista, and the entries hold
        // references to those characters. The raw pointers between the members are cut next.
        vista.percibidos.clear();
        accion.bicho = nullptr;
        bicho.vista = nullptr;
    }
};

void BM_EligeBlanco(benchmark::State& st) {
    Acecho a;
    for (auto _ : st) {
        a.accion.EligeBlanco();
        benchmark::DoNotOptimize(a.accion.GetBlanco());
    }
}
BENCHMARK(BM_EligeBlanco);

void BM_PuntoMasCercano(benchmark::State& st) {
    Acecho a;
    std::vector<float> puntos;
    // Packs the positions as x, y, z triples, so character i starts at index 3 * i. The flagged
    // ones are included, as this loop filters nothing.
    for (const auto& b : a.vistos) puntos.insert(puntos.end(), {b->pos[0], b->pos[1], b->pos[2]});
    for (auto _ : st) {
        int mejor = -1;
        float d2Mejor = 0;
        for (int i = 0; i < kVistos; i++) {
            const float dx = puntos[size_t(3 * i)], dy = puntos[size_t(3 * i + 1)], dz = puntos[size_t(3 * i + 2)];
            const float d2 = dx * dx + dy * dy + dz * dz;
            // The first point is taken whatever its distance from the origin; after that the
            // strict comparison keeps the earlier index on a tie.
            if (mejor < 0 || d2 < d2Mejor) mejor = i, d2Mejor = d2;
        }
        benchmark::DoNotOptimize(mejor);
    }
}
BENCHMARK(BM_PuntoMasCercano);

} // namespace
