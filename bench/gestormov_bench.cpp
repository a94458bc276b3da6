// The movement manager: 100 starts of a go-to-character order toward a target walled off to the
// east (the approach point's search round the wall and the path request through the gap), beside the 361 movement
// segment tests of one search alone; and a tick of 200 managers walking a path.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/OrdenesMotor.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Geometria/Ocupante.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include "MotorBench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kArranques = 100;
constexpr int kCaminantes = 200;
constexpr int kDirecciones = 361;

// Two open polygons, a wall strip without the walkable flag with a gap at its north end, and a
// third open polygon: the target stands west of the wall, its owners come from the east.
const char* const kConMuro = R"(NOMBRE MURO
V 0 0
V 100 0
V 200 0
V 210 0
V 300 0
V 300 100
V 210 100
V 200 100
V 100 100
V 0 100
V 200 70
V 210 70
POLIGONO 0 1 8 9 ALTURA 0 FLAGS TRANSITABLE
POLIGONO 1 2 10 7 8 ALTURA 0 FLAGS TRANSITABLE
POLIGONO 2 3 11 10 ALTURA 0
POLIGONO 3 4 5 6 11 ALTURA 0 FLAGS TRANSITABLE
POLIGONO 10 11 6 7 ALTURA 0 FLAGS TRANSITABLE
)";

struct Escena {
    Mundo mundo;
    std::unique_ptr<TablaSectores> tabla;
    MotorSinLlegada motor;
    ColisionCilindro cilindroDueno, cilindroObjetivo;
    std::vector<std::unique_ptr<Bicho>> duenos;
    Bicho objetivo{"OBJ"};

    Escena() {
        if (BuscadorCaminos::InitNodos(16) || PathTool::InitTabla(PathTool::kCapacidadMision)) std::abort();
        tabla = CargaFuenteSector(kConMuro);
        if (!tabla) std::abort();
        mundo.tablaSectores = tabla.get();
        g_Mundo = &mundo;
        SetContadorTicksCaminos(1);
        cilindroDueno.Set(100, 5);
        cilindroObjetivo.Set(100, 20);
        Coloca(objetivo, 185, 50, P(1));
        objetivo.volumen = &cilindroObjetivo;
        mundo.AddBicho(&objetivo);
        for (int i = 0; i < kCaminantes; i++) {
            char token[16];
            std::snprintf(token, sizeof token, "DUENO%d", i);
            auto b = std::make_unique<Bicho>(token);
            b->motor = &motor;
            b->tipoMotor = 1;
            b->volumen = &cilindroDueno;
            mundo.AddBicho(b.get());
            duenos.push_back(std::move(b));
        }
        mundo.AplicaColas();
        Ocupante o;
        o.SetBicho(&objetivo);
        P(1)->ocupantes.push_back(o);
        P(1)->flags |= PoligonoSuelo::kConOcupantes;
    }
    PoligonoSuelo* P(int32_t i) const { return tabla->GetSector(0)->GetPoligono(i); }
    static void Coloca(Bicho& b, float x, float y, PoligonoSuelo* p) {
        b.pos[0] = x, b.pos[1] = y, b.pos[2] = 0;
        b.poligono = p;
    }
};

Escena& GetEscena() {
    static Escena escena;
    return escena;
}

void BM_GoToBichoTrasMuro(benchmark::State& state) {
    Escena& e = GetEscena();
    Bicho& dueno = *e.duenos[0];
    Escena::Coloca(dueno, 250, 50, e.P(3));
    GestorMovimiento g;
    if (g.Init(nullptr) || g.SetBicho(&dueno)) std::abort();
    // Approach kind 7: the general search round the target's cylinder.
    if (g.GoToBicho(&e.objetivo, 3.5f, 0, 0, 7, 7, 75)) {
        std::fprintf(stderr, "GoToBicho failed\n");
        std::abort();
    }
    g.Stop();
    for (auto _ : state)
        for (int i = 0; i < kArranques; i++) {
            benchmark::DoNotOptimize(g.GoToBicho(&e.objetivo, 3.5f, 0, 0, 7, 7, 75));
            g.Stop();
        }
    g.Release();
    state.SetItemsProcessed(int64_t(state.iterations()) * kArranques);
}
BENCHMARK(BM_GoToBichoTrasMuro);

// Baseline: the segment tests of one general search alone, from the target's centre outwards.
void BM_SegmentosSolos(benchmark::State& state) {
    Escena& e = GetEscena();
    const Sector* sector = e.tabla->GetSector(0);
    for (auto _ : state)
        for (int i = 0; i < kArranques; i++)
            for (int d = 0; d < kDirecciones; d++) {
                const double a = d * (3.14159265358979323846 / 180.0);
                const float hasta[3] = {185 + 20.01f * float(std::cos(a)), 50 + 20.01f * float(std::sin(a)), 0};
                ResultadoSegmento r;
                benchmark::DoNotOptimize(sector->TestSegmentoMovimiento(e.objetivo.pos, hasta, e.objetivo.poligono, 7,
                                                                        nullptr, &e.objetivo, &r));
            }
    state.SetItemsProcessed(int64_t(state.iterations()) * kArranques);
}
BENCHMARK(BM_SegmentosSolos);

void BM_UpdateCaminando(benchmark::State& state) {
    Escena& e = GetEscena();
    std::vector<std::unique_ptr<GestorMovimiento>> gestores;
    for (int i = 0; i < kCaminantes; i++) {
        Bicho& b = *e.duenos[size_t(i)];
        Escena::Coloca(b, 10 + float(i % 80), 10 + float(i % 7) * 10, e.P(0));
        auto g = std::make_unique<GestorMovimiento>();
        if (g->Init(nullptr) || g->SetBicho(&b)) {
            std::fprintf(stderr, "init %d\n", i);
            std::abort();
        }
        if (g->GoToPos(PosMundo{150, 90, 0, e.P(1)}, 3.5f, 1, 0, 0, 7, 75)) {
            std::fprintf(stderr, "go %d\n", i);
            std::abort();
        }
        gestores.push_back(std::move(g));
    }
    int32_t cuadro = 1;
    for (auto _ : state) {
        SetContadorTicksCaminos(++cuadro);
        for (auto& g : gestores) g->Update();
    }
    for (auto& g : gestores) g->Release();
    state.SetItemsProcessed(int64_t(state.iterations()) * kCaminantes);
}
BENCHMARK(BM_UpdateCaminando);

} // namespace
