// 20 machine guns on the sloped grid sector sweeping bursts across their targets through the gun
// emplacement's animation manager (each burst restarted once over), beside a plain loop that turns
// the same start vectors and looks up the floor under each bullet point.
#include "SectorRejilla.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Vehiculos/GestorAnimCanionEstatico.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kCaniones = 20;

struct EscenaCaniones {
    Mundo mundo;
    std::unique_ptr<TablaSectores> tabla;
    std::vector<std::unique_ptr<Bicho>> caniones;
    std::vector<std::unique_ptr<Animador>> animadores;
    std::vector<std::unique_ptr<GestorAnimCanionEstatico>> gestores;
    std::vector<std::array<float, 3>> objetivos;
    bool listo = false;

    EscenaCaniones() {
        g_Mundo = &mundo;
        tabla = CargaSectorRejilla();
        if (!tabla) return;
        mundo.tablaSectores = tabla.get();
        const Sector* s = tabla->GetSector(0);
        for (int i = 0; i < kCaniones; i++) {
            auto b = std::make_unique<Bicho>("CANION");
            const float x = 150.0f + float((i * 211) % 1200), y = 150.0f + float((i * 97) % 900);
            b->pos[0] = x, b->pos[1] = y;
            b->poligono = s->FindPoligono(x, y);
            if (b->poligono) b->pos[2] = b->poligono->GetAlturaEn(x, y);
            // A side with no bullet kind: the sweep runs in full but the world's lists stay empty.
            b->bando = 7;
            auto a = std::make_unique<Animador>();
            b->animador = a.get();
            auto g = std::make_unique<GestorAnimCanionEstatico>();
            g->Init(nullptr);
            g->elevarPosicion = 0;
            g->longArcoRafaga = 60, g->ticksEntreBalas = 3;
            g->velGiroRafaga = uint32_t(0.5 * 4294967296.0 / 360.0);
            g->SetBicho(b.get());
            const float ox = x + 200.0f * float(std::cos(i)), oy = y + 200.0f * float(std::sin(i));
            objetivos.push_back({ox, oy, 0.0f});
            caniones.push_back(std::move(b));
            animadores.push_back(std::move(a));
            gestores.push_back(std::move(g));
        }
        listo = true;
    }
    ~EscenaCaniones() {
        for (auto& b : caniones) b->animador = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = nullptr;
    }
    void Dispara(size_t i) {
        GestorAnimCanionEstatico& g = *gestores[i];
        g.Dispara(objetivos[i].data(), caniones[i]->poligono, GestorAnimCanionEstatico::METRALLETA);
        // The bench's animators play nothing: the burst starts without waiting for the gun.
        g.animCanion = -1;
    }
};

EscenaCaniones& DatosCaniones() {
    static EscenaCaniones e;
    return e;
}

void BM_RafagasCanion(benchmark::State& state) {
    EscenaCaniones& e = DatosCaniones();
    if (!e.listo) {
        state.SkipWithError("the grid sector did not load");
        return;
    }
    for (auto _ : state)
        for (size_t i = 0; i < e.gestores.size(); i++) {
            if (e.gestores[i]->estadoDisparo == 0) e.Dispara(i);
            e.gestores[i]->Update();
        }
    state.counters["caniones"] = double(e.gestores.size());
}
BENCHMARK(BM_RafagasCanion)->Unit(benchmark::kMicrosecond);

// Baseline: the sweep's own work, a turned vector and a floor look-up per gun and tick.
void BM_BarridoPlano(benchmark::State& state) {
    EscenaCaniones& e = DatosCaniones();
    if (!e.listo) {
        state.SkipWithError("the grid sector did not load");
        return;
    }
    const Sector* s = e.tabla->GetSector(0);
    std::vector<double> barridos(e.caniones.size(), 0.0);
    for (auto _ : state)
        for (size_t i = 0; i < e.caniones.size(); i++) {
            const Bicho& b = *e.caniones[i];
            const double vx = e.objetivos[i][0] - b.pos[0], vy = e.objetivos[i][1] - b.pos[1];
            barridos[i] = barridos[i] > 0.3 ? -0.15 : barridos[i] + 0.0087;
            const double c = std::cos(barridos[i]), sn = std::sin(barridos[i]);
            const float x = b.pos[0] + float(vx * c - vy * sn), y = b.pos[1] + float(vx * sn + vy * c);
            const PoligonoSuelo* p = s->FindPoligono(x, y);
            benchmark::DoNotOptimize(p ? p->GetAlturaEn(x, y) : 0.0f);
        }
}
BENCHMARK(BM_BarridoPlano)->Unit(benchmark::kMicrosecond);

} // namespace
