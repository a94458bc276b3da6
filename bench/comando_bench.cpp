// The player unit's interface record refresh for ten units of forty actions, each character holding
// thirty items, beside a plain loop that clears 79 words and scans the same thirty items.
#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Registros/RegistrosClases.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Each benchmark builds its own squad, with the action registry initialised before any unit
// creates its actions by name. A unit ties together a character, its behaviour and a list of
// items, and the timed loops only visit units already built. The baseline walks the same item
// lists as the real refresh, so both pay for the same pointer chasing.
constexpr int kNumUnidades = 10;
constexpr int kNumAcciones = 40;
constexpr int kNumObjetos = 30;

struct Unidad {
    Bicho bicho{"COMANDO"};
    ComporUsuario compor;
    std::array<std::unique_ptr<Bicho>, kNumObjetos> objetos;

    Unidad() {
        compor.Init(nullptr);
        // The index wraps around the registered classes, so classes repeat when there are fewer
        // than forty. The registry must hold at least one, or the remainder divides by zero.
        for (int i = 0; i < kNumAcciones; i++)
            compor.AddAccion(RegistroAU::Create(RegistroAU::GetNombre(uint32_t(i) % RegistroAU::GetNumClases())));
        bicho.contenido = new ContenidoBicho;
        bicho.contenido->Init(&bicho);
        for (int i = 0; i < kNumObjetos; i++) {
            objetos[i] = std::make_unique<Bicho>("OBJ");
            auto* e = new EntradaContenido;
            // The entry holds a plain pointer; the item itself belongs to objetos.
            e->bicho = objetos[i].get();
            bicho.contenido->GetLista().Add(e);
        }
        compor.SetBicho(&bicho);
    }
    // The behaviour lets go of the character before its contents are deleted. The pointer is then
    // cleared so that the character, destroyed after this body, does not keep a dangling one.
    ~Unidad() {
        compor.QuitaBicho();
        delete bicho.contenido;
        bicho.contenido = nullptr;
    }
};

struct Escuadra {
    std::vector<std::unique_ptr<Unidad>> unidades;
    Escuadra() {
        RegistroAU::InitIdentidades();
        for (int i = 0; i < kNumUnidades; i++) unidades.push_back(std::make_unique<Unidad>());
    }
};

void BM_ActualizaEstadoInterfaz(benchmark::State& state) {
    Escuadra e;
    for (auto _ : state) {
        for (auto& u : e.unidades) u->compor.ActualizaEstadoInterfaz();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNumUnidades);
}
BENCHMARK(BM_ActualizaEstadoInterfaz);

// The baseline: the same number of records cleared and the same items scanned for the marked bit.
void BM_LimpiezaYRecorrido(benchmark::State& state) {
    Escuadra e;
    std::array<std::array<uint32_t, 79>, kNumUnidades> registros{};
    for (auto _ : state) {
        for (int i = 0; i < kNumUnidades; i++) {
            std::memset(registros[i].data(), 0, sizeof(registros[i]));
            const auto& lista = e.unidades[i]->bicho.contenido->GetLista();
            // The walk does not stop at a marked item, so all thirty are visited whatever their
            // flags. Setting the bit again changes nothing.
            for (NodoLista* n = lista.GetPrimerNodo(); n; n = lista.GetSiguiente(n))
                if (ListaEnlazada<EntradaContenido*>::GetElemento(n)->bicho->flagsExtra & 0x8)
                    registros[i][11] |= 0x200;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNumUnidades);
}
BENCHMARK(BM_LimpiezaYRecorrido);

} // namespace
