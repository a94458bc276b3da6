// 30 wheeled and 10 tracked vehicles under direct control driving forward and turning on the
// generated grid sector until they meet its border and each other, beside a plain step loop that
// moves as many points by the same speeds.
#include "SectorRejilla.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Motores/MotorOrugas.h"
#include "Juego/Motores/MotorRuedas.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kRuedas = 30, kOrugas = 10;

struct Escena {
    Mundo mundo;
    std::unique_ptr<TablaSectores> tabla;
    std::vector<std::unique_ptr<Bicho>> bichos;
    std::vector<std::unique_ptr<Motor>> motores;
    ColisionCilindro volumen;
    bool listo = false;

    void Nuevo(int i, std::unique_ptr<Motor> m) {
        auto b = std::make_unique<Bicho>("V");
        const float x = 100.0f + float((i * 211) % 1300), y = 100.0f + float((i * 97) % 1000);
        b->pos[0] = x, b->pos[1] = y;
        b->poligono = tabla->GetSector(0)->FindPoligono(x, y);
        if (b->poligono) b->pos[2] = b->poligono->GetAlturaEn(x, y);
        b->volumen = &volumen;
        b->tipoColision = 3;
        b->angulo = uint32_t(i) * 0x0B000000u;
        b->motor = m.get();
        m->Init(nullptr, b.get());
        m->Resincroniza();
        m->SetVelocidadVehiculo(GradosAAnguloMotor(4), 3, 5, 7, 0);
        mundo.categorias[3].miembros.Add(b.get());
        bichos.push_back(std::move(b));
        motores.push_back(std::move(m));
    }

    Escena() {
        g_Mundo = &mundo;
        tabla = CargaSectorRejilla();
        if (!tabla) return;
        mundo.tablaSectores = tabla.get();
        volumen.Set(30, 25);
        for (int i = 0; i < kRuedas; i++) Nuevo(i, std::make_unique<MotorRuedas>());
        for (int i = kRuedas; i < kRuedas + kOrugas; i++) Nuevo(i, std::make_unique<MotorOrugas>());
        listo = true;
    }
    ~Escena() {
        mundo.categorias[3].miembros.Vacia();
        mundo.tablaSectores = nullptr;
        for (auto& b : bichos) b->volumen = nullptr, b->motor = nullptr;
        g_Mundo = nullptr;
    }
};

Escena& Datos() {
    static Escena e;
    return e;
}

// One tick of every motor: forward in third gear, turning one way for a while then the other.
void BM_VehiculosContraMuros(benchmark::State& state) {
    Escena& e = Datos();
    if (!e.listo) {
        state.SkipWithError("the grid sector did not load");
        return;
    }
    int32_t tick = 0;
    for (auto _ : state) {
        const int32_t giro = (tick++ / 40) % 2 ? 8 : 4;
        for (auto& m : e.motores) {
            m->SetFlagsMovimiento(0x80 | 1 | giro);
            m->Tick();
        }
    }
    state.counters["vehiculos"] = double(e.motores.size());
}
BENCHMARK(BM_VehiculosContraMuros)->Unit(benchmark::kMicrosecond);

// Baseline: as many points stepped along their headings and clamped to the same area.
void BM_PasosPlanos(benchmark::State& state) {
    struct Punto {
        float x, y;
        uint32_t angulo;
    };
    std::vector<Punto> puntos;
    for (int i = 0; i < kRuedas + kOrugas; i++)
        puntos.push_back(
            {100.0f + float((i * 211) % 1300), 100.0f + float((i * 97) % 1000), uint32_t(i) * 0x0B000000u});
    for (auto _ : state) {
        for (Punto& p : puntos) {
            p.angulo += 1u << 24;
            const double a = double(int32_t(p.angulo)) * (6.283185307179586 / 4294967296.0);
            p.x = std::fmin(std::fmax(p.x + float(7 * std::cos(a)), 0.0f), 1500.0f);
            p.y = std::fmin(std::fmax(p.y + float(7 * std::sin(a)), 0.0f), 1200.0f);
        }
        benchmark::DoNotOptimize(puntos.data());
    }
}
BENCHMARK(BM_PasosPlanos)->Unit(benchmark::kMicrosecond);

} // namespace
