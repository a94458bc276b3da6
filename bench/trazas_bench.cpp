// The developer overlays over a generated sector of 5,000 floor polygons (100 x 50 squares of 30
// units, heights stepping): building the polygon cache, the solid 3D floor overlay (recorded into
// a projection list and drawn) and the segment network with its kept curves; each beside a plain
// loop over the same polygons or segments.
#include "ConstructorDatos/EscritorSectores.h"
#include "Desarrollo/CachePoligonosTraza.h"
#include "Desarrollo/DibujoTrazas.h"
#include "Desarrollo/ManejadoresTrazas.h"
#include "Juego/Geometria/CargadorSectores.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/ObjetosMundo/GrafoManiobras.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Pantalla/SupraInterfaz/ListaProyecciones.h"
#include "comun/CamaraCenitalTrazas.h"
#include "comun/LienzoPrueba.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kColumnas = 100, kFilas = 50;
constexpr float kLado = 30;

std::unique_ptr<TablaSectores> CargaSectorTrazas() {
    std::vector<uint8_t> datos;
    std::string error;
    if (!EscribeSector(FuenteSectorRejilla(kColumnas, kFilas, kLado), datos, error)) return nullptr;
    CargadorSectores c;
    if (c.Init(1) != 0 || c.LoadSECDatos("TRAZAS.SEC", datos.data(), datos.size(), 0) != 0) return nullptr;
    return c.SacaTabla();
}

// The whole sector on a 1024 x 768 surface, looking down with z up the screen.
CamaraTraza CamaraTrazasBench() { return CamaraCenitalTrazas(0, {-10.0f, -200.0f, 0.3f}); }

struct EscenaTrazas {
    std::unique_ptr<TablaSectores> tabla = CargaSectorTrazas();
    vista_prueba::LienzoMemoria lienzo{1024, 768};
    CamaraTraza camara = CamaraTrazasBench();
    const Sector* Sector0() const { return tabla ? tabla->GetSector(0) : nullptr; }
};

int32_t NumPoligonos(const Sector& s) { return s.GetNumPoligonos1() + s.GetNumPoligonos2(); }

void BM_CachePoligonos(benchmark::State& st) {
    EscenaTrazas e;
    if (!e.tabla) return st.SkipWithError("no sector");
    for (auto _ : st) {
        g_CachePoligonosSector.Libera();
        benchmark::DoNotOptimize(g_CachePoligonosSector.Get(e.tabla.get(), 0));
    }
    g_CachePoligonosSector.Libera();
    st.SetItemsProcessed(int64_t(st.iterations()) * NumPoligonos(*e.Sector0()));
}

// Baseline: every polygon's edges copied out with the surface height at both ends.
void BM_CachePoligonosBucle(benchmark::State& st) {
    EscenaTrazas e;
    if (!e.tabla) return st.SkipWithError("no sector");
    const Sector& s = *e.Sector0();
    std::vector<Vec3> puntos;
    for (auto _ : st) {
        puntos.clear();
        for (int32_t i = 0; i < NumPoligonos(s); i++) {
            const PoligonoSuelo* p = s.GetPoligono(i);
            for (int32_t k = 0; k < p->GetNumAristas(); k++) {
                const AristaPoligono& a = p->aristas[k];
                puntos.push_back(Vec3{a.v0->x, a.v0->y, p->GetAlturaEn(a.v0->x, a.v0->y)});
                puntos.push_back(Vec3{a.v1->x, a.v1->y, p->GetAlturaEn(a.v1->x, a.v1->y)});
            }
        }
        benchmark::DoNotOptimize(puntos.data());
    }
    st.SetItemsProcessed(int64_t(st.iterations()) * NumPoligonos(s));
}

