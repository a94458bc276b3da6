// 50 amphibious ridden animals driven forward and turning over a field half land and half deep
// water, so that they walk, wade in, swim and come out; beside a plain step loop that moves as many
// points by the same speed.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Motores/MotorAnimal.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Times a tick of a fixed herd of ridden animals that cross between land and deep water, and a
// bare loop over points with the same starting places and headings. The herd lives in one static
// scene, built on first use, while the points are rebuilt on each call. The animals therefore
// carry on from where the previous call left them, and the swimming count depends on how many
// ticks have run so far.
constexpr int kAnimales = 50;

struct Escena {
    Mundo mundo;
    std::unique_ptr<TablaSectores> tabla;
    std::vector<std::unique_ptr<Bicho>> bichos;
    std::vector<std::unique_ptr<MotorAnimal>> motores;
    ColisionCilindro volumen;
    ParserMsb parser;
    bool listo = false;

    Escena() {
        g_Mundo = &mundo;
        // Land (x 0..1500) and deep water (1500..3000).
        tabla = CargaFuenteSector("ZONA A\nV 0 0\nV 1500 0\nV 3000 0\nV 0 2000\nV 1500 2000\nV 3000 2000\n"
                                  "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 1 2 5 4 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n");
        if (!tabla) return;
        mundo.tablaSectores = tabla.get();
        volumen.Set(40, 30);
        parser.Init();
        DocumentoMsb* d = parser.ParseTexto("[ .ANFIBIO 1 ]", nullptr);
        if (!d) return;
        for (int i = 0; i < kAnimales; i++) {
            auto b = std::make_unique<Bicho>("A");
            // The multipliers scatter the starts over both halves of the field. Animal 10 gets x =
            // 100 + 2110 = 2210, in the water, and y = 100 + 970 = 1070.
            const float x = 100.0f + float((i * 211) % 2800), y = 100.0f + float((i * 97) % 1800);
            b->pos[0] = x, b->pos[1] = y;
            b->poligono = tabla->GetSector(0)->FindPoligono(x, y);
            b->volumen = &volumen;
            b->tipoColision = 3;
            // A full turn is 2^32, so each animal is turned 11/256 of a circle (about 15.5
            // degrees) from the one before, and the unsigned product simply wraps.
            b->angulo = uint32_t(i) * 0x0B000000u;
            auto m = std::make_unique<MotorAnimal>();
            b->motor = m.get();
            m->Init(d->GetRaiz(), b.get());
            m->Resincroniza();
            m->SetVelocidadVehiculo(GradosAAnguloMotor(3), 5, 5, 5, 2);
            mundo.categorias[3].miembros.Add(b.get());
            bichos.push_back(std::move(b));
            motores.push_back(std::move(m));
        }
        // One document serves the Init of every motor, so it is freed only after the loop.
        parser.FreeDocumento(d);
        listo = true;
    }
    ~Escena() {
        mundo.categorias[3].miembros.Vacia();
        mundo.tablaSectores = nullptr;
        // volumen and motores are declared after bichos and are destroyed before them. Without
        // these nulls the animals would reach their own destructors with dangling pointers.
        for (auto& b : bichos) b->volumen = nullptr, b->motor = nullptr;
        g_Mundo = nullptr;
    }
};

Escena& Datos() {
    static Escena e;
    return e;
}

// One tick of every animal: forward, turning one way for a while then the other.
void BM_AnimalesAndanYNadan(benchmark::State& state) {
    Escena& e = Datos();
    if (!e.listo) {
        state.SkipWithError("the field did not load");
        return;
    }
    int32_t tick = 0;
    for (auto _ : state) {
        // Ticks 0 to 59 give 4, 60 to 119 give 8, then 4 again. The count starts from 0 on each
        // call, although the animals do not.
        const int32_t giro = (tick++ / 60) % 2 ? 8 : 4;
        for (auto& m : e.motores) {
            m->SetFlagsMovimiento(1 | giro);
            m->Tick();
        }
    }
    int nadando = 0;
    // A snapshot taken after the timed loop, not an average over the run.
    for (auto& b : e.bichos) nadando += b->tipoMotor == MotorAnimal::kNadando;
    state.counters["animales"] = double(e.motores.size());
    state.counters["nadando"] = double(nadando);
}
BENCHMARK(BM_AnimalesAndanYNadan)->Unit(benchmark::kMicrosecond);

// Baseline: as many points stepped along their headings and clamped to the same field.
void BM_PasosPlanosAnimales(benchmark::State& state) {
    struct Punto {
        float x, y;
        uint32_t angulo;
    };
    std::vector<Punto> puntos;
    for (int i = 0; i < kAnimales; i++)
        puntos.push_back(
            {100.0f + float((i * 211) % 2800), 100.0f + float((i * 97) % 1800), uint32_t(i) * 0x0B000000u});
    for (auto _ : state) {
        for (Punto& p : puntos) {
            // Adds 1/256 of a turn, so a point comes full circle in 256 ticks; the overflow is the
            // wrap.
            p.angulo += 1u << 24;
            // Read as signed, the angle falls between minus pi and pi: 0xC0000000 becomes -2^30,
            // which is minus a quarter turn.
            const double a = double(int32_t(p.angulo)) * (6.283185307179586 / 4294967296.0);
            p.x = std::fmin(std::fmax(p.x + float(5 * std::cos(a)), 0.0f), 3000.0f);
            p.y = std::fmin(std::fmax(p.y + float(5 * std::sin(a)), 0.0f), 2000.0f);
        }
        // The points are not read afterwards, so this keeps the compiler from dropping the work.
        benchmark::DoNotOptimize(puntos.data());
    }
}
BENCHMARK(BM_PasosPlanosAnimales)->Unit(benchmark::kMicrosecond);

} // namespace
