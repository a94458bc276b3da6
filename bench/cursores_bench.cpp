// The cursors of the machine gun (the weapon's reach test) and of the binoculars (the line of sight
// over the sector grid) asked over each of 200 soldiers on a flat square, beside a plain squared
// distance test over the same positions; "xDistancia" is the plain loop's time over the figure's.
#include "ConstructorDatos/EscritorSectores.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Sentidos/Vista.h"
#include "Pantalla/AccionesInterfaz/AccionesFuego.h"
#include "SectorRejilla.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSoldados = 200;

struct Campo {
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    Bicho tirador{"COMANDO"};
    EstadoInterfazUnidad estado;
    Personaje personaje;
    Vista vista;
    std::vector<std::unique_ptr<Bicho>> soldados;
    std::vector<std::unique_ptr<Vista>> vistas;

    Campo() {
        tabla = CargaLlano(2000);
        suelo = tabla ? tabla->GetSector(0)->GetPoligono(0) : nullptr;
        tirador.pos[0] = tirador.pos[1] = 1000;
        tirador.poligono = suelo;
        tirador.interfaz = &estado;
        tirador.personaje = &personaje;
        tirador.vista = &vista;
        vista.alturaOjos = 60;
        personaje.armaMetralleta = 1;
        for (int i = 0; i < kSoldados; i++) {
            soldados.push_back(std::make_unique<Bicho>(("SOLDADO" + std::to_string(i)).c_str()));
            vistas.push_back(std::make_unique<Vista>());
            Bicho* b = soldados.back().get();
            // A spiral out to about 900 units: near ones in reach, far ones not.
            b->pos[0] = 1000 + float((i * 37) % 1800) - 900, b->pos[1] = 1000 + float((i * 53) % 1800) - 900;
            b->poligono = suelo;
            b->tipo = TPB_SOLDADO;
            b->flagsA = 0x2;
            b->vista = vistas.back().get();
            b->vista->alturaOjos = 60;
        }
    }
    ~Campo() {
        tirador.interfaz = nullptr;
        tirador.personaje = nullptr;
        tirador.vista = nullptr;
        tirador.poligono = nullptr;
        for (auto& b : soldados) b->vista = nullptr, b->poligono = nullptr;
    }
};

// The plain test: each soldier's squared distance to the shooter against a fixed range.
int32_t DistanciasPlanas(const std::vector<float>& xy, const float centro[2]) {
    int32_t dentro = 0;
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        const float dx = xy[i] - centro[0], dy = xy[i + 1] - centro[1];
        if (dx * dx + dy * dy <= 600.0f * 600.0f) dentro++;
    }
    return dentro;
}

std::vector<float> Posiciones(const Campo& c) {
    std::vector<float> xy;
    for (const auto& b : c.soldados) xy.insert(xy.end(), {b->pos[0], b->pos[1]});
    return xy;
}

// Seconds one pass of the plain test takes, the best of a few batches.
double SegundosDistancias(const std::vector<float>& xy, const float centro[2]) {
    using Reloj = std::chrono::steady_clock;
    double mejor = 1e30;
    for (int lote = 0; lote < 7; lote++) {
        const Reloj::time_point t0 = Reloj::now();
        for (int v = 0; v < 2000; v++) benchmark::DoNotOptimize(DistanciasPlanas(xy, centro));
        mejor = std::min(mejor, std::chrono::duration<double>(Reloj::now() - t0).count() / 2000);
    }
    return mejor;
}

void PonRazonDistancia(benchmark::State& st, double base, std::chrono::steady_clock::time_point inicio) {
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    if (st.iterations() > 0 && s > 0) st.counters["xDistancia"] = base * double(st.iterations()) / s;
}

template <class A> void CursoresSobreSoldados(benchmark::State& st) {
    Campo c;
    if (!c.suelo) {
        st.SkipWithError("the sector did not load");
        return;
    }
    A accion;
    accion.Init();
    InfoPuntero info;
    info.poligono = c.suelo;
    const float centro[2] = {c.tirador.pos[0], c.tirador.pos[1]};
    const double base = SegundosDistancias(Posiciones(c), centro);
    const auto inicio = std::chrono::steady_clock::now();
    for (auto _ : st) {
        int32_t suma = 0;
        for (const auto& b : c.soldados) {
            info.bicho = b.get();
            info.mundo[0] = b->pos[0], info.mundo[1] = b->pos[1];
            suma += accion.GetCursor(info, &c.tirador);
        }
        benchmark::DoNotOptimize(suma);
    }
    PonRazonDistancia(st, base, inicio);
}

void BM_CursorMetralleta200(benchmark::State& st) { CursoresSobreSoldados<AIDispararMetralleta>(st); }
BENCHMARK(BM_CursorMetralleta200);

void BM_CursorPrismaticos200(benchmark::State& st) { CursoresSobreSoldados<AIPrismaticos>(st); }
BENCHMARK(BM_CursorPrismaticos200);

void BM_DistanciasPlanas200(benchmark::State& st) {
    Campo c;
    const std::vector<float> xy = Posiciones(c);
    const float centro[2] = {c.tirador.pos[0], c.tirador.pos[1]};
    for (auto _ : st) benchmark::DoNotOptimize(DistanciasPlanas(xy, centro));
}
BENCHMARK(BM_DistanciasPlanas200);

} // namespace