// The solid floor overlay: every cached polygon and its wall faces recorded, then drawn.
void BM_Sectores3D(benchmark::State& st) {
    EscenaTrazas e;
    if (!e.tabla) return st.SkipWithError("no sector");
    const CachePoligonosSector::Entrada* c = g_CachePoligonosSector.Get(e.tabla.get(), 0);
    ListaProyecciones lista;
    for (auto _ : st) {
        lista.Init(e.camara.proyeccion, e.camara.transformacion, 0, 0);
        for (const auto* registros : {&c->registros1, &c->registros2})
            for (const CachePoligono& r : *registros)
                RegistraPoligonoTraza(lista, 1, 1, 1, e.lienzo.area, e.camara, e.Sector0(), r, 0, true, 0, false);
        lista.Draw(e.lienzo.area);
    }
    g_CachePoligonosSector.Libera();
    st.SetItemsProcessed(int64_t(st.iterations()) * NumPoligonos(*e.Sector0()));
}

// Baseline: every polygon projected and filled flat, no order, no faces.
void BM_Sectores3DBucle(benchmark::State& st) {
    EscenaTrazas e;
    if (!e.tabla) return st.SkipWithError("no sector");
    const Sector& s = *e.Sector0();
    std::vector<GEVerticeArea> v;
    for (auto _ : st) {
        for (int32_t i = 0; i < NumPoligonos(s); i++) {
            const PoligonoSuelo* p = s.GetPoligono(i);
            v.clear();
            for (int32_t k = 0; k < p->GetNumAristas(); k++) {
                const Vertice2D* a = p->aristas[k].v0;
                const Vec2 q = ProyectaPuntoPantalla(e.camara, Vec3{a->x, a->y, p->GetAlturaEn(a->x, a->y)});
                v.push_back(GEVerticeArea{q.x, q.y});
            }
            e.lienzo.area.FillPoligono(int32_t(v.size()), v.data(), 0x7BEF, DIBUJO_NORMAL);
        }
    }
    st.SetItemsProcessed(int64_t(st.iterations()) * NumPoligonos(s));
}

// A segment network over the sector: a chain of nodes along each row, joined in turn.
struct RedTrazas {
    ListaGrafosManiobras grafos;
    int32_t segmentos = 0;
    explicit RedTrazas(int32_t filas) {
        GrafoManiobras* g = grafos.AddGrafo(0);
        const float r[2] = {kLado * 4, 0};
        int32_t id = 1;
        for (int32_t f = 0; f < filas; f++) {
            const float y = (float(f) + 0.5f) * kLado;
            for (int32_t c = 0; c < kColumnas; c += 4, id++) {
                g->AddNodo(id)->SetPos((float(c) + 0.5f) * kLado, y, 0);
                if (c > 0 && g->AddTramo(id, id - 1, id, r, r)) segmentos++;
            }
        }
    }
};

void BM_Railes(benchmark::State& st) {
    EscenaTrazas e;
    if (!e.tabla) return st.SkipWithError("no sector");
    RedTrazas red(kFilas);
    CacheRailesTraza cache;
    cache.Actualiza(red.grafos, 1, "BENCH");
    for (auto _ : st) DibujaRailesTraza(e.lienzo.area, e.camara, red.grafos, *e.tabla, cache);
    st.SetItemsProcessed(int64_t(st.iterations()) * red.segmentos);
}

// Baseline: the same segments as straight lines between their nodes.
void BM_RailesBucle(benchmark::State& st) {
    EscenaTrazas e;
    if (!e.tabla) return st.SkipWithError("no sector");
    RedTrazas red(kFilas);
    const GrafoManiobras& g = *red.grafos.GetGrafo(0);
    for (auto _ : st)
        for (int32_t i = 0; i < g.GetNumTramos(); i++) {
            const TramoRed* t = g.GetTramo(i);
            DibujaSegmentoTraza(e.lienzo.area, e.camara, Vec3{t->nodo0->pos[0], t->nodo0->pos[1], t->nodo0->pos[2]},
                                Vec3{t->nodo1->pos[0], t->nodo1->pos[1], t->nodo1->pos[2]}, 0xFFFF);
        }
    st.SetItemsProcessed(int64_t(st.iterations()) * red.segmentos);
}

} // namespace

BENCHMARK(BM_CachePoligonos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachePoligonosBucle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sectores3D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sectores3DBucle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Railes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RailesBucle)->Unit(benchmark::kMillisecond);
