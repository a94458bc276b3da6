// The polygon path search across generated grid sectors of 2,500 and 4,900 squares (corner to
// corner) and across the demo harbour's first sector (to the polygon farthest in steps), a search
// that fails from the cache, and beside them a plain breadth-first walk over the same polygons'
// neighbours.
#include "ConstructorDatos/EscritorSectores.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Geometria/CargadorSectores.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Motores/Motor.h"
#include "SectorRejilla.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kLado = 30;

// The demo harbour's first sector.
std::unique_ptr<TablaSectores> CargaPuerto() {
    for (const auto& [ruta, fuente] : FuentesSectoresDemo()) {
        if (ruta.find("PUERTO00.SEC") == std::string::npos) continue;
        std::vector<uint8_t> datos;
        std::string error;
        if (!CompilaSector(fuente, datos, error)) return nullptr;
        return CargaSectorFinalizado("PUERTO00.SEC", datos);
    }
    return nullptr;
}

// The breadth-first walk from a toward z over walkable neighbours, the polygons reached left in
// cola in order; true when z is reached.
bool Anchura(Sector& s, PoligonoSuelo* a, const PoligonoSuelo* z, std::vector<PoligonoSuelo*>& cola) {
    s.NuevaMarcaVisita();
    cola.clear();
    cola.push_back(a);
    a->marca = s.marcaVisita;
    bool llega = false;
    for (size_t i = 0; i < cola.size() && !llega; i++)
        for (int32_t k = 0; k < cola[i]->GetNumAristas(); k++) {
            PoligonoSuelo* v = cola[i]->GetArista(k)->vecino;
            if (!v || !v->IsTransitable() || v->marca == s.marcaVisita) continue;
            v->marca = s.marcaVisita;
            cola.push_back(v);
            llega |= v == z;
        }
    return llega;
}

struct Banco {
    std::unique_ptr<TablaSectores> tabla;
    Bicho bicho;
    // The demo harbour: from its first walkable polygon to the last one in breadth-first order that
    // a search reaches (the node pool must be ready).
    Banco() : tabla(CargaPuerto()) {
        bicho.bando = BANDO_ALIADO;
        bicho.tipoMotor = 1;
        if (!tabla) return;
        Sector& s = *tabla->GetSector(0);
        for (int32_t i = 0; i < s.GetNumPoligonos1() && !a; i++)
            if (s.GetPoligono(i)->IsTransitable()) a = s.GetPoligono(i);
        if (!a || BuscadorCaminos::InitNodos(2 * s.GetNumPoligonos1())) return;
        std::vector<PoligonoSuelo*> cola;
        Anchura(s, a, nullptr, cola);
        ResultadoCamino r;
        for (size_t i = cola.size(); i-- > 1 && !z;) {
            const float o[3] = {a->cx, a->cy, a->cz}, d[3] = {cola[i]->cx, cola[i]->cy, cola[i]->cz};
            if (!BuscadorCaminos::BuscaCamino(&bicho, a, o, cola[i], d, r, TMOV_ALIADO, 0, nullptr, 1, 0, -1.0f))
                z = cola[i];
        }
    }
    PoligonoSuelo* a = nullptr;
    PoligonoSuelo* z = nullptr;
    explicit Banco(int32_t lado) : tabla(CargaRejillaLlana(lado, kLado)) {
        bicho.bando = BANDO_ALIADO;
        bicho.tipoMotor = 1;
        // A wall across the grid but for its last column forces the search round it.
        if (!tabla) return;
        Sector& s = *tabla->GetSector(0);
        for (int32_t i = 0; i < lado - 1; i++)
            s.GetPoligono((lado / 2) * lado + i)->flags &= ~PoligonoSuelo::kTransitable;
    }
};

void BuscaEsquinas(benchmark::State& state, int32_t lado) {
    Banco b(lado);
    if (!b.tabla) return state.SkipWithError("no sector");
    Sector& s = *b.tabla->GetSector(0);
    if (BuscadorCaminos::InitNodos(2 * s.GetNumPoligonos1())) return state.SkipWithError("no pool");
    const float o[3] = {5, 5, 0}, d[3] = {kLado * float(lado) - 5, kLado * float(lado) - 5, 0};
    PoligonoSuelo* a = s.GetPoligono(0);
    PoligonoSuelo* z = s.GetPoligono(lado * lado - 1);
    ResultadoCamino r;
    for (auto _ : state) {
        const int f = BuscadorCaminos::BuscaCamino(&b.bicho, a, o, z, d, r, TMOV_ALIADO, 0, nullptr, 1, 0, -1.0f);
        if (f) state.SkipWithError("no path");
        benchmark::DoNotOptimize(r.GetNumNodos());
    }
    BuscadorCaminos::LiberaNodos();
}

