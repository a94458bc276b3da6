// The firing action's tick for ten units waiting with the weapon drawn (their interface words read
// each tick as the unit does), beside a plain state switch over ten counters.
#include "Juego/AccionesUsuario/AUDispararArma.h"
#include "Juego/Armas/ArmaEnMano.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Registros/RegistrosClases.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Times units that hold a drawn pistol and wait in the firing action, against a bare state switch.
// Tirador wires a unit, its pistol, its ComporUsuario and the action together, then puts weapon
// and action straight into the waiting state. Each timed pass updates the action and then writes
// its state into the unit's interface words.
constexpr int kNumUnidades = 10;

struct Tirador {
    Bicho bicho{"COMANDO"};
    Bicho pistola{"PISTOLA"};
    DatosEspecificos datos;
    ComporUsuario compor;
    AUDispararArma accion;

    Tirador() {
        compor.Init(nullptr);
        bicho.tipoMotor = AUDispararArma::kFisicoAndando;
        bicho.contenido = new ContenidoBicho;
        bicho.contenido->Init(&bicho);
        datos.palabras[1] = 8;
        pistola.tipo = TPB_PISTOLA;
        pistola.datosTipo = &datos;
        auto* e = new EntradaContenido;
        e->bicho = &pistola;
        bicho.contenido->GetLista().Add(e);
        compor.SetBicho(&bicho);
        accion.Init(nullptr);
        accion.SetBicho(&bicho, &compor);
        // The weapon is set as drawn and finished directly, so no drawing phase enters the timing;
        // without a weapon in hand object this part is skipped.
        if (ArmaEnMano* a = compor.GetArmaEnMano()) {
            a->SelectArma(ArmaEnMano::PISTOLA);
            a->desenfundada = 1;
            a->estado = ArmaEnMano::TERMINADO;
        }
        // Set last, so it replaces whatever state Init and SetBicho left.
        accion.estado = AUDispararArma::PREPARADA;
    }
    ~Tirador() {
        // Detaches in reverse order of binding, the action before the ComporUsuario, and deletes
        // the contents once both have let go of the unit.
        accion.ClearBicho();
        compor.QuitaBicho();
        delete bicho.contenido;
        bicho.contenido = nullptr;
        pistola.datosTipo = nullptr;
    }
};

void BM_AUDispararArmaEsperando(benchmark::State& state) {
    // The identities are set up before any Tirador creates and binds its action.
    RegistroAU::InitIdentidades();
    // Held by pointer because a Tirador's parts store each other's addresses, so it must not move
    // when the vector grows.
    std::vector<std::unique_ptr<Tirador>> tiradores;
    for (int i = 0; i < kNumUnidades; i++) tiradores.push_back(std::make_unique<Tirador>());
    for (auto _ : state) {
        for (auto& t : tiradores) {
            t->accion.Update();
            t->accion.AplicaRepresentacion(t->compor.estadoInterfaz);
        }
        benchmark::DoNotOptimize(tiradores.front()->accion.estado);
    }
    state.SetItemsProcessed(state.iterations() * kNumUnidades);
}
BENCHMARK(BM_AUDispararArmaEsperando);

void BM_SwitchEstadosPlano(benchmark::State& state) {
    std::array<int32_t, kNumUnidades> estados{};
    // State 2 leaves itself unchanged, so each pass takes the same branch and sets bit 0x20000 in
    // all ten words.
    estados.fill(2);
    std::array<uint32_t, kNumUnidades> palabras{};
    for (auto _ : state) {
        for (int i = 0; i < kNumUnidades; i++) {
            switch (estados[size_t(i)]) {
                case 1: estados[size_t(i)] = 2; break;
                case 2: palabras[size_t(i)] |= 0x20000; break;
                case 10: estados[size_t(i)] = 11; break;
                default: break;
            }
        }
        benchmark::DoNotOptimize(palabras);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNumUnidades);
}
BENCHMARK(BM_SwitchEstadosPlano);

} // namespace
