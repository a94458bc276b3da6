// Orders: packing and unpacking a kind-1 and a kind-14 order beside a plain copy of the record,
// a single-player order given through the dispatcher, and the free-place search of a full 10x10
// backpack grid.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/DespachadorOrdenes.h"
#include "utils/BufferMemoria.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Sets up three creatures in a world and a dispatcher for the order benchmarks, which pack,
// unpack, copy and give orders. Tipo builds the sample record and the benchmark argument picks its
// kind. The constructor puts this world in g_Mundo and the destructor restores the one found
// there, so each benchmark leaves the global as it was. The backpack search at the end needs none
// of this and builds its own full grid.
struct EntornoOrdenes {
    Bicho a{"COMANDO"}, b{"MARINO"}, c{"LADRON"};
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    DespachadorOrdenes d;
    EntornoOrdenes() {
        mundo.AddBicho(&a), mundo.AddBicho(&b), mundo.AddBicho(&c);
        mundo.AplicaColas();
        g_Mundo = &mundo;
        d.Init();
    }
    ~EntornoOrdenes() {
        // The creatures are members of this struct, so the world's list is emptied before they are
        // destroyed.
        mundo.bichos.VaciaYAplica();
        g_Mundo = anterior;
    }
    // Gives three floats at offsets 0, 4 and 8 for clase 1; any other value gives three references
    // at those offsets and three words at 12, 16 and 20.
    Orden Tipo(int64_t clase) {
        Orden o;
        if (clase == 1) {
            o.tipo = 20;
            o.SetFloat(0, 1.5f), o.SetFloat(4, 2.5f), o.SetFloat(8, 3.5f);
        } else {
            o.tipo = 53;
            o.SetRef(0, &a), o.SetRef(4, &b), o.SetRef(8, &c);
            o.SetPalabra(12, 3), o.SetPalabra(16, 4), o.SetPalabra(20, 5);
        }
        return o;
    }
};

void BM_EmpaquetaOrden(benchmark::State& state) {
    EntornoOrdenes e;
    const Orden o = e.Tipo(state.range(0));
    for (auto _ : state) {
        // The caller owns the returned buffer, so each pass also pays for freeing it.
        std::unique_ptr<BufferMemoria> p(e.d.EmpaquetaOrden(&e.a, o));
        benchmark::DoNotOptimize(p->GetUsado());
    }
}
BENCHMARK(BM_EmpaquetaOrden)->Arg(1)->Arg(14);

void BM_DesempaquetaOrden(benchmark::State& state) {
    EntornoOrdenes e;
    std::unique_ptr<BufferMemoria> p(e.d.EmpaquetaOrden(&e.a, e.Tipo(state.range(0))));
    BufferMemoria m;
    m.Set(p->GetUsado(), p->GetDatos(), BufferMemoria::PRESTADO);
    for (auto _ : state) {
        // Set again on each pass so that each unpacking starts from the same state; p keeps the
        // bytes alive meanwhile.
        m.Set(p->GetUsado(), p->GetDatos(), BufferMemoria::PRESTADO);
        Bicho* b = nullptr;
        Orden o;
        benchmark::DoNotOptimize(e.d.DesempaquetaOrden(m, b, o));
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_DesempaquetaOrden)->Arg(1)->Arg(14);

// The baseline: the record copied as the queues copy it.
void BM_CopiaOrden(benchmark::State& state) {
    EntornoOrdenes e;
    const Orden o = e.Tipo(14);
    for (auto _ : state) {
        Orden copia = o;
        benchmark::DoNotOptimize(copia);
    }
}
BENCHMARK(BM_CopiaOrden);

// Counts the messages whose second argument is not zero, a minimal receiver for the orders given.
class ComporCuenta : public Compor {
public:
    void Mensaje(int32_t, intptr_t p) override { n += p != 0; }
    int64_t n = 0;
};

void BM_DaOrdenUnJugador(benchmark::State& state) {
    EntornoOrdenes e;
    ComporCuenta c;
    e.a.compor = &c;
    const Orden o = e.Tipo(1);
    for (auto _ : state) benchmark::DoNotOptimize(e.d.DaOrden(&e.a, o));
    // c is destroyed before e, so the creature must let go of it here or it would keep a dangling
    // pointer.
    e.a.compor = nullptr;
    benchmark::DoNotOptimize(c.n);
}
BENCHMARK(BM_DaOrdenUnJugador);

void BM_FindHuecoLlena(benchmark::State& state) {
    Bicho dueno{"DUENO"};
    std::vector<std::unique_ptr<Bicho>> items;
    CuadriculaMochila g;
    g.Init(&dueno, 10, 10, 5);
    for (int32_t i = 0; i < 100; i++) {
        items.push_back(std::make_unique<Bicho>("ITEM"));
        // Fills the grid row by row: item 37 goes to x 7, y 3.
        g.AddItem(items.back().get(), i % 10, i / 10, false);
    }
    Bicho nuevo{"NUEVO"};
    for (auto _ : state) {
        int32_t x = 0, y = 0;
        // nuevo is never added, so each pass searches the same full grid.
        benchmark::DoNotOptimize(g.FindHueco(&nuevo, &x, &y));
    }
}
BENCHMARK(BM_FindHuecoLlena);

} // namespace
