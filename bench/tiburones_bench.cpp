// 20 sharks with bending bodies swimming between points in a deep-water field, each given a new
// point when it arrives; beside a plain step loop that moves as many points toward their targets.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Motores/MotorTiburon.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Times the swimming motor of 20 sharks against bare points that move in straight lines.
// EscenaTiburones loads a one-polygon sector, parses the torsion settings and gives each Bicho a
// motor with a first target; it is built once and kept between runs. Each iteration ticks every
// motor and hands a new target to those that have stopped. Both benchmarks take their points from
// PuntoTiburon, so start positions and target sequences match.
constexpr int kTiburones = 20;
constexpr float kVelocidadTiburones = 5.0f;

// The i-th point of the round of shark n, inside the field.
void PuntoTiburon(int n, int i, float* p) {
    // The remainders keep x in 200 to 2799, y in 200 to 1799 and z in -59 to 0, within the 3000 x
    // 2000 field and above its floor at -100. Shark 1, point 1 gives (1108, 792, -20).
    p[0] = 200.0f + float((n * 331 + i * 577) % 2600);
    p[1] = 200.0f + float((n * 173 + i * 419) % 1600);
    p[2] = -float((n * 7 + i * 13) % 60);
}

struct EscenaTiburones {
    Mundo mundo;
    std::unique_ptr<TablaSectores> tabla;
    std::vector<std::unique_ptr<Bicho>> bichos;
    std::vector<std::unique_ptr<MotorTiburon>> motores;
    std::vector<int> vuelta;
    std::vector<std::vector<float>> puntos;
    ParserMsb parser;
    bool listo = false;

    EscenaTiburones() {
        g_Mundo = &mundo;
        // The polygon lists its corners as 0 1 3 2 to walk round the rectangle; in the order 0 1 2
        // 3 the outline would cross itself.
        tabla = CargaFuenteSector("ZONA A\nV 0 0\nV 3000 0\nV 0 2000\nV 3000 2000\n"
                                  "POLIGONO 0 1 3 2 ALTURA -100 SUELO 2 FLAGS TRANSITABLE\n");
        // An early return leaves listo false, which the benchmark checks before it touches any
        // motor.
        if (!tabla) return;
        mundo.tablaSectores = tabla.get();
        parser.Init();
        DocumentoMsb* d = parser.ParseTexto("[ .ACEL_TORSION_RAIZ 2 .MAX_TORSION_RAIZ 30 .MAX_VEL_ANG_TORSION_RAIZ 4"
                                            "  .ACEL_TORSION_CABEZA 2 .MAX_TORSION_CABEZA 20 "
                                            ".MAX_VEL_ANG_TORSION_CABEZA 4"
                                            "  .ACEL_TORSION_DORSAL 2 .MAX_TORSION_DORSAL 15 "
                                            ".MAX_VEL_ANG_TORSION_DORSAL 4"
                                            "  .ACEL_TORSION_ANTECOLA 2 .MAX_TORSION_ANTECOLA 25 "
                                            ".MAX_VEL_ANG_TORSION_ANTECOLA 4"
                                            "  .ACEL_TORSION_COLA 3 .MAX_TORSION_COLA 35 .MAX_VEL_ANG_TORSION_COLA 4 ]",
                                            nullptr);
        if (!d) return;
        for (int n = 0; n < kTiburones; n++) {
            auto b = std::make_unique<Bicho>("TIBURON");
            PuntoTiburon(n, 0, b->pos);
            b->poligono = tabla->GetSector(0)->FindPoligono(b->pos[0], b->pos[1]);
            // Spreads the starting angles; the largest, 19 * 0x0D000000 = 0xF7000000, still fits
            // in 32 bits.
            b->angulo = uint32_t(n) * 0x0D000000u;
            auto m = std::make_unique<MotorTiburon>();
            // The Bicho gets a plain pointer while motores keeps ownership.
            b->motor = m.get();
            m->Init(d->GetRaiz(), b.get());
            bichos.push_back(std::move(b));
            motores.push_back(std::move(m));
            // Starts at 1 because point 0 is the starting position. This entry and the target
            // buffer must exist before Nuevo indexes them.
            vuelta.push_back(1);
            puntos.emplace_back(3);
            Nuevo(n);
        }
        // Freed only after the last Init, since each motor is initialised from the document's
        // root.
        parser.FreeDocumento(d);
        listo = true;
    }
    void Nuevo(int n) {
        // Overwrites the shark's own three floats. That buffer keeps its address even when the
        // outer vector grows.
        PuntoTiburon(n, vuelta[size_t(n)]++, puntos[size_t(n)].data());
        motores[size_t(n)]->NadarHacia(puntos[size_t(n)].data(), kVelocidadTiburones);
    }
    ~EscenaTiburones() {
        mundo.tablaSectores = nullptr;
        // Members are destroyed in reverse order, motores before bichos, so without this each
        // Bicho would be destroyed holding a dangling motor pointer. The world's table pointer is
        // cleared for the same reason, as tabla goes before mundo.
        for (auto& b : bichos) b->motor = nullptr;
        g_Mundo = nullptr;
    }
};

