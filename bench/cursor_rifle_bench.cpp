// The scoped rifle's cursor over each of 200 entities (the window test, then the rifle's reach
// test), beside a plain squared-distance test against a range over the same positions.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Pantalla/AccionesInterfaz/AccionesObjetivo.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One shooter and 200 targets stand on a single hand-made floor polygon, with no sector file
// loaded. The cursor benchmark points at each target in turn and sums the cursors returned, so the
// calls cannot be dropped. The baseline first copies the positions into a flat array, so its loop
// measures arithmetic alone and does not follow entity pointers.
constexpr int kEntidades = 200;
constexpr float kAlcance = 1200.0f;

struct Tiro {
    Sector sector;
    PoligonoSuelo suelo;
    Bicho tirador{"COMANDO"};
    Personaje personaje;
    EstadoInterfazUnidad estado;
    std::vector<std::unique_ptr<Bicho>> blancos;
    AIDispararRifle rifle;

    Tiro() {
        sector.indice = 0;
        suelo.Init(&sector, 0, 0);
        suelo.flags = PoligonoSuelo::kTransitable;
        personaje.capacidades[0] |= 1u << 8;
        personaje.armaFusilMirilla = 1;
        tirador.personaje = &personaje;
        tirador.interfaz = &estado;
        tirador.poligono = &suelo;
        rifle.Init();
        for (int i = 0; i < kEntidades; i++) {
            blancos.push_back(std::make_unique<Bicho>(("SOLDADO" + std::to_string(i)).c_str()));
            Bicho* b = blancos.back().get();
            // The multipliers scatter the targets over a square 2000 units wide: number 10 stands
            // at (370, 530) and number 100 wraps round to (1700, 1300).
            b->pos[0] = float((i * 37) % 2000), b->pos[1] = float((i * 53) % 2000);
            b->poligono = &suelo;
            // Most take fire; one in four is scenery.
            if (i % 4 != 0) b->flagsA = 0x2;
        }
    }
    // The character sheet and interface state are declared after the shooter and die before it, so
    // its pointers to them are cleared first.
    ~Tiro() {
        tirador.personaje = nullptr;
        tirador.interfaz = nullptr;
    }
};

void BM_CursorRifle(benchmark::State& st) {
    Tiro t;
    InfoPuntero info;
    info.poligono = &t.suelo;
    for (auto _ : st) {
        int32_t suma = 0;
        for (const auto& b : t.blancos) {
            info.bicho = b.get();
            info.mundo[0] = b->pos[0], info.mundo[1] = b->pos[1];
            suma += t.rifle.GetCursor(info, &t.tirador);
        }
        benchmark::DoNotOptimize(suma);
    }
}
BENCHMARK(BM_CursorRifle);

void BM_DistanciaAlcance(benchmark::State& st) {
    Tiro t;
    std::vector<float> puntos;
    for (const auto& b : t.blancos) puntos.insert(puntos.end(), {b->pos[0], b->pos[1], b->pos[2]});
    for (auto _ : st) {
        int32_t dentro = 0;
        for (int i = 0; i < kEntidades; i++) {
            const float dx = puntos[size_t(3 * i)] - t.tirador.pos[0],
                        dy = puntos[size_t(3 * i + 1)] - t.tirador.pos[1],
                        dz = puntos[size_t(3 * i + 2)] - t.tirador.pos[2];
            // Comparing squares avoids a root, and a target exactly at the range counts as inside.
            // The limit is 1,440,000: an offset of (370, 530, 0) gives 417,800 and passes, while
            // (1700, 1300, 0) gives 4,580,000 and fails.
            dentro += dx * dx + dy * dy + dz * dz <= kAlcance * kAlcance ? 1 : 0;
        }
        benchmark::DoNotOptimize(dentro);
    }
}
BENCHMARK(BM_DistanciaAlcance);

} // namespace
