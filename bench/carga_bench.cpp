// Ten carriers' tick, each carrying a towed body at rest (the carrying action's update and the
// towed bodies following their carriers), beside a plain copy of the carriers' positions.
#include "Juego/AccionesUsuario/AULlevarMuerto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Registros/RegistrosClases.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kNumPortadores = 10;

struct Portador {
    Bicho bicho{"COMANDO"};
    Bicho cuerpo{"MUERTO"};
    ComporUsuario compor;
    AULlevarMuerto* accion = nullptr;

    Portador() {
        compor.Init(nullptr);
        accion = static_cast<AULlevarMuerto*>(RegistroAU::Create("AULlevarMuerto"));
        accion->Init(nullptr);
        compor.AddAccion(accion);
        compor.SetBicho(&bicho);
        bicho.remolque = new RemolqueBicho;
        bicho.remolque->Init(&bicho);
        bicho.remolque->Add(&cuerpo);
        RefSegura::Link(&accion->cadaver, &cuerpo, cuerpo.GetAncla());
        accion->estado = AULlevarMuerto::CARGANDO;
    }
    ~Portador() {
        bicho.remolque->Remove(&cuerpo);
        compor.QuitaBicho();
        delete bicho.remolque;
        bicho.remolque = nullptr;
    }
};

struct Grupo {
    std::vector<std::unique_ptr<Portador>> portadores;
    Grupo() {
        RegistroAU::InitIdentidades();
        for (int i = 0; i < kNumPortadores; i++) {
            portadores.push_back(std::make_unique<Portador>());
            portadores.back()->bicho.pos[0] = float(i);
        }
    }
};

void BM_PortadoresConCuerpo(benchmark::State& state) {
    Grupo g;
    for (auto _ : state) {
        for (auto& p : g.portadores) {
            p->accion->Update();
            p->bicho.remolque->UpdatePosiciones();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNumPortadores);
}
BENCHMARK(BM_PortadoresConCuerpo);

// The baseline: each body's position set from its carrier's by a plain copy.
void BM_CopiaPosiciones(benchmark::State& state) {
    Grupo g;
    for (auto _ : state) {
        for (auto& p : g.portadores) std::memcpy(p->cuerpo.pos, p->bicho.pos, sizeof(p->bicho.pos));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNumPortadores);
}
BENCHMARK(BM_CopiaPosiciones);

} // namespace
