// One sliding tick of 100 thrown smoke pots on a flat floor, each stretching its newest smoke
// volume (a pot whose slide has ended is thrown again), beside 100 passes of a plain loop that
// moves a point, shrinks its direction and stretches a rectangle; the two figures of one run give
// the ratio. The world has no scene, so the puffs are refused and deleted as they are asked for.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporBoteHumo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kBotes = 100;

// One flat square of 4000 units.
struct MundoBotes {
    Mundo mundo;
    bool ok = false;
    MundoBotes() {
        mundo.tablaSectores = CargaFuenteSector("V 0 0\nV 4000 0\nV 4000 4000\nV 0 4000\n"
                                                "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n")
                                  .release();
        g_Mundo = &mundo;
        ok = mundo.tablaSectores != nullptr;
    }
    ~MundoBotes() {
        mundo.volumenesEspeciales.Vacia();
        delete mundo.tablaSectores;
        mundo.tablaSectores = nullptr;
        g_Mundo = nullptr;
    }
};

void Lanza(ComporBoteHumo& c, PoligonoSuelo* suelo, int i) {
    Mundo::ColocacionBicho col;
    col.pos[0] = 100.0f;
    col.pos[1] = 20.0f + float(i) * 38.0f;
    col.poligono = suelo;
    // The last throw's smoke goes, so the lists keep their size.
    for (auto& v : c.volumenes) g_Mundo->QuitaVolumenEspecial(&v->volumen);
    c.volumenes.clear();
    c.estado = ComporBoteHumo::kQuieto;
    c.Mensaje(Mundo::kEventoColocado, reinterpret_cast<intptr_t>(&col));
    c.Update(); // launched
    c.Update(); // sliding, its first volume made
}

void BM_BoteHumoDeslizando(benchmark::State& estado) {
    MundoBotes m;
    if (!m.ok) {
        estado.SkipWithError("no sector");
        return;
    }
    PoligonoSuelo* suelo = m.mundo.GetSector(0)->GetPoligono(0);
    std::vector<std::unique_ptr<Bicho>> duenos;
    std::vector<std::unique_ptr<ComporBoteHumo>> botes;
    for (int i = 0; i < kBotes; i++) {
        auto b = std::make_unique<Bicho>("BOTE");
        b->escenario = 0;
        auto c = std::make_unique<ComporBoteHumo>();
        c->InitCreado();
        c->largoPaso = 4.0f;
        c->duracion = 400;
        c->SetBicho(b.get());
        Lanza(*c, suelo, i);
        duenos.push_back(std::move(b));
        botes.push_back(std::move(c));
    }
    for (auto _ : estado)
        for (int i = 0; i < kBotes; i++) {
            ComporBoteHumo& c = *botes[size_t(i)];
            c.Update();
            if (c.estado != ComporBoteHumo::kDeslizando) {
                estado.PauseTiming();
                Lanza(c, suelo, i);
                estado.ResumeTiming();
            }
        }
    estado.SetItemsProcessed(estado.iterations() * kBotes);
    for (auto& c : botes) c->Libera();
}
BENCHMARK(BM_BoteHumoDeslizando);

void BM_BoteHumoPlano(benchmark::State& estado) {
    struct Bote {
        float pos[3], dir[3], largo;
    };
    std::vector<Bote> botes(kBotes, Bote{{100, 0, 0}, {1, 0, 0}, 20});
    for (auto _ : estado) {
        for (Bote& b : botes) {
            for (int k = 0; k < 3; k++) b.pos[k] += 4.0f * b.dir[k];
            const float l = std::sqrt(b.dir[0] * b.dir[0] + b.dir[1] * b.dir[1] + b.dir[2] * b.dir[2]);
            const float f = l > 0.15f ? 0.975f : 0.0f;
            for (float& d : b.dir) d *= f;
            b.largo += 4.0f * l;
            if (f == 0.0f) b = Bote{{100, 0, 0}, {1, 0, 0}, 20};
        }
        benchmark::DoNotOptimize(botes.data());
    }
    estado.SetItemsProcessed(estado.iterations() * kBotes);
}
BENCHMARK(BM_BoteHumoPlano);

} // namespace