EscenaTiburones& DatosTiburones() {
    // Built on the first call, then shared: when the library runs the benchmark again with another
    // iteration count, the sharks carry on from where they were.
    static EscenaTiburones e;
    return e;
}

// One tick of every shark: turn, bend and swim; an arrived one gets its next point.
void BM_TiburonesNadanYDoblan(benchmark::State& state) {
    EscenaTiburones& e = DatosTiburones();
    if (!e.listo) {
        state.SkipWithError("the field did not load");
        return;
    }
    int64_t llegadas = 0;
    for (auto _ : state) {
        for (int n = 0; n < kTiburones; n++) {
            MotorTiburon& m = *e.motores[size_t(n)];
            m.Tick();
            // A motor no longer moving after its tick counts as arrived, and gets its next target
            // before the following tick.
            if (!m.IsMovil()) {
                llegadas++;
                e.Nuevo(n);
            }
        }
    }
    state.counters["tiburones"] = double(kTiburones);
    state.counters["llegadas"] = double(llegadas);
}
BENCHMARK(BM_TiburonesNadanYDoblan)->Unit(benchmark::kMicrosecond);

// Baseline: as many bare 3D positions stepped toward the same points at the same speed.
void BM_PasosDesnudosTiburones(benchmark::State& state) {
    struct Nadador {
        float p[3], o[3];
        int vuelta;
    };
    std::vector<Nadador> nadadores(kTiburones);
    for (int n = 0; n < kTiburones; n++) {
        PuntoTiburon(n, 0, nadadores[size_t(n)].p);
        PuntoTiburon(n, 1, nadadores[size_t(n)].o);
        // Points 0 and 1 are already used as start and first target.
        nadadores[size_t(n)].vuelta = 2;
    }
    for (auto _ : state) {
        for (int n = 0; n < kTiburones; n++) {
            Nadador& s = nadadores[size_t(n)];
            const float d[3] = {s.o[0] - s.p[0], s.o[1] - s.p[1], s.o[2] - s.p[2]};
            const float l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            // Within one step of the target, the point stays put this tick and takes a new target.
            // The test also keeps a zero length away from the division below.
            if (l <= kVelocidadTiburones) {
                PuntoTiburon(n, s.vuelta++, s.o);
                continue;
            }
            // A step has length 5 along the line to the target: an offset of (30, 40, 0) has
            // length 50 and moves the point by (3, 4, 0).
            for (int i = 0; i < 3; i++) s.p[i] += d[i] / l * kVelocidadTiburones;
        }
        benchmark::DoNotOptimize(nadadores.data());
    }
}
BENCHMARK(BM_PasosDesnudosTiburones)->Unit(benchmark::kMicrosecond);

} // namespace
