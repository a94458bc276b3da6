// 1,000 searchlight ticks along a three-node route of two curved legs (walking, braking, turning
// back), beside as many plain evaluations of one Hermite curve; the two figures give the ratio.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/CurvaManiobra.h"
#include "Juego/Comportamientos/ComporBombillaMovil.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include <benchmark/benchmark.h>

namespace {

// Times a searchlight following its route against direct evaluations of a single curve. Banco
// parses the route, initialises the light from it, binds it to its owner and finishes with
// PostInit; listo records whether the steps before PostInit worked. Both benchmarks do kTicks
// steps per iteration and report them as items, so the rates compare directly.
constexpr int kTicks = 1000;

// The second leg starts with the tangent (50 0) that ended the first, so the direction carries on
// through node 2.
const char* const kFoco =
    "[ .VELOCIDAD 3 .VELOCIDADZ 2 .NUM_TICKS_FRENADA 10 .KEYS [ .ESCENARIO PUERTO1\n"
    "  .NODOS ( [ .POS ( 280 30 0 ) .ID 1 ] [ .POS ( 330 110 0 ) .ID 2 ] [ .POS ( 380 30 0 ) .ID 3 ] )\n"
    "  .ARISTAS ( [ .ID 1 .NODO0 1 .NODO1 2 .R1 ( 0 80 ) .R4 ( 50 0 ) ]\n"
    "    [ .ID 2 .NODO0 2 .NODO1 3 .R1 ( 50 0 ) .R4 ( 0 -80 ) ] ) ] ]";

struct Banco {
    Mundo mundo;
    ParserMsb parser;
    Bicho dueno{"FOCO"};
    ComporBombillaMovil foco;
    bool listo = false;

    Banco() {
        g_Mundo = &mundo;
        // The route names its scenario, so the world must know PUERTO1 before the light reads it.
        mundo.nombresEscenarios = {"PUERTO1"};
        parser.Init();
        DocumentoMsb* d = parser.ParseTexto(kFoco, nullptr);
        // The chain stops at the first failure, so the owner is bound only to a light that was
        // read.
        listo = d && d->raiz && foco.Init(d->raiz) == 0 && foco.SetBicho(&dueno) == 0;
        if (listo) foco.PostInit();
        if (d) parser.FreeDocumento(d);
    }
    ~Banco() {
        foco.Libera();
        mundo.BorraLuces();
        parser.Free();
        g_Mundo = nullptr;
    }
};

void BM_TickFoco(benchmark::State& estado) {
    Banco b;
    if (!b.listo) return estado.SkipWithError("searchlight not read");
    for (auto _ : estado) {
        for (int i = 0; i < kTicks; ++i) b.foco.Update();
        benchmark::DoNotOptimize(b.foco.lambda);
    }
    estado.SetItemsProcessed(estado.iterations() * kTicks);
}
BENCHMARK(BM_TickFoco);

void BM_EvaluaCurvaPlana(benchmark::State& estado) {
    CurvaManiobra c;
    c.Reset(1.0f);
    // The same end points and tangents as the route's first leg.
    const float p0[2] = {280, 30}, p1[2] = {330, 110}, t0[2] = {0, 80}, t1[2] = {50, 0};
    c.SetHermite(p0, p1, t0, t1);
    float p[2];
    for (auto _ : estado) {
        for (int i = 0; i < kTicks; ++i) {
            // The parameter runs from 0 to 0.999 and does not reach 1.
            c.Evalua(float(i) / kTicks, p, nullptr);
            benchmark::DoNotOptimize(p);
        }
    }
    estado.SetItemsProcessed(estado.iterations() * kTicks);
}
BENCHMARK(BM_EvaluaCurvaPlana);

} // namespace
