// The entity tick over 1,000 entities loaded from the demo's descriptions, beside a plain loop over
// the same fields (the pending move and the one-tick signal bit). The "nuevos" counter is the
// number of operator new calls per tick, which must stay 0.
#include "ConstructorDatos/EscritorBichos.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<uint64_t> g_nuevos{0};

constexpr int kNumBichos = 1000;

struct Banco {
    Mundo mundo;
    ParserMsb parser;
    std::vector<std::unique_ptr<Bicho>> bichos;

    Banco() {
        g_Mundo = &mundo;
        mundo.nombresEscenarios = {"PUERTO1"};
        parser.Init();
        std::string texto = TextoMisionDemo();
        DocumentoMsb* d = parser.ParseTexto(texto.c_str(), nullptr);
        NodoMsb* lista =
            d && d->raiz && d->raiz->FindTag("MUNDO") ? d->raiz->FindTag("MUNDO")->FindTag("BICHOS") : nullptr;
        const int32_t n = lista ? lista->GetNumElementos() : 0;
        // Entities whose parts need the mission's scenarios loaded (doors, windows, vehicles,
        // soldiers' motors) fail here, saying so on the error output, and are left out; the others
        // repeat until there are enough. In a loaded mission every description loads.
        std::vector<bool> falla(size_t(std::max(n, 0)), false);
        int32_t fallos = 0;
        for (int32_t i = 0; n > fallos && int32_t(bichos.size()) < kNumBichos; i = (i + 1) % n) {
            if (falla[size_t(i)]) continue;
            auto b = std::make_unique<Bicho>();
            if (b->Load(lista->GetElemento(i)) == 0) {
                bichos.push_back(std::move(b));
            } else {
                falla[size_t(i)] = true;
                fallos++;
            }
        }
        parser.FreeDocumento(d);
        descripciones = n - fallos;
    }
    int32_t descripciones = 0;
};

Banco& GetBanco() {
    static Banco banco;
    return banco;
}

void BM_ActualizaBichos(benchmark::State& state) {
    Banco& b = GetBanco();
    if (b.bichos.size() != size_t(kNumBichos)) return state.SkipWithError("demo entities did not load");
    uint64_t antes = g_nuevos.load();
    uint32_t vuelta = 0;
    for (auto _ : state) {
        for (auto& e : b.bichos) {
            // A pending move and a signal every few ticks, as behaviours set them.
            if ((vuelta & 7) == 0) e->teleportPendiente = 1, e->flagsEstado |= 0x2;
            e->Actualiza();
        }
        vuelta++;
    }
    // How many of the demo's descriptions the entities are copies of.
    state.counters["descripciones"] = double(b.descripciones);
    state.counters["nuevos"] = double(g_nuevos.load() - antes) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * kNumBichos);
}
BENCHMARK(BM_ActualizaBichos);

// The same fields in a plain array, updated as the tick updates them.
struct Campos {
    float pos[3], posPendiente[3];
    uint32_t angulo, anguloPendiente, flags;
    uint8_t pendiente;
};

void BM_BuclePlano(benchmark::State& state) {
    std::vector<Campos> campos(kNumBichos, Campos{});
    uint32_t vuelta = 0;
    for (auto _ : state) {
        for (Campos& c : campos) {
            if ((vuelta & 7) == 0) c.pendiente = 1, c.flags |= 0x2;
            if (c.pendiente) {
                c.pos[0] = c.posPendiente[0], c.pos[1] = c.posPendiente[1], c.pos[2] = c.posPendiente[2];
                c.angulo = c.anguloPendiente;
                c.flags |= 0x4000;
                c.pendiente = 0;
            }
            c.flags = (c.flags & ~0x6u) | ((c.flags & 0x2u) << 1);
        }
        benchmark::DoNotOptimize(campos.data());
        vuelta++;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNumBichos);
}
BENCHMARK(BM_BuclePlano);

} // namespace

// Counts every allocation of the program; GCC cannot see that delete pairs with this new.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(size_t n) {
    g_nuevos.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
