// A world tick with 20 patrols of 7 members walking their rounds in column on the demo's quay,
// beside a plain loop over the same members that only works out each one's place in the column;
// the shared perception taking what 7 soldiers see and the alert's target sorting and handing out,
// beside a plain loop copying the same records; the patrols and their soldiers saved and loaded,
// beside a plain copy of the same bytes.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/Sentidos/Vista.h"
#include "comun/JuegoInstalado.h"
#include "Juego/Patrullas/ComporPatrullero.h"
#include "BloquesBench.h"
#include "PatrullasBench.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kPatrullas = 20;

// 20 patrols of 7.
struct Ronda : Patrullas {
    Ronda() : Patrullas(kPatrullas * 7) {}
};

// The patrols' own tick (route steps, column notices) and the world's tick that moves them.
void BM_PatrullasEnColumna(benchmark::State& estado) {
    Ronda r;
    if (!r.listo) return estado.SkipWithError("the patrols could not be made");
    for (auto _ : estado) {
        GetEstadoPartida().cuadro++;
        for (EntePatrulla* p : r.patrullas) p->Update();
        r.mundo.Actualiza();
    }
    int enRuta = 0;
    for (EntePatrulla* p : r.patrullas) enRuta += p->GetEstado() >= 42 ? 1 : 0;
    estado.counters["en_ruta"] = enRuta;
    estado.SetItemsProcessed(estado.iterations() * kPatrullas * 7);
}
BENCHMARK(BM_PatrullasEnColumna)->Unit(benchmark::kMicrosecond);

// Baseline: a plain loop over the same members, each one's place behind the sergeant.
void BM_BucleMiembros(benchmark::State& estado) {
    Ronda r;
    if (!r.listo) return estado.SkipWithError("the patrols could not be made");
    float suma = 0;
    for (auto _ : estado) {
        for (EntePatrulla* p : r.patrullas) {
            const Bicho* s = p->GetLider();
            for (uint32_t i = 1; i < p->GetNumMiembros(); i++) {
                float pos[3];
                EntePatrulla::GetPosDetrasBicho(s, pos, float(i % 2) * 32 - 16, float(1 + (i - 1) / 2) * 45);
                suma += pos[0] - p->GetMiembro(i)->pos[0];
            }
        }
        benchmark::DoNotOptimize(suma);
    }
    estado.SetItemsProcessed(estado.iterations() * kPatrullas * 7);
}
BENCHMARK(BM_BucleMiembros)->Unit(benchmark::kMicrosecond);

// What every soldier of every patrol sees: n entities in front of the sergeant, one of them a
// comrade who would talk.
struct Vistos {
    std::vector<std::unique_ptr<Bicho>> bichos;
    std::vector<EntradaPercibida> lista;
    Vistos(const Ronda& r, int n) {
        const Bicho* s = r.patrullas.empty() ? nullptr : r.patrullas[0]->GetLider();
        for (int i = 0; i < n && s; i++) {
            bichos.push_back(std::make_unique<Bicho>());
            Bicho& b = *bichos.back();
            b.escenario = s->escenario;
            b.pos[0] = s->pos[0] + 30.0f + float(i), b.pos[1] = s->pos[1], b.pos[2] = s->pos[2];
            b.poligono = s->poligono;
            b.bandoOriginal = b.bando = BANDO_ALEMAN;
            b.flagsVisibilidad = i == 0 ? 0x20000u : 0u;
            EntradaPercibida e;
            RefSegura::Set(&e.ref, &b);
            e.pos[0] = b.pos[0], e.pos[1] = b.pos[1], e.pos[2] = b.pos[2];
            e.poligono = b.poligono;
            lista.push_back(e);
        }
    }
};

// Seven reports, the queue's sort and the intake, for each of the 20 patrols.
void BM_PercepcionPatrullas(benchmark::State& estado) {
    Ronda r;
    if (!r.listo) return estado.SkipWithError("the patrols could not be made");
    Vistos v(r, int(estado.range(0)));
    for (auto _ : estado) {
        for (EntePatrulla* p : r.patrullas) {
            p->SetEstado(EPAT_PATRULLANDO);
            for (int s = 0; s < 7; s++) p->InformaVistos(&v.lista, nullptr, nullptr);
            p->percepcion.PreTick();
            benchmark::DoNotOptimize(p->ProcesaEstimulos());
            p->percepcion.Vacia();
        }
    }
    estado.SetItemsProcessed(estado.iterations() * kPatrullas * 7 * (estado.range(0) + 1));
}
BENCHMARK(BM_PercepcionPatrullas)->Arg(0)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

// The alert's sort of 10 known targets by the leader's sector and distance, and their handing out.
void BM_OrdenaYReparte(benchmark::State& estado) {
    Ronda r;
    if (!r.listo) return estado.SkipWithError("the patrols could not be made");
    Vistos v(r, 10);
    EntePatrulla* p = r.patrullas[0];
    for (auto _ : estado) {
        auto& k = p->percepcion.GetObjetivosConocidos();
        k.clear();
        for (size_t i = v.bichos.size(); i-- > 0;) {
            ObjetivoConocido o;
            o.objetivo.SetBicho(v.bichos[i].get());
            k.push_back(o);
        }
        p->OrdenaObjetivos();
        p->ReparteObjetivos();
        benchmark::DoNotOptimize(k.data());
    }
    estado.SetItemsProcessed(estado.iterations() * 10);
}
BENCHMARK(BM_OrdenaYReparte)->Unit(benchmark::kMicrosecond);

// Baseline: the same number of stimulus records copied in a plain loop.
void BM_CopiaEstimulos(benchmark::State& estado) {
    const size_t n = size_t(kPatrullas) * 7 * size_t(estado.range(0) + 1);
    std::vector<EstimuloPatrulla> origen(n), destino(n);
    for (auto _ : estado) {
        for (size_t i = 0; i < n; i++) destino[i] = origen[i];
        benchmark::DoNotOptimize(destino.data());
    }
    estado.SetItemsProcessed(estado.iterations() * int64_t(n));
}
BENCHMARK(BM_CopiaEstimulos)->Arg(0)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

// Each patrol's soldiers, then the patrol: in that order a load leaves every soldier told his patrol.
struct Parte {
    std::function<int(int, StreamGrabacion*)> serializa;
    int Serializa(int grabar, StreamGrabacion* s) const { return serializa(grabar, s); }
};
struct Guardables {
    std::vector<std::unique_ptr<Parte>> partes;
    explicit Guardables(const Ronda& r) {
        for (EntePatrulla* p : r.patrullas) {
            for (uint32_t i = 0; i < p->GetNumMiembros(); i++)
                if (ComporPatrullero* c = p->GetComporMiembro(i))
                    partes.push_back(std::make_unique<Parte>(
                        Parte{[c](int grabar, StreamGrabacion* s) { return c->Serializa(grabar, s); }}));
            partes.push_back(std::make_unique<Parte>(
                Parte{[p](int grabar, StreamGrabacion* s) { return p->Serializa(grabar, s); }}));
        }
    }
};

// The 20 patrols and their soldiers saved, or loaded back into them.
void BM_BloquesPatrullas(benchmark::State& estado, bool cargar) {
    Ronda r;
    if (!r.listo) return estado.SkipWithError("the patrols could not be made");
    PasaBloques(estado, Guardables(r).partes, cargar);
}
BENCHMARK_CAPTURE(BM_BloquesPatrullas, graba, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BloquesPatrullas, carga, true)->Unit(benchmark::kMicrosecond);

} // namespace
