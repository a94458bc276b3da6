// The tick of 10 pedestrians climbing across a facade (each given its next move as it arrives, so
// the loop keeps to steady climbing), beside 10 points stepped along a plain polyline by the same
// distance a tick.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Motores/PasoMotor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times pedestrians climbing on a wall against points that follow a polyline. Pared loads a floor
// and a wall from text, sets up the world they need, walks each climber onto the wall and then
// places it at its low point. The timed loop gives a climber its other goal whenever its motor is
// not under way, then ticks it. Set-up failures abort the program, and a climber found off the
// wall after the loop voids the result.
constexpr int kTrepadores = 10;
// The motor's speed on a facade.
constexpr float kPasoTick = 0.81f;

// A floor 1000 wide and 100 deep, with a 200-high wall along its far side y = 100.
constexpr const char* kSuelo = "VERSION 0\nV 0 0\nV 1000 0\nV 1000 100\nV 0 100\n"
                               "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n";
// The scenario named here, PRUEBA, must match an entry in mundo.nombresEscenarios when the wall is
// loaded. The base runs along y = 100, the far edge of the floor.
constexpr const char* kMuro = "[ .ID 1 .ESC PRUEBA .LADOIZQ [ .ALTURAREAL 200 ] .LADODER [ .ALTURAREAL 200 ] "
                              ".BASE [ .BASEIZQ ( 0 100 0 ) .BASEDER ( 1000 100 0 ) ] .RECTANGULOS ( ) ]";

// Each climber goes back and forth between a low and a high point, 60 along and 60 up.
struct Trepador {
    Bicho bicho;
    MotorPeaton motor;
    float metas[2][3] = {};
    // Index of the next goal; it starts at 1 because the climber is placed at metas[0].
    int siguiente = 1;
    explicit Trepador(const char* token) : bicho(token) {}
};

struct Pared {
    Mundo mundo;
    GestorSndFis sonidos;
    ParserMsb parser;
    // Kept until the destructor, which frees it only after the wall has been released.
    DocumentoMsb* doc = nullptr;
    std::unique_ptr<TablaSectores> tabla;
    DescFachada muro;
    std::vector<std::unique_ptr<Trepador>> trepadores;

    Pared() {
        tabla = CargaFuenteSector(kSuelo);
        if (!tabla || parser.Init()) std::abort();
        PoligonoSuelo* suelo = tabla->GetSector(0)->GetPoligono(0);
        mundo.tablaSectores = tabla.get();
        mundo.nombresEscenarios = {"PRUEBA"};
        mundo.gestorSndFis = &sonidos;
        g_Mundo = &mundo;
        // The wall names its scenario: loaded once the world knows it.
        doc = parser.ParseTexto(kMuro, nullptr);
        if (!doc || muro.Load(doc->GetRaiz())) std::abort();
        for (int i = 0; i < kTrepadores; i++) {
            const std::string token = "TREPA" + std::to_string(i);
            auto t = std::make_unique<Trepador>(token.c_str());
            Bicho& b = t->bicho;
            MotorPeaton& m = t->motor;
            b.tipo = TPB_SOLDADO;
            if (m.SetBicho(&b) || m.peticionAnim.Init(&b)) std::abort();
            m.cargado = 1;
            m.velAngularMax = GradosAAnguloMotor(15.0);
            m.actividad = 0;
            m.postura = 2;
            m.SetEstado(141);
            m.estado = Motor::ESTADO_HECHO;
            // Stuck on the wall straight across from where it stands, facing it.
            const float x = 50.0f + 90.0f * float(i);
            // Climbers stand 90 apart and move 60 along, so their stretches do not overlap: the
            // first covers x 50 to 110, the second 140 to 200. The last reaches 920, still within
            // the wall's 1000.
            const float en[3] = {x, 50, 0};
            b.SetPosicionPoligono(en, suelo, GradosAAnguloMotor(90.0));
            m.PegarseFachada(&muro, true);
            // Steps the motor at most ten times and stops once it reports state 149, which the
            // check below takes as being on the wall.
            for (int k = 0; k < 10 && m.estadoPeaton != 149; k++) m.EjecutaPaso();
            if (m.estadoPeaton != 149) {
                std::fprintf(stderr, "climber %d did not get onto the wall\n", i);
                std::abort();
            }
            // Moves the climber to its low goal, 12 in front of the wall and 40 up, keeping the
            // polygon and angle it got while mounting.
            const float colgado[3] = {x, 88, 40};
            b.SetPosicionPoligono(colgado, b.poligono, b.angulo);
            const float metas[2][3] = {{x, 88, 40}, {x + 60, 88, 100}};
            std::copy(&metas[0][0], &metas[0][0] + 6, &t->metas[0][0]);
            trepadores.push_back(std::move(t));
        }
    }
    ~Pared() {
        // Each climber leaves the wall and loses its selection zone before it is destroyed. The
        // wall is released next, then its document, and the parser last.
        for (auto& t : trepadores) {
            muro.QuitaBicho(&t->bicho);
            RegistroVolumenes::Destruye(t->bicho.zonaSeleccion);
            t->bicho.zonaSeleccion = nullptr;
        }
        trepadores.clear();
        muro.Libera();
        parser.FreeDocumento(doc);
        parser.Free();
        mundo.gestorSndFis = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = nullptr;
    }
};