// Baseline: a breadth-first walk over the same neighbours with a plain queue.
void Anchura(benchmark::State& state, int32_t lado) {
    Banco b(lado);
    if (!b.tabla) return state.SkipWithError("no sector");
    Sector& s = *b.tabla->GetSector(0);
    std::vector<PoligonoSuelo*> cola;
    cola.reserve(size_t(s.GetNumPoligonos1()));
    for (auto _ : state) benchmark::DoNotOptimize(Anchura(s, s.GetPoligono(0), s.GetPoligono(lado * lado - 1), cola));
}

void BM_BuscaCamino2500(benchmark::State& state) { BuscaEsquinas(state, 50); }
void BM_BuscaCamino4900(benchmark::State& state) { BuscaEsquinas(state, 70); }
void BM_Anchura2500(benchmark::State& state) { Anchura(state, 50); }
void BM_Anchura4900(benchmark::State& state) { Anchura(state, 70); }
BENCHMARK(BM_BuscaCamino2500);
BENCHMARK(BM_Anchura2500);
BENCHMARK(BM_BuscaCamino4900);
BENCHMARK(BM_Anchura4900);

void BM_BuscaCaminoPuerto(benchmark::State& state) {
    Banco b;
    if (!b.z) return state.SkipWithError("no sector");
    Sector& s = *b.tabla->GetSector(0);
    const float o[3] = {b.a->cx, b.a->cy, b.a->cz}, d[3] = {b.z->cx, b.z->cy, b.z->cz};
    ResultadoCamino r;
    for (auto _ : state) {
        const int f = BuscadorCaminos::BuscaCamino(&b.bicho, b.a, o, b.z, d, r, TMOV_ALIADO, 0, nullptr, 1, 0, -1.0f);
        if (f) state.SkipWithError("no path");
        benchmark::DoNotOptimize(r.GetNumNodos());
    }
    state.counters["poligonos"] = double(s.GetNumPoligonos1());
    state.counters["nodos"] = double(r.GetNumNodos());
    BuscadorCaminos::LiberaNodos();
}
void BM_AnchuraPuerto(benchmark::State& state) {
    Banco b;
    if (!b.z) return state.SkipWithError("no sector");
    Sector& s = *b.tabla->GetSector(0);
    std::vector<PoligonoSuelo*> cola;
    for (auto _ : state) benchmark::DoNotOptimize(Anchura(s, b.a, b.z, cola));
    BuscadorCaminos::LiberaNodos();
}
BENCHMARK(BM_BuscaCaminoPuerto);
BENCHMARK(BM_AnchuraPuerto);

// An unwalkable goal asked again and again: after the first failure each request is a cache hit.
void BM_FalloEnCache(benchmark::State& state) {
    Banco b(50);
    if (!b.tabla) return state.SkipWithError("no sector");
    Sector& s = *b.tabla->GetSector(0);
    if (BuscadorCaminos::InitNodos(2 * s.GetNumPoligonos1())) return state.SkipWithError("no pool");
    PoligonoSuelo* a = s.GetPoligono(0);
    PoligonoSuelo* z = s.GetPoligono(25 * 50 + 3); // in the wall
    const float o[3] = {5, 5, 0}, d[3] = {z->cx, z->cy, 0};
    const CapacidadesMovimiento filtro;
    ResultadoCamino r;
    ResetContadoresCaminos();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            BuscadorCaminos::BuscaCamino(&b.bicho, a, o, z, d, r, TMOV_ALIADO, 0, &filtro, 1, 0, -1.0f));
    BuscadorCaminos::LiberaNodos();
}
BENCHMARK(BM_FalloEnCache);

// A go-to request end to end: checks, search, leg with smoothing and posture points, follower
// start (the motor base takes the first order).
void BM_PideCamino(benchmark::State& state) {
    Banco b(50);
    if (!b.tabla) return state.SkipWithError("no sector");
    Sector& s = *b.tabla->GetSector(0);
    if (BuscadorCaminos::InitNodos(2 * s.GetNumPoligonos1()) || PathTool::InitTabla(PathTool::kCapacidadMision))
        return state.SkipWithError("no pool");
    Motor motor;
    b.bicho.motor = &motor;
    b.bicho.poligono = s.GetPoligono(0);
    b.bicho.pos[0] = 5, b.bicho.pos[1] = 5;
    PathTool* tool = nullptr;
    if (PathTool::Crea(&tool) || tool->Init() || tool->SetBicho(&b.bicho)) return state.SkipWithError("no tool");
    const float d[3] = {kLado * 50 - 5, kLado * 50 - 5, 0};
    for (auto _ : state) {
        if (tool->PideCamino(s.GetPoligono(50 * 50 - 1), d, 3.5f, TMOV_ALIADO, 0, 0, 5.0f, 0))
            state.SkipWithError("no path");
    }
    PathTool::Destruye(&tool);
    PathTool::LiberaTabla();
    BuscadorCaminos::LiberaNodos();
}
BENCHMARK(BM_PideCamino);

} // namespace
