// A tick of 50, 200 and 450 pedestrians crossing one sector in both directions on interleaved
// lanes with the avoidance of other characters on (the sector's character grid refilled each
// tick), beside the same walkers on the same lines with their orders' avoidance off.
#include "ConstructorDatos/EscritorSectores.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/CargadorSectores.h"
#include "Juego/Geometria/RejillaBichos.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "utils/ParametrosGlobales.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Compiles a walkable square of 2000 by 2000 from text and times a crowd crossing it with and
// without avoidance. Gentio makes a bicho, a collision cylinder and a motor for each walker. Its
// Tick refills the sector's character grid, gives a new order to each motor that is not under way,
// and ticks them all. The two benchmarks differ only in the flags of those orders, so the grid
// refill counts in both. If the square cannot be loaded, CargaPlaza returns null and the crowd
// stays empty.
std::unique_ptr<TablaSectores> CargaPlaza() {
    const std::string fuente = "NOMBRE PLAZA\nV 0 0\nV 2000 0\nV 2000 2000\nV 0 2000\n"
                               "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n";
    std::vector<uint8_t> datos;
    std::string error;
    if (!CompilaSector(fuente, datos, error)) return nullptr;
    CargadorSectores c;
    if (c.Init(1) != 0 || c.LoadSECDatos("PLAZA.SEC", datos.data(), datos.size(), 0) != 0) return nullptr;
    c.Finaliza(c.GetTabla());
    return c.SacaTabla();
}

struct Gentio {
    std::unique_ptr<TablaSectores> tabla;
    Sector* sector = nullptr;
    ParametrosGlobales parametros;
    // This initialiser runs before the constructor body swaps the global pointer, so it keeps the
    // old value for the destructor to restore.
    ParametrosGlobales* anteriores = g_ParametrosGlobales;
    std::vector<std::unique_ptr<ColisionCilindro>> volumenes;
    std::vector<std::unique_ptr<Bicho>> bichos;
    std::vector<std::unique_ptr<MotorPeaton>> motores;
    uint32_t flags = 0;

    Gentio(int n, bool esquivar) : tabla(CargaPlaza()), flags(esquivar ? 0 : MotorPeaton::MOV_SIN_ESQUIVAR) {
        // Avoidance is enabled globally in both cases; the flag passed with each order is what
        // turns it off.
        parametros.esquivarPeatones = true;
        g_ParametrosGlobales = &parametros;
        sector = tabla ? tabla->GetSector(0) : nullptr;
        PoligonoSuelo* p = sector ? sector->GetPoligono(0) : nullptr;
        for (int i = 0; i < n && p; i++) {
            volumenes.push_back(std::make_unique<ColisionCilindro>());
            volumenes.back()->Set(50, 12);
            bichos.push_back(std::make_unique<Bicho>("G"));
            Bicho* b = bichos.back().get();
            // Two walkers to a lane 30 apart, one from each end.
            b->pos[0] = (i % 2) ? 1900.0f : 100.0f;
            // Walker 7 is in lane 3, so it starts at x 1900, y 190. The 60 lanes end at y 1870,
            // inside the square. After 120 walkers the places repeat, so with 450 up to four share
            // a starting point.
            b->pos[1] = 100 + 30.0f * float((i / 2) % 60);
            b->pos[2] = 0;
            b->poligono = p;
            b->volumen = volumenes.back().get();
            motores.push_back(std::make_unique<MotorPeaton>());
            MotorPeaton* m = motores.back().get();
            m->SetBicho(b);
            m->peticionAnim.Init(b);
            b->motor = m;
            m->actividad = 0;
            m->postura = 2;
            m->SetEstado(0);
        }
    }
    ~Gentio() {
        // Clears the raw pointers before their targets go, then drops the motors before the bichos
        // they are bound to.
        for (auto& b : bichos) b->motor = nullptr, b->volumen = nullptr;
        motores.clear();
        bichos.clear();
        g_ParametrosGlobales = anteriores;
    }
    void Tick() {
        if (!sector) return;
        RejillaBichos& r = sector->rejillasBichos[0];
        // The grid is rebuilt before the first motor ticks, so it holds each walker once, entered
        // from its place at the start of the tick.
        r.Vacia();
        for (auto& b : bichos) r.AddBicho(b.get());
        for (auto& m : motores) {
            if (m->estado != Motor::ESTADO_EN_CURSO) {
                const Bicho* b = m->GetBicho();
                // The target is the far end of the same lane: a walker that stopped at x 1900 is
                // sent to 100, and one at 100 to 1900.
                const float d[3] = {b->pos[0] < 1000 ? 1900.0f : 100.0f, b->pos[1], 0};
                m->IrA(d, 3, flags);
            }
            m->Tick();
        }
    }
};

void BM_TickGentioEsquivando(benchmark::State& st) {
    Gentio g(int(st.range(0)), true);
    for (auto _ : st) g.Tick();
    st.SetItemsProcessed(int64_t(st.iterations()) * st.range(0));
}

// The baseline: the same walkers and lines without the crowd tests.
void BM_TickGentioSinEsquivar(benchmark::State& st) {
    Gentio g(int(st.range(0)), false);
    for (auto _ : st) g.Tick();
    st.SetItemsProcessed(int64_t(st.iterations()) * st.range(0));
}

} // namespace

BENCHMARK(BM_TickGentioEsquivando)->Arg(50)->Arg(200)->Arg(450);
BENCHMARK(BM_TickGentioSinEsquivar)->Arg(50)->Arg(200)->Arg(450);