void BM_TickTrepadoresFachada(benchmark::State& st) {
    Pared p;
    int64_t movimientos = 0;
    for (auto _ : st)
        for (auto& t : p.trepadores) {
            MotorPeaton& m = t->motor;
            // A new order is given once the last is no longer under way, and flipping siguiente
            // between 1 and 0 sends the climber back and forth.
            if (m.estado != Motor::ESTADO_EN_CURSO) {
                m.MoverEnFachada(t->metas[t->siguiente]);
                t->siguiente ^= 1;
                movimientos++;
            }
            m.Tick();
        }
    // Checked after the loop so that the test adds nothing to the timing.
    for (auto& t : p.trepadores)
        if (t->motor.actividad != 15) {
            st.SkipWithError("a climber left the wall");
            return;
        }
    st.counters["movimientos"] = double(movimientos);
    st.SetItemsProcessed(int64_t(st.iterations()) * kTrepadores);
}

// The baseline: 10 points stepped along a closed polyline by the climbers' distance a tick.
void BM_PasoPolilineaPlana(benchmark::State& st) {
    // Each side is as long as a climber's move, the square root of 60² + 60², about 84.85. At 0.81
    // a tick a side takes 105 ticks: 104 full steps cover 84.24 and the last closes the rest.
    const float vertices[][3] = {{0, 0, 40}, {60, 0, 100}, {120, 0, 40}, {60, 0, -20}};
    constexpr int kVertices = 4;
    struct Punto {
        float pos[3];
        int tramo;
    };
    std::vector<Punto> puntos;
    // Starting vertices rotate, so points 0, 4 and 8 begin together; the loop below replaces the
    // placeholder position with that vertex.
    for (int i = 0; i < kTrepadores; i++) puntos.push_back({{0, 0, 40}, i % kVertices});
    for (auto& p : puntos)
        for (int k = 0; k < 3; k++) p.pos[k] = vertices[p.tramo][k];
    for (auto _ : st) {
        for (auto& p : puntos) {
            const float* meta = vertices[(p.tramo + 1) % kVertices];
            const float d[3] = {meta[0] - p.pos[0], meta[1] - p.pos[1], meta[2] - p.pos[2]};
            const float largo = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            // Within one step of the vertex the point lands exactly on it and turns to the next
            // side, dropping the leftover distance. This branch also takes a length of zero, which
            // keeps the division below valid.
            if (largo <= kPasoTick) {
                for (int k = 0; k < 3; k++) p.pos[k] = meta[k];
                p.tramo = (p.tramo + 1) % kVertices;
            } else {
                for (int k = 0; k < 3; k++) p.pos[k] += d[k] * (kPasoTick / largo);
            }
        }
        benchmark::DoNotOptimize(puntos.data());
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(int64_t(st.iterations()) * kTrepadores);
}

} // namespace

BENCHMARK(BM_TickTrepadoresFachada);
BENCHMARK(BM_PasoPolilineaPlana);
