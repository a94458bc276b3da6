// The tick of 50, 200 and 450 idle pedestrians (motors read from an empty MOTOR entry, each owner
// with an animator), beside as many bare pushes of their animation requests.
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorSndFis.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct Peatones {
    Mundo mundo;
    GestorSndFis sonidos;
    std::vector<std::unique_ptr<Bicho>> bichos;
    std::vector<std::unique_ptr<Animador>> animadores;
    std::vector<std::unique_ptr<MotorPeaton>> motores;

    explicit Peatones(int n) {
        g_Mundo = &mundo;
        mundo.gestorSndFis = &sonidos;
        for (int i = 0; i < n; i++) {
            bichos.push_back(std::make_unique<Bicho>("P"));
            animadores.push_back(std::make_unique<Animador>());
            bichos.back()->animador = animadores.back().get();
            motores.push_back(std::make_unique<MotorPeaton>());
            motores.back()->Init(nullptr, bichos.back().get());
            motores.back()->actividad = 0;
            motores.back()->postura = 3;
        }
    }
    ~Peatones() {
        motores.clear();
        for (auto& b : bichos) b->animador = nullptr;
        mundo.gestorSndFis = nullptr;
        g_Mundo = nullptr;
    }
};

void BM_TickPeatonesQuietos(benchmark::State& st) {
    Peatones p(int(st.range(0)));
    for (auto _ : st)
        for (auto& m : p.motores) m->Tick();
    st.SetItemsProcessed(int64_t(st.iterations()) * st.range(0));
}

// The baseline: only the requests of a resting pedestrian, pushed and cleared.
void BM_AplicaPeticionesSolas(benchmark::State& st) {
    Peatones p(int(st.range(0)));
    for (auto _ : st)
        for (auto& m : p.motores) {
            m->peticionAnim.SetQuieto(5);
            m->peticionAnim.Aplica();
            m->peticionAnim.Limpia();
        }
    st.SetItemsProcessed(int64_t(st.iterations()) * st.range(0));
}

} // namespace

BENCHMARK(BM_TickPeatonesQuietos)->Arg(50)->Arg(200)->Arg(450);
BENCHMARK(BM_AplicaPeticionesSolas)->Arg(50)->Arg(200)->Arg(450);
