// A tick of 10 guard dogs and 10 sharks whose sight lists are full (32 entities each), beside a
// plain walk of the same lists that adds up the squared distances.
#include "Juego/Animales/ComporDoberman.h"
#include "Juego/Animales/ComporTiburon.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Sentidos/Vista.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Times the Update of guard dog and shark behaviours, and a bare walk over the same sight lists.
// Each benchmark call builds its own Animales, so nothing carries over between runs. The entities
// seen are made first, then each animal gets a Vista filled by hand with all of them and a
// behaviour attached to it. The destructor undoes these links before the members go.
constexpr int kAnimales = 10;
constexpr int kVistos = 32;

struct Animales {
    std::vector<std::unique_ptr<Bicho>> vistos, animales;
    std::vector<std::unique_ptr<Vista>> vistas;
    std::vector<std::unique_ptr<Compor>> compors;

    Animales() {
        // The path table is set up before any behaviour exists and released only after the last
        // one is destroyed.
        PathTool::InitTabla(PathTool::kCapacidadMision);
        for (int i = 0; i < kVistos; i++) {
            vistos.push_back(std::make_unique<Bicho>("VISTO"));
            vistos.back()->pos[0] = 10.0f * float(i);
        }
        for (int i = 0; i < 2 * kAnimales; i++) {
            // The first ten indices are dogs and the next ten sharks; the same test below picks
            // the matching behaviour class.
            animales.push_back(std::make_unique<Bicho>(i < kAnimales ? "PERRO" : "TIBURON"));
            Bicho* b = animales.back().get();
            vistas.push_back(std::make_unique<Vista>());
            Vista* v = vistas.back().get();
            v->SetDueno(b);
            v->SetActiva(true);
            b->SetVista(v);
            for (auto& x : vistos) {
                v->percibidos.emplace_back();
                RefSegura::Set(&v->percibidos.back().ref, x.get());
                // Only x is copied because it is the only coordinate the seen entities were given.
                v->percibidos.back().pos[0] = x->pos[0];
            }
            std::unique_ptr<Compor> c;
            if (i < kAnimales)
                c = std::make_unique<ComporDoberman>();
            else
                c = std::make_unique<ComporTiburon>();
            c->Init(nullptr);
            c->SetBicho(b);
            compors.push_back(std::move(c));
        }
    }
    ~Animales() {
        // Behaviours let go of their animals while those still exist, and are then destroyed
        // before the sight links and the path table go.
        for (auto& c : compors) c->QuitaBicho();
        compors.clear();
        // The vistas are destroyed before the animals that point to them, so the pointers are
        // cleared here.
        for (auto& b : animales) b->SetVista(nullptr);
        PathTool::LiberaTabla();
    }
};

void BM_TickAnimales(benchmark::State& st) {
    Animales a;
    for (auto _ : st)
        for (auto& c : a.compors) c->Update();
    st.SetItemsProcessed(int64_t(st.iterations()) * 2 * kAnimales);
}

// The baseline: each animal's list walked once, its squared distances added up.
void BM_RecorridoListas(benchmark::State& st) {
    Animales a;
    for (auto _ : st)
        for (auto& v : a.vistas) {
            float suma = 0;
            const float* o = v->GetDueno()->pos;
            for (const EntradaPercibida& e : v->percibidos) {
                // The position comes from the entity itself, not from the copy in the entry, so
                // each step also follows the reference.
                const Bicho* b = e.GetBicho();
                const float dx = b->pos[0] - o[0], dy = b->pos[1] - o[1], dz = b->pos[2] - o[2];
                suma += dx * dx + dy * dy + dz * dz;
            }
            benchmark::DoNotOptimize(suma);
        }
    st.SetItemsProcessed(int64_t(st.iterations()) * 2 * kAnimales);
}

} // namespace

BENCHMARK(BM_TickAnimales);
BENCHMARK(BM_RecorridoListas);
