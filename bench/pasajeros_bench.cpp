// 20 occupied jeeps keeping their passengers through the vehicle passenger manager (a driver, a
// passenger and a boarding that ends every tick), beside a plain loop that puts the same
// characters at their jeeps.
#include "SectorRejilla.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Vehiculos/GestorEstadosVehiculo.h"
#include "Juego/Vehiculos/GestorPasajeros.h"
#include "Juego/Vehiculos/TipoVehiculo.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Times the passenger manager on a set of occupied jeeps, against a loop that just copies each
// jeep's place to its occupants. The scene is built once and shared by both benchmarks: each jeep
// gets a floor polygon, a cabin with two seats, and a driver and passenger linked to them. On each
// pass the measured loop gives the passenger a fresh boarding notice and then updates the manager,
// one jeep at a time. The scene counts as ready only if every jeep found floor under it.
constexpr int kJeeps = 20;

// Its parts point at one another, so it is created on the heap and held by unique_ptr: the list
// can grow without moving them.
struct JeepOcupado {
    Bicho jeep{"JEEP"};
    Bicho conductor{"CONDUCTOR"};
    Bicho pasajero{"PASAJERO"};
    Animador animador;
    Habitaculo hab;
    GestorEstadosVehiculo estados;
    GestorPasajeros pasajeros;
};

struct EscenaOcupados {
    Mundo mundo;
    std::unique_ptr<TablaSectores> tabla;
    std::vector<std::unique_ptr<JeepOcupado>> jeeps;
    bool listo = false;

    EscenaOcupados() {
        g_Mundo = &mundo;
        tabla = CargaSectorRejilla();
        if (!tabla) return;
        for (int i = 0; i < kJeeps; i++) {
            auto j = std::make_unique<JeepOcupado>();
            // Spreads the jeeps without random numbers: x stays within 100 to 1399 and y within
            // 100 to 1099. Jeep 7 gets x = 100 + 1477 % 1300 = 277 and y = 100 + 679 = 779.
            const float x = 100.0f + float((i * 211) % 1300), y = 100.0f + float((i * 97) % 1000);
            j->jeep.pos[0] = x, j->jeep.pos[1] = y;
            j->jeep.poligono = tabla->GetSector(0)->FindPoligono(x, y);
            // One jeep without floor ends the setup with listo still false, so both benchmarks are
            // skipped rather than run with fewer jeeps.
            if (!j->jeep.poligono) return;
            j->jeep.pos[2] = j->jeep.poligono->GetAlturaEn(x, y);
            // Gives each jeep its own heading. The largest, 19 * 0x0B000000 = 0xD1000000, still
            // fits in 32 bits.
            j->jeep.angulo = uint32_t(i) * 0x0B000000u;
            j->jeep.animador = &j->animador;
            j->jeep.habitaculo = &j->hab;
            j->hab.cargado = 1, j->hab.numPlazas = 2;
            // Sized before the loop below takes the seats' addresses; a later resize could move
            // the seats and leave those pointers dangling.
            j->hab.plazas.resize(2);
            j->hab.plazas[1].posDentro[0] = -8;
            Bicho* quien[2] = {&j->conductor, &j->pasajero};
            for (int k = 0; k < 2; k++) {
                auto o = std::make_unique<OcupanteHabitaculo>();
                // Seat and occupant point at each other, and both links must agree with numPlaza.
                // The occupant itself belongs to hab.ocupantes; moving the unique_ptr there leaves
                // its address as it was.
                o->bicho = quien[k], o->numPlaza = k, o->plaza = &j->hab.plazas[size_t(k)];
                j->hab.plazas[size_t(k)].ocupada = 1;
                j->hab.plazas[size_t(k)].ocupante = o.get();
                j->hab.ocupantes.push_back(std::move(o));
            }
            j->pasajeros.cargado = 1, j->pasajeros.tipo = TV_WILLIS;
            j->pasajeros.SetVehiculoConFisica(&j->jeep, nullptr, &j->estados);
            j->pasajeros.enMarcha = 1;
            jeeps.push_back(std::move(j));
        }
        listo = true;
    }
    ~EscenaOcupados() { g_Mundo = nullptr; }
};

EscenaOcupados& DatosOcupados() {
    static EscenaOcupados e;
    return e;
}

void BM_PasajerosJeeps(benchmark::State& state) {
    EscenaOcupados& e = DatosOcupados();
    if (!e.listo) {
        state.SkipWithError("the grid sector did not load");
        return;
    }
    for (auto _ : state) {
        for (auto& j : e.jeeps) {
            // The passenger boards again (one frame: it is seated in this update).
            OcupanteHabitaculo* o = j->hab.ocupantes[1].get();
            // This mark and the entrance below are set again before each boarding, so that every
            // pass asks for the same one whatever the last update left behind.
            o->marcaB = 0;
            // The notice is a local passed by address; it lasts to the end of the loop body, so it
            // is still there while Update runs.
            AvisoSubida a{o, 0, 1};
            j->hab.plazas[1].entradas[0] = {1, 0};
            // Must come before Update, which is where this boarding is dealt with.
            j->pasajeros.SubePasajero(&a, false);
            j->pasajeros.Update();
        }
    }
    state.counters["jeeps"] = double(e.jeeps.size());
}
BENCHMARK(BM_PasajerosJeeps)->Unit(benchmark::kMicrosecond);

// Baseline: every occupant takes its jeep's position and heading.
void BM_ColocacionDirecta(benchmark::State& state) {
    EscenaOcupados& e = DatosOcupados();
    if (!e.listo) {
        state.SkipWithError("the grid sector did not load");
        return;
    }
    for (auto _ : state) {
        for (auto& j : e.jeeps) {
            for (const auto& o : j->hab.ocupantes) {
                // Driver and passenger land on the same point, as the seats' own offsets are not
                // applied; the baseline is the least work that keeps them with the jeep.
                std::memcpy(o->bicho->pos, j->jeep.pos, sizeof j->jeep.pos);
                o->bicho->angulo = j->jeep.angulo;
            }
            benchmark::DoNotOptimize(j->hab.ocupantes.data());
        }
    }
    state.counters["jeeps"] = double(e.jeeps.size());
}
BENCHMARK(BM_ColocacionDirecta)->Unit(benchmark::kMicrosecond);

} // namespace
