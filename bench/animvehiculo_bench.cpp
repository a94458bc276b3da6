// 30 jeeps fitting their bodies to the sloped grid sector through the vehicle animation manager,
// beside a plain loop that fits the same four-point planes from the polygons' heights.
#include "SectorRejilla.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/GeometriaPlano.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Vehiculos/GestorAnimVehiculo.h"
#include "Juego/Vehiculos/TipoVehiculo.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Times the animation managers of a set of jeeps against a hand-written plane fit for the same
// jeeps. The scene is built once, on first use, and both benchmarks share it; listo stays false if
// the sector does not load, and they then skip. The managers get their wheel offsets from the same
// table the baseline reads. Update changes whatever state the managers keep from pass to pass,
// while the baseline only reads the jeeps' positions and looks the ground up again each time.
constexpr int kJeeps = 30;
// Wheel nodes of a jeep: rear left, front left, front right, rear right.
constexpr float kRuedasJeep[4][3] = {{-12, 7, 0}, {12, 7, 0}, {12, -7, 0}, {-12, -7, 0}};

struct EscenaJeeps {
    Mundo mundo;
    std::unique_ptr<TablaSectores> tabla;
    std::vector<std::unique_ptr<Bicho>> jeeps;
    std::vector<std::unique_ptr<GestorAnimVehiculo>> gestores;
    bool listo = false;

    EscenaJeeps() {
        g_Mundo = &mundo;
        tabla = CargaSectorRejilla();
        if (!tabla) return;
        mundo.tablaSectores = tabla.get();
        for (int i = 0; i < kJeeps; i++) {
            auto b = std::make_unique<Bicho>("JEEP");
            // Gives a fixed spread of places: jeep 7 has 1477 % 1300 = 177 and 679 % 1000 = 679,
            // so it stands at (277, 779).
            const float x = 100.0f + float((i * 211) % 1300), y = 100.0f + float((i * 97) % 1000);
            b->pos[0] = x, b->pos[1] = y;
            b->poligono = tabla->GetSector(0)->FindPoligono(x, y);
            // With no polygon under the jeep, pos[2] keeps the value it had after construction.
            if (b->poligono) b->pos[2] = b->poligono->GetAlturaEn(x, y);
            // The product is unsigned and wraps modulo 2^32. Jeep 23 gets 0xFD000000, and jeep 24
            // is the first to wrap, to 0x08000000.
            b->angulo = uint32_t(i) * 0x0B000000u;
            auto g = std::make_unique<GestorAnimVehiculo>();
            g->cargado = 1, g->tipo = TV_WILLIS, g->modo = GestorAnimVehiculo::MODO_RAILES;
            g->ruedasRadio = 3, g->maxAnguloLong = g->maxAnguloTrans = 6;
            g->aceleracionLong = g->aceleracionTrans = 1, g->factorLong = g->factorTrans = 2;
            for (int r = 0; r < 4; r++)
                for (int k = 0; k < 3; k++) g->posRuedas[r][k] = kRuedasJeep[r][k];
            // A borrowed pointer: jeeps owns the body. gestores is declared after jeeps, so the
            // managers are destroyed before the bodies they point at.
            g->vehiculo = b.get();
            jeeps.push_back(std::move(b));
            gestores.push_back(std::move(g));
        }
        listo = true;
    }
    ~EscenaJeeps() {
        mundo.tablaSectores = nullptr;
        g_Mundo = nullptr;
    }
};

EscenaJeeps& DatosJeeps() {
    static EscenaJeeps e;
    return e;
}

void BM_AnimVehiculoJeeps(benchmark::State& state) {
    EscenaJeeps& e = DatosJeeps();
    if (!e.listo) {
        state.SkipWithError("the grid sector did not load");
        return;
    }
    for (auto _ : state)
        for (auto& g : e.gestores) g->Update();
    state.counters["jeeps"] = double(e.gestores.size());
}
BENCHMARK(BM_AnimVehiculoJeeps)->Unit(benchmark::kMicrosecond);

// Baseline: the heights under the four wheels from the polygon found for each, and the averaged
// planes through each three of them.
void BM_AjustePlanoCuatroPuntos(benchmark::State& state) {
    EscenaJeeps& e = DatosJeeps();
    if (!e.listo) {
        state.SkipWithError("the grid sector did not load");
        return;
    }
    const Sector* s = e.tabla->GetSector(0);
    // Each trio leaves out one wheel: the first skips 3, the second 0, the third 1 and the last 2.
    // All follow the same cyclic order round the body, so their normals point to the same side.
    static const int kTrios[4][3] = {{0, 1, 2}, {1, 2, 3}, {2, 3, 0}, {3, 0, 1}};
    for (auto _ : state) {
        for (auto& b : e.jeeps) {
            float p[4][3];
            for (int r = 0; r < 4; r++) {
                // The offsets are added as they are, without turning them by angulo, so the four
                // samples form a 24 by 14 rectangle lined up with the axes.
                p[r][0] = b->pos[0] + kRuedasJeep[r][0], p[r][1] = b->pos[1] + kRuedasJeep[r][1];
                const PoligonoSuelo* pol = s->FindPoligono(p[r][0], p[r][1]);
                // A wheel with no polygon below it counts as standing at height 0.
                p[r][2] = pol ? pol->GetAlturaEn(p[r][0], p[r][1]) : 0.0f;
            }
            float suma[3] = {};
            for (const auto& t : kTrios) {
                float a = 0, bb = 0, c = 0;
                // A trio adds its coefficients only when the call reports success, so one that
                // gives no plane leaves the sum as it was.
                if (CalculaPlano3Puntos(p[t[0]], p[t[1]], p[t[2]], &a, &bb, &c))
                    suma[0] += a, suma[1] += bb, suma[2] += c;
            }
            benchmark::DoNotOptimize(suma);
        }
    }
}
BENCHMARK(BM_AjustePlanoCuatroPuntos)->Unit(benchmark::kMicrosecond);

} // namespace
