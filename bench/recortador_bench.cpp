// The vision area clipper on the demo warehouse: a full recompute and a cache hit of a soldier's
// view across the store, beside a plain clip of every floor polygon by the same three cone edges.
#include "ConstructorDatos/EscritorSectores.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/CargadorSectores.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/RecortadorPoligonos.h"
#include "Juego/Sentidos/VistaTriangular.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a one-sector world with a single soldier and times RecortadorPoligonos on his view, both
// when the view is marked as changed and when it is not. The constructor compiles the sector text,
// loads it, wires the world, places the soldier and makes a first cut; any step that fails returns
// early and leaves listo false, which each benchmark checks. Each benchmark builds its own
// Almacen, and the destructor unhooks the borrowed pointers and puts back the earlier g_Mundo.
struct Almacen {
    std::unique_ptr<TablaSectores> tabla;
    GestorEscenarios escenarios;
    Mundo mundo;
    // Initialised before the constructor body runs, so it holds the world that was current before
    // this one took over.
    Mundo* anterior = g_Mundo;
    Bicho soldado{"SOLDADO1"};
    VistaTriangular vista;
    RecortadorPoligonos recortador;
    bool listo = false;

    Almacen() {
        std::vector<uint8_t> datos;
        std::string error;
        for (const auto& [nombre, texto] : FuentesSectoresDemo())
            if (nombre.find("PUERTO01") != std::string::npos && !CompilaSector(texto, datos, error)) return;
        CargadorSectores cargador;
        // The tests run in order and stop at the first failure: empty datos means no source name
        // matched, and loading is tried only after Init returned 0.
        if (datos.empty() || cargador.Init(1) != 0 ||
            cargador.LoadSECDatos("DATA\\PUERTO01.SEC", datos.data(), datos.size(), 0) != 0)
            return;
        // The table is finished while the loader still holds it; SacaTabla then hands over
        // ownership.
        cargador.Finaliza(cargador.GetTabla());
        tabla = cargador.SacaTabla();
        if (!tabla) return;
        escenarios.escenarios = std::make_unique<Escenario[]>(1);
        escenarios.numEscenarios = 1;
        mundo.tablaSectores = tabla.get();
        mundo.gestorEscenarios = &escenarios;
        g_Mundo = &mundo;
        // In the store's south-west corner, looking north-east across it.
        soldado.pos[0] = 10, soldado.pos[1] = 10, soldado.pos[2] = 0;
        // A full turn is 2^32, so 2^29 is an eighth of it, 45 degrees.
        soldado.angulo = 1u << 29;
        soldado.poligono = tabla->GetSector(0)->FindPoligono(10, 10);
        soldado.bandoOriginal = soldado.bando = BANDO_ALEMAN;
        if (!soldado.poligono || vista.Load(nullptr, &soldado) != 0) return;
        vista.SetActiva(true);
        // Set after Load, so that this width is the one that stands.
        vista.amplitud = AnguloVistaDeGrados(90.0f);
        soldado.vista = &vista;
        // This first cut also leaves a result in place, so the benchmark without changes starts
        // with one already made.
        listo = recortador.SetVista(&vista) == 0 && recortador.Recorta() == 1;
    }
    ~Almacen() {
        // vista is declared after soldado and so is destroyed before him; his pointer to it has to
        // be cleared first.
        soldado.vista = nullptr;
        mundo.gestorEscenarios = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
    }
};

void BM_RecortaCompleto(benchmark::State& estado) {
    Almacen a;
    if (!a.listo) {
        estado.SkipWithError("no warehouse");
        return;
    }
    for (auto _ : estado) {
        // Set again before each call, because otherwise Recorta could answer from its earlier
        // result and the full cut would not be timed.
        a.vista.cambiada = 1;
        benchmark::DoNotOptimize(a.recortador.Recorta());
    }
    estado.counters["piezas"] = double(a.recortador.GetSalidas().size());
}
BENCHMARK(BM_RecortaCompleto);

void BM_RecortaSinCambios(benchmark::State& estado) {
    Almacen a;
    if (!a.listo) {
        estado.SkipWithError("no warehouse");
        return;
    }
    for (auto _ : estado) benchmark::DoNotOptimize(a.recortador.Recorta());
}
BENCHMARK(BM_RecortaSinCambios);

// Baseline: every floor polygon of the warehouse clipped by three half-planes.
void BM_RecortaPlano(benchmark::State& estado) {
    Almacen a;
    if (!a.listo) {
        estado.SkipWithError("no warehouse");
        return;
    }
    const Sector* s = a.tabla->GetSector(0);
    const float apice[2] = {10, 10}, izq[2] = {-300, 900}, der[2] = {900, -300}, dentro[2] = {200, 200};
    // The dentro point tells each half-plane which side to keep. The far edge runs along x + y =
    // 600, and (200, 200), with a sum of 400, lies on the apex side of it.
    const SemiplanoVista lados[3] = {SemiplanoVista::Hacia(izq, der, dentro), SemiplanoVista::Hacia(apice, izq, dentro),
                                     SemiplanoVista::Hacia(der, apice, dentro)};
    for (auto _ : estado) {
        int32_t n = 0;
        for (int32_t i = 0; i < s->GetNumPoligonos1(); ++i) {
            const PoligonoSuelo* p = s->GetPoligono(i);
            PiezaVista pieza;
            for (int32_t k = 0; k < p->GetNumAristas(); ++k) {
                const Vertice2D& v = p->GetVertice(k);
                pieza.p[k][0] = v.x, pieza.p[k][1] = v.y, pieza.p[k][2] = p->GetAlturaEn(v.x, v.y);
            }
            pieza.n = p->GetNumAristas();
            // Input and output are the same piece, so each half-plane cuts what the ones before it
            // left.
            for (const SemiplanoVista& l : lados) CortaPiezaVista(pieza, l, &pieza, nullptr);
            n += pieza.n;
        }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_RecortaPlano);

} // namespace
