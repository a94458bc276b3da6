// A pass of the occupant wall-segment builder with 10, 50 and 200 characters all moving on a grid
// of square floor polygons, beside the bare collection of the polygons each one's cylinder covers.
#include "ConstructorDatos/EscritorSectores.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/CargadorSectores.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/ObjetosMundo/CreadorTramosPared.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Times CreadorTramosPared::Update on a crowd that moves every iteration, and the polygon
// collection alone on the same crowd. CargaRejilla writes a grid as sector source text, compiles
// it and loads the table; Gentio places the characters on it and keeps each one's polygon in step
// with its position. Mueve runs inside both timed loops, so its cost is part of both results.
constexpr int kLado = 20; // squares of 100 per side

std::unique_ptr<TablaSectores> CargaRejilla() {
    std::string fuente = "NOMBRE REJILLA\n";
    for (int y = 0; y <= kLado; y++)
        for (int x = 0; x <= kLado; x++)
            fuente += "V " + std::to_string(x * 100) + " " + std::to_string(y * 100) + "\n";
    // Vertices are numbered row by row, 21 to a row: v(3, 2) is 2 * 21 + 3 = 45, the vertex at
    // (300, 200). That square's outline is 45, 46, 67, 66.
    auto v = [](int x, int y) { return std::to_string(y * (kLado + 1) + x); };
    for (int y = 0; y < kLado; y++)
        for (int x = 0; x < kLado; x++)
            fuente += "POLIGONO " + v(x, y) + " " + v(x + 1, y) + " " + v(x + 1, y + 1) + " " + v(x, y + 1) +
                      " ALTURA 0 FLAGS TRANSITABLE\n";
    std::vector<uint8_t> datos;
    std::string error;
    if (!CompilaSector(fuente, datos, error)) return nullptr;
    CargadorSectores c;
    if (c.Init(1) != 0 || c.LoadSECDatos("REJILLA.SEC", datos.data(), datos.size(), 0) != 0) return nullptr;
    c.Finaliza(c.GetTabla());
    // Hands the table to the caller before the local loader is destroyed.
    return c.SacaTabla();
}

struct Gentio {
    std::unique_ptr<TablaSectores> tabla;
    ColisionCilindro cilindro;
    std::vector<std::unique_ptr<Bicho>> bichos;
    std::vector<Bicho*> lista;
    int paso = 0;

    explicit Gentio(int n) : tabla(CargaRejilla()) {
        cilindro.Set(100, 15);
        // Without a table the crowd stays empty, so Coloca never dereferences the null pointer.
        for (int i = 0; i < n && tabla; i++) {
            bichos.push_back(std::make_unique<Bicho>("G"));
            Bicho* b = bichos.back().get();
            b->volumen = &cilindro;
            // Starts x in 50 to 1849 and y in 50 to 1949, inside the 2000-unit grid; character 50
            // stands at (100, 800).
            b->pos[0] = 50 + float((i * 37) % 1800), b->pos[1] = 50 + float((i * 53) % 1900);
            lista.push_back(b);
        }
        Coloca();
    }
    ~Gentio() {
        // All characters point at the one cylinder held by this object, so the pointers are
        // cleared before the characters are destroyed.
        for (auto& b : bichos) b->volumen = nullptr;
    }
    // Everybody steps 3 units along x, back and forth.
    void Mueve() {
        // Twenty steps forward, then twenty back, so nobody strays more than 60 units from the
        // start and x stays at or below 1909, still on the grid.
        const float d = (paso++ / 20) % 2 ? -3.0f : 3.0f;
        for (Bicho* b : lista) b->pos[0] += d;
        Coloca();
    }
    void Coloca() {
        for (Bicho* b : lista) b->poligono = tabla->GetSector(0)->FindPoligono(b->pos[0], b->pos[1]);
    }
};

void BM_TramosParedUpdate(benchmark::State& st) {
    Gentio g(int(st.range(0)));
    CreadorTramosPared creador;
    // The first build is done before timing, so the loop measures updates of a crowd already known
    // to the builder.
    creador.Update(g.lista, {});
    for (auto _ : st) {
        g.Mueve();
        creador.Update(g.lista, {});
    }
    benchmark::DoNotOptimize(creador.GetConstrucciones());
    // Releases the builder's segments while the characters and the sector still exist.
    creador.Release();
}
BENCHMARK(BM_TramosParedUpdate)->Arg(10)->Arg(50)->Arg(200);

void BM_RecogePoligonosSolo(benchmark::State& st) {
    Gentio g(int(st.range(0)));
    std::vector<PoligonoSuelo*> poligonos;
    size_t total = 0;
    for (auto _ : st) {
        g.Mueve();
        for (Bicho* b : g.lista) {
            // Clearing keeps the capacity, so later passes can reuse the storage.
            poligonos.clear();
            VolColision::RecogePoligonos(b->volumen, b->pos, b->poligono, b->angulo, poligonos);
            total += poligonos.size();
        }
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_RecogePoligonosSolo)->Arg(10)->Arg(50)->Arg(200);

} // namespace
