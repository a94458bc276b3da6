// Disparador::Update of 200 armed soldiers with three held items each (two weapons and a magazine),
// the list rescanned every tick, beside a plain loop over the same contents that only counts the
// weapon items.
#include "comun/MundoPrueba.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Mundo/Mundo.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times the choice of weapon for a barracks of armed soldiers against a bare walk over what they
// hold. Cuartel gives each soldier a contents list with three items and a Disparador bound to that
// soldier. The first benchmark updates each Disparador and asks it for the best weapon, while the
// second walks the same lists directly. Both count soldiers as the items processed, so their rates
// compare directly.
constexpr int kNumSoldados = 200;

struct Cuartel {
    Mundo mundo;
    // Deques keep references valid while elements are added at the end. The constructor relies on
    // this: it holds the soldier s while adding that soldier's items to the same container.
    std::deque<Bicho> bichos;
    std::deque<ContenidoBicho> contenidos;
    std::deque<DatosEspecificos> datos;
    std::vector<std::unique_ptr<Disparador>> disparadores;
    std::vector<Bicho*> soldados;

    Cuartel() {
        g_Mundo = &mundo;
        const uint32_t tipos[3] = {TPB_PISTOLA, TPB_RIFLE, TPB_CARGADOR};
        for (int i = 0; i < kNumSoldados; i++) {
            Bicho& s = bichos.emplace_back(("SOLDADO" + std::to_string(i)).c_str());
            s.bando = s.bandoOriginal = BANDO_ALEMAN;
            ContenidoBicho& c = contenidos.emplace_back();
            c.Init(&s);
            s.contenido = &c;
            for (uint32_t t : tipos) {
                Bicho& o = bichos.emplace_back("OBJ");
                o.tipo = t;
                o.datosTipo = &datos.emplace_back();
                o.datosTipo->palabras[0] = 5;
                c.Add(&o);
            }
            soldados.push_back(&s);
            auto d = std::make_unique<Disparador>();
            d->activo = 1;
            d->SetBicho(&s, "", 0);
            disparadores.push_back(std::move(d));
        }
    }
    ~Cuartel() {
        // The Disparadores go first, while the soldiers they were bound to still exist. The raw
        // pointers are then cleared because contenidos and datos are destroyed before bichos.
        disparadores.clear();
        for (Bicho& b : bichos) b.contenido = nullptr, b.datosTipo = nullptr;
        for (ContenidoBicho& c : contenidos) c.Destroy();
        g_Mundo = nullptr;
    }
};

void BM_DisparadorUpdate(benchmark::State& state) {
    Cuartel c;
    for (auto _ : state) {
        for (auto& d : c.disparadores) {
            d->Update();
            d->SelectMejorArma();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNumSoldados);
}
BENCHMARK(BM_DisparadorUpdate);

void BM_ContenidosPlano(benchmark::State& state) {
    Cuartel c;
    for (auto _ : state) {
        // Two of each soldier's three items are not magazines, so a full pass counts 400.
        int32_t armas = 0;
        for (Bicho* s : c.soldados)
            for (IteradorLista<EntradaContenido*> it(s->contenido->GetLista()); !it.IsFin(); it.Next())
                armas += it.Get()->bicho->tipo != TPB_CARGADOR;
        benchmark::DoNotOptimize(armas);
    }
    state.SetItemsProcessed(state.iterations() * kNumSoldados);
}
BENCHMARK(BM_ContenidosPlano);

} // namespace
