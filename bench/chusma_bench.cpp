// Crowd persons: one tick of 200 persons walking through their go-to step in the action mode,
// beside the same persons' movement managers ticked alone.
#include "Juego/AccionesScript/AccionScript.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/OrdenesMotor.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Criaturas/ComporAliadoScript.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include "Juego/Geometria/SectoresFuente.h"

#include "MotorBench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Both benchmarks share one square built on first use, so the later one finds the persons wherever
// the earlier one left them. Each sends everyone the same order through Ordena, then advances the
// tick counter before every round of updates. One round goes through the whole behaviour, the
// other straight to its movement manager, so the gap between them is the cost around the movement.
constexpr int kPersonas = 200;

// One open square, two polygons wide.
const char* const kPlaza = R"(NOMBRE PLAZA
V 0 0
V 150 0
V 300 0
V 300 100
V 150 100
V 0 100
POLIGONO 0 1 4 5 ALTURA 0 FLAGS TRANSITABLE
POLIGONO 1 2 3 4 ALTURA 0 FLAGS TRANSITABLE
)";

// Members are destroyed in reverse order, so the persons go before their Bichos, and both go
// before the motor, cylinder, sector table and world they point to. Keep this declaration order.
struct Plaza {
    Mundo mundo;
    std::unique_ptr<TablaSectores> tabla;
    MotorSinLlegada motor;
    ColisionCilindro cilindro;
    ParserMsb parser;
    std::vector<std::unique_ptr<Bicho>> bichos;
    std::vector<std::unique_ptr<ComporAliadoScript>> personas;

    Plaza() {
        if (BuscadorCaminos::InitNodos(16) || PathTool::InitTabla(PathTool::kCapacidadMision)) std::abort();
        tabla = CargaFuenteSector(kPlaza);
        if (!tabla || parser.Init()) std::abort();
        mundo.tablaSectores = tabla.get();
        g_Mundo = &mundo;
        InitTipoAccionScript();
        RegistroAS::InitIdentidades();
        SetContadorTicksCaminos(1);
        cilindro.Set(100, 5);
        DocumentoMsb* d = parser.ParseTexto("[ .CIVIL_CON_INVENTARIO 1 .ACCIONES ( ( ASGoTo [ ] ) ) ]", nullptr);
        if (!d) std::abort();
        for (int i = 0; i < kPersonas; i++) {
            char token[16];
            std::snprintf(token, sizeof token, "CIVIL%d", i);
            auto b = std::make_unique<Bicho>(token);
            b->motor = &motor;
            b->tipoMotor = 1;
            b->volumen = &cilindro;
            // x runs from 10 to 89 and y from 10 to 70, all inside polygon 0. Person 85 stands at
            // (15, 20), and no two of the 200 share a spot.
            b->pos[0] = 10 + float(i % 80), b->pos[1] = 10 + float(i % 7) * 10;
            b->poligono = P(0);
            auto c = std::make_unique<ComporAliadoScript>();
            if (c->Init(d->GetRaiz())) std::abort();
            b->compor = c.get();
            if (c->SetBicho(b.get())) std::abort();
            mundo.AddBicho(b.get());
            bichos.push_back(std::move(b));
            personas.push_back(std::move(c));
        }
        // Each person's Init reads from this document's root, so it is freed only after the loop.
        parser.FreeDocumento(d);
        mundo.AplicaColas();
    }
    PoligonoSuelo* P(int32_t i) const { return tabla->GetSector(0)->GetPoligono(i); }
    // Every person is sent across the square.
    void Ordena() {
        Orden o;
        o.tipo = 20;
        // The offsets step by 4, with the polygon reference following the three floats. The point
        // (250, 50) lies in polygon 1, which spans x from 150 to 300.
        o.SetFloat(0, 250), o.SetFloat(4, 50), o.SetFloat(8, 0);
        o.SetRef(12, P(1));
        for (auto& c : personas) {
            c->Mensaje(4, reinterpret_cast<intptr_t>(&o));
            // A person without an active step in mode 4 would not be doing the work being timed,
            // so the run stops.
            if (c->modo != 4 || !c->pasoActivo) {
                std::fprintf(stderr, "order not taken\n");
                std::abort();
            }
        }
    }
};

Plaza& GetPlaza() {
    static Plaza plaza;
    return plaza;
}

void BM_PersonasEnModoAccion(benchmark::State& state) {
    Plaza& p = GetPlaza();
    p.Ordena();
    int32_t cuadro = 1;
    for (auto _ : state) {
        // The increment comes first, so the first timed tick is 2, following the 1 set during
        // setup.
        SetContadorTicksCaminos(++cuadro);
        for (auto& c : p.personas) c->Update();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPersonas);
}
BENCHMARK(BM_PersonasEnModoAccion);

// Baseline: the same persons' movement managers alone.
void BM_GestoresSolos(benchmark::State& state) {
    Plaza& p = GetPlaza();
    p.Ordena();
    int32_t cuadro = 1;
    for (auto _ : state) {
        SetContadorTicksCaminos(++cuadro);
        for (auto& c : p.personas) c->gestorMovimiento->Update();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPersonas);
}
BENCHMARK(BM_GestoresSolos);

} // namespace
