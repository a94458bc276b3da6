// A tick of 50, 200 and 450 pedestrians each following a searched path across a level grid of
// 2,500 squares (a wall across its middle, open at one end, sends every path round it; a walker
// that arrives asks for the way back) with the avoidance of other characters on (the sector's
// character grid refilled each tick), beside a loop moving as many plain points toward the same
// goals on straight lines without floor or crowd tests.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/OrdenesMotor.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/RejillaBichos.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "PeatonBench.h"
#include "SectorRejilla.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "utils/ParametrosGlobales.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kLado = 50;
constexpr float kCasilla = 30;
constexpr int32_t kHueco = 1; // squares left open at the wall's end

// Walker i starts in square (i % 50, i / 50) of the bottom rows and walks to the mirrored square
// of the top rows, and back.
struct Caminantes {
    std::unique_ptr<TablaSectores> tabla = CargaRejillaLlana(kLado, kCasilla);
    ParametrosGlobales parametros;
    ParametrosGlobales* anteriores = g_ParametrosGlobales;
    std::vector<std::unique_ptr<ColisionCilindro>> volumenes;
    std::vector<std::unique_ptr<Bicho>> bichos;
    std::vector<std::unique_ptr<MotorPeaton>> motores;
    std::vector<PathTool*> tools;
    std::vector<int32_t> metas[2];
    std::vector<int> ida;
    int32_t tick = 1;
    int64_t llegadas = 0, fallos = 0;
    bool listo = false;

    explicit Caminantes(int n) {
        if (!tabla || BuscadorCaminos::InitNodos(2 * kLado * kLado) || PathTool::InitTabla(PathTool::kCapacidadMision))
            return;
        Sector& s = *tabla->GetSector(0);
        for (int32_t i = 0; i < kLado - kHueco; i++)
            s.GetPoligono((kLado / 2) * kLado + i)->flags &= ~PoligonoSuelo::kTransitable;
        parametros.esquivarPeatones = true;
        g_ParametrosGlobales = &parametros;
        SetContadorTicksCaminos(tick);
        for (int i = 0; i < n; i++) {
            const int32_t col = i % kLado, fila = i / kLado;
            metas[0].push_back(fila * kLado + col);
            metas[1].push_back((kLado - 1 - fila) * kLado + (kLado - 1 - col));
            ida.push_back(1);
            bichos.push_back(std::make_unique<Bicho>("C"));
            Bicho* b = bichos.back().get();
            PoligonoSuelo* p = s.GetPoligono(metas[0].back());
            b->pos[0] = p->cx, b->pos[1] = p->cy, b->pos[2] = 0;
            b->poligono = p;
            volumenes.push_back(std::make_unique<ColisionCilindro>());
            volumenes.back()->Set(50, 12);
            b->volumen = volumenes.back().get();
            b->bando = BANDO_ALIADO;
            b->tipoMotor = 1;
            motores.push_back(std::make_unique<MotorPeaton>());
            MotorPeaton* m = motores.back().get();
            PreparaPeaton(*m, *b);
            b->motor = m;
            PathTool* t = nullptr;
            if (PathTool::Crea(&t) || t->Init() || t->SetBicho(b)) return;
            tools.push_back(t);
            if (!Pide(size_t(i))) return;
        }
        listo = true;
    }
    // Walker i sets off toward its current goal.
    bool Pide(size_t i) {
        PoligonoSuelo* p = tabla->GetSector(0)->GetPoligono(metas[ida[i]][i]);
        const float d[3] = {p->cx, p->cy, 0};
        return tools[i]->PideCamino(p, d, 3, TMOV_ALIADO, 0, 0, 0.0f, 0) == 0;
    }
    void Tick() {
        SetContadorTicksCaminos(++tick);
        RejillaBichos& r = tabla->GetSector(0)->rejillasBichos[0];
        r.Vacia();
        for (auto& b : bichos) r.AddBicho(b.get());
        for (size_t i = 0; i < tools.size(); i++) {
            motores[i]->Tick();
            tools[i]->Actualiza();
            const int32_t e = tools[i]->GetEstado();
            if (e == PathTool::SIGUIENDO) continue;
            if (e == PathTool::LLEGADO) {
                llegadas++;
                ida[i] ^= 1;
            } else {
                fallos++;
            }
            Pide(i);
        }
    }
    ~Caminantes() {
        for (PathTool*& t : tools) PathTool::Destruye(&t);
        for (auto& b : bichos) b->motor = nullptr, b->volumen = nullptr;
        motores.clear();
        g_ParametrosGlobales = anteriores;
        PathTool::LiberaTabla();
        BuscadorCaminos::LiberaNodos();
    }
};

void BM_TickCaminantes(benchmark::State& st) {
    Caminantes c(int(st.range(0)));
    if (!c.listo) return st.SkipWithError("the walkers could not set off");
    for (auto _ : st) c.Tick();
    st.SetItemsProcessed(int64_t(st.iterations()) * st.range(0));
    st.counters["llegadas"] = double(c.llegadas);
    st.counters["fallos"] = double(c.fallos);
}

// The baseline: each walker's position moved 3 units a tick straight toward its goal, turning there.
void BM_PosicionesHaciaLaMeta(benchmark::State& st) {
    Caminantes c(int(st.range(0)));
    if (!c.listo) return st.SkipWithError("the walkers could not set off");
    Sector& s = *c.tabla->GetSector(0);
    const size_t n = c.bichos.size();
    std::vector<float> x(n), y(n);
    for (size_t i = 0; i < n; i++) x[i] = c.bichos[i]->pos[0], y[i] = c.bichos[i]->pos[1];
    for (auto _ : st)
        for (size_t i = 0; i < n; i++) {
            const PoligonoSuelo* p = s.GetPoligono(c.metas[c.ida[i]][i]);
            const float dx = p->cx - x[i], dy = p->cy - y[i], d = std::hypot(dx, dy);
            if (d <= 3) {
                c.ida[i] ^= 1;
                continue;
            }
            x[i] += 3 * dx / d;
            y[i] += 3 * dy / d;
            benchmark::DoNotOptimize(x[i]);
        }
    st.SetItemsProcessed(int64_t(st.iterations()) * st.range(0));
}

} // namespace

BENCHMARK(BM_TickCaminantes)->Arg(50)->Arg(200)->Arg(450)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PosicionesHaciaLaMeta)->Arg(50)->Arg(200)->Arg(450)->Unit(benchmark::kMicrosecond);
