// A tick of 200 soldiers' visions and hearings among 6 player characters and 50 noises on the
// generated grid sector, beside a plain loop of the same squared distances.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Oido.h"
#include "Juego/Sentidos/VistaTriangular.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "utils/Aleatorio.h"

#include "SectorRejilla.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// A world of 6 player characters, 200 soldiers and 50 noises. The vectors own the characters and
// senses, while the world and each Bicho hold plain pointers to them, which is why the destructor
// unhooks everything before the members go. Entry i of soldados, vistas and oidos belongs to the
// same soldier.
struct Banco {
    std::unique_ptr<TablaSectores> tabla;
    Mundo mundo;
    GestorRuidos ruidos;
    std::vector<std::unique_ptr<Bicho>> soldados, protas;
    std::vector<std::unique_ptr<VistaTriangular>> vistas;
    std::vector<std::unique_ptr<Oido>> oidos;

    Banco() {
        tabla = CargaSectorRejilla();
        if (!tabla) return;
        mundo.tablaSectores = tabla.get();
        mundo.gestorRuidos = &ruidos;
        ruidos.Init();
        Sector* s = tabla->GetSector(0);
        Aleatorio r;
        r.SetSemillaNombre("SENTIDOS");
        // The half step keeps a draw of 0 off the sector's edge: with max 1500 it gives about
        // 0.023, and a draw of 16384 gives about 750.02.
        auto coordenada = [&](float max) { return (float(r.Next()) + 0.5f) / 32768.0f * max; };
        auto coloca = [&](Bicho& b) {
            // Draws again until the point falls on a floor polygon, at most 20 times; after 20
            // misses the character keeps a null polygon and is still added.
            for (int intento = 0; intento < 20 && !b.poligono; intento++) {
                b.pos[0] = coordenada(1500), b.pos[1] = coordenada(1200), b.pos[2] = 0;
                b.poligono = s->FindPoligono(b.pos[0], b.pos[1]);
            }
            // Moves the draw to the top bits of the 32-bit angle, so 16384 becomes half the range.
            // The cast comes first because the shift could overflow a signed int.
            b.angulo = uint32_t(r.Next()) << 17;
        };
        for (int i = 0; i < 6; i++) {
            protas.push_back(std::make_unique<Bicho>("PROTA"));
            coloca(*protas.back());
            mundo.AddBicho(protas.back().get());
        }
        for (int i = 0; i < 200; i++) {
            char token[16];
            std::snprintf(token, sizeof token, "SOLDADO%d", i);
            auto b = std::make_unique<Bicho>(token);
            coloca(*b);
            b->bandoOriginal = b->bando = BANDO_ALEMAN;
            auto v = std::make_unique<VistaTriangular>();
            v->Load(nullptr, b.get());
            b->vista = v.get();
            auto o = std::make_unique<Oido>();
            o->SetBicho(b.get());
            o->SetActivo(true);
            b->oido = o.get();
            mundo.AddBicho(b.get());
            // Moving the unique_ptr leaves the Bicho where it is, so the pointers already given to
            // the world, the sight and the hearing stay valid.
            soldados.push_back(std::move(b));
            vistas.push_back(std::move(v));
            oidos.push_back(std::move(o));
        }
        mundo.AplicaColas();
        for (int i = 0; i < 50; i++) {
            const float p[3] = {coordenada(1500), coordenada(1200), 0};
            // The noises are shared out among the player characters in turn: 0 and 1 make nine
            // each, the other four make eight.
            ruidos.AddRuidoRadio(4, 300, p, s->FindPoligono(p[0], p[1]), protas[size_t(i) % 6].get());
        }
        // Run once here and not in either timed loop, so both benchmarks work on the noises this
        // call leaves active.
        ruidos.Update();
    }
    ~Banco() {
        // vistas and oidos are declared after soldados and so are destroyed before them; clearing
        // the pointers keeps a dying Bicho from holding freed senses.
        for (auto& b : soldados) b->vista = nullptr, b->oido = nullptr;
        // The world lets go of its characters while they still exist.
        mundo.bichos.VaciaYAplica();
        ruidos.QuitaTodos();
        mundo.gestorRuidos = nullptr;
        mundo.tablaSectores = nullptr;
    }
};

// Built on first use and shared by both benchmarks, so they measure the same positions and noises.
Banco& GetBanco() {
    static Banco banco;
    return banco;
}

void BM_TickSentidos(benchmark::State& state) {
    Banco& b = GetBanco();
    if (!b.tabla) return state.SkipWithError("no sector");
    // The previous world is put back after the loop, so this one stays global only while the
    // senses tick.
    Mundo* anterior = g_Mundo;
    g_Mundo = &b.mundo;
    for (auto _ : state) {
        for (size_t i = 0; i < b.soldados.size(); i++) {
            b.vistas[i]->Update();
            b.oidos[i]->Update();
        }
    }
    g_Mundo = anterior;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(b.soldados.size()));
}
BENCHMARK(BM_TickSentidos);

// Baseline: every soldier's squared distance to every player character and noise.
void BM_DistanciasPlanas(benchmark::State& state) {
    Banco& b = GetBanco();
    if (!b.tabla) return state.SkipWithError("no sector");
    for (auto _ : state) {
        float suma = 0;
        for (auto& s : b.soldados) {
            for (auto& p : b.protas) {
                const float dx = p->pos[0] - s->pos[0], dy = p->pos[1] - s->pos[1];
                suma += dx * dx + dy * dy;
            }
            // With all 50 noises active this makes 200 x (6 + 50) = 11,200 distances per
            // iteration.
            for (Ruido* r : b.ruidos.GetActivos()) {
                const float dx = r->x - s->pos[0], dy = r->y - s->pos[1];
                suma += dx * dx + dy * dy;
            }
        }
        benchmark::DoNotOptimize(suma);
    }
    // Items are soldiers, as in BM_TickSentidos, so the two rates compare per soldier.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(b.soldados.size()));
}
BENCHMARK(BM_DistanciasPlanas);

} // namespace
