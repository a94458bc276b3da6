// The floor-occlusion test of 200 cylinder volumes standing on the demo harbour's sector, half of
// them sunk below the floor (every sample picked), beside 200 plain floor picks at their screen
// points.
#include "ConstructorDatos/EscritorSectores.h"
#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Geometria/CargadorSectores.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/VolumenesDatos.h"
#include "utils/Aleatorio.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Compares hiding tests on cylinders with bare floor picks over one shared set of points. Banco
// compiles and loads the demo sector, then draws random points until 200 have landed on a polygon,
// storing a cylinder and its projected position under the same index. Both benchmarks reach it
// through GetBanco and skip when the set is incomplete.
struct Banco {
    std::unique_ptr<TablaSectores> tabla;
    std::unique_ptr<Mundo> mundo;
    std::vector<std::unique_ptr<Cilindro>> cilindros;
    std::vector<Vec2> puntos;
    GEProyeccion vista;

    Banco() {
        std::vector<uint8_t> datos;
        std::string error;
        if (!CompilaSector(FuentesSectoresDemo()[0].second, datos, error)) return;
        CargadorSectores c;
        if (c.Init(1) != 0 || c.LoadSECDatos("PUERTO1.SEC", datos.data(), datos.size(), 0) != 0) return;
        c.Finaliza(c.GetTabla());
        tabla = c.SacaTabla();
        if (!tabla) return;
        mundo = std::make_unique<Mundo>();
        mundo->tablaSectores = tabla.get();
        vista.Init(0x10000000u, 0x20000000u, Vec3{320, 240, 0});
        Sector* s = tabla->GetSector(0);
        Aleatorio r;
        // A named seed repeats the same points on every run.
        r.SetSemillaNombre("VOLUMENES");
        // The half step centres a draw in its slot: 16384 gives 16384.5 / 32768, just past the
        // middle of the range.
        auto entre = [&](float a, float b) { return a + (float(r.Next()) + 0.5f) / 32768.0f * (b - a); };
        // Points outside every polygon are thrown away, and the attempt limit ends the loop even
        // if the sector yields too few.
        for (int intentos = 0; intentos < 100000 && cilindros.size() < 200; intentos++) {
            const float x = entre(s->minX, s->maxX), y = entre(s->minY, s->maxY);
            PoligonoSuelo* p = s->FindPoligono(x, y);
            if (!p) continue;
            auto v = std::make_unique<Cilindro>();
            v->Init(10, 50);
            // The count before insertion picks the height, so rejected points don't disturb the
            // alternation: the first cylinder stands on the floor, the second 100 below it.
            const float pos[3] = {x, y, p->GetAlturaEn(x, y) - (cilindros.size() % 2 ? 100.0f : 0.0f)};
            v->SetPosicion(pos, 50);
            Vec2 q;
            vista.Proyecta(q, Vec3{pos[0], pos[1], pos[2]});
            puntos.push_back(q);
            cilindros.push_back(std::move(v));
        }
    }
    ~Banco() {
        // tabla owns the table and mundo only borrows it, so the link is cut before either is
        // destroyed.
        if (mundo) mundo->tablaSectores = nullptr;
    }
};

Banco& GetBanco() {
    // Built on the first call and kept until the program ends, so whichever benchmark runs second
    // reuses it.
    static Banco banco;
    return banco;
}

void BM_IsOcultoEnVista200(benchmark::State& state) {
    Banco& b = GetBanco();
    if (b.cilindros.size() < 200) return state.SkipWithError("no sector");
    Mundo* anterior = g_Mundo;
    // The bench's world stands in as the global one only while the loop runs.
    g_Mundo = b.mundo.get();
    for (auto _ : state) {
        int32_t ocultos = 0;
        for (auto& v : b.cilindros) ocultos += v->IsOcultoEnVista(b.vista);
        benchmark::DoNotOptimize(ocultos);
    }
    g_Mundo = anterior;
    state.SetItemsProcessed(int64_t(state.iterations()) * 200);
}
BENCHMARK(BM_IsOcultoEnVista200);

// Baseline: one floor pick per volume.
void BM_PickSuelo200(benchmark::State& state) {
    Banco& b = GetBanco();
    if (b.puntos.size() < 200) return state.SkipWithError("no sector");
    Sector* s = b.tabla->GetSector(0);
    for (auto _ : state) {
        int32_t encontrados = 0;
        for (const Vec2& q : b.puntos) {
            ResultadoPick r;
            // The conjunction is evaluated before the addition, so a pick counts as one only if it
            // succeeds and names a polygon.
            encontrados += s->PickSuelo(q.x, q.y, b.vista, r) && r.poligono;
        }
        benchmark::DoNotOptimize(encontrados);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 200);
}
BENCHMARK(BM_PickSuelo200);

} // namespace
