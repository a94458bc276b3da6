// A kind-3 explosion tested against 20 explosion detectors and 20 breakable wall lines on the
// generated grid sector, beside bare circle tests of the same points; and a trip rope's pass among
// 100 walkers, beside a plain loop of distances to its segment.
#include "SectorRejilla.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/Cuerda.h"
#include "Juego/ObjetosMundo/GestorDetectoresExplosion.h"
#include "Juego/ObjetosMundo/GestorParedesRompibles.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Times two tests of the world's objects, a blast against detectors and walls and a rope against
// walkers, each next to the bare geometry for the same points. One scene, built on the first call
// and shared by the benchmarks, lays everything out by formula on the grid sector, so each run
// measures the same layout. The blast tests go straight over the scene's own lists, while the
// walkers are also entered in the sector's character grid. The scene publishes its world through
// g_Mundo and marks itself ready only at the end of its setup.
constexpr int kDetectores = 20, kLineas = 20, kCaminantes = 100;

struct Voladura {
    Mundo mundo;
    std::unique_ptr<TablaSectores> tabla;
    ColisionCilindro cilindro;
    std::vector<std::unique_ptr<GestorDetectoresExplosion>> detectores;
    std::vector<LineaParedRompible> lineas;
    Explosion explosion;
    std::vector<std::unique_ptr<Bicho>> caminantes;
    Cuerda cuerda;
    bool listo = false;

    Voladura() {
        g_Mundo = &mundo;
        tabla = CargaSectorRejilla();
        if (!tabla) return;
        mundo.tablaSectores = tabla.get();
        Sector* s = tabla->GetSector(0);
        // The blast sits on the floor: its height is read from the polygon under (700, 600), and
        // that same polygon is handed to Inicia.
        const float centro[3] = {700, 600, s->FindPoligono(700, 600)->GetAlturaEn(700, 600)};
        explosion.Inicia(centro, s->FindPoligono(700, 600), 80, 80, 60, 0, 20, 3, nullptr);
        cilindro.Set(40, 20);
        // Rings from 40 to 230 units round the blast: about half within reach.
        for (int i = 0; i < kDetectores; i++) {
            auto d = std::make_unique<GestorDetectoresExplosion>();
            // Each detector is 10 units further out and 0.7 radians further round than the one
            // before, so the last, at radius 230, is at 13.3 radians, a little over two turns.
            const float a = float(i) * 0.7f, r = 40.0f + float(i) * 10.0f;
            d->pos[0] = centro[0] + r * std::cos(a), d->pos[1] = centro[1] + r * std::sin(a);
            d->pos[2] = s->FindPoligono(d->pos[0], d->pos[1])->GetAlturaEn(d->pos[0], d->pos[1]);
            d->escenario = 0;
            // The detectors share this one cylinder and do not own it; the destructor takes it
            // away from them again.
            d->volumen = &cilindro;
            d->cargado = 1;
            detectores.push_back(std::move(d));
        }
        for (int i = 0; i < kLineas; i++) {
            LineaParedRompible l;
            l.escenario = 0;
            const float y = centro[1] - 200.0f + float(i) * 20.0f;
            l.ini[0] = centro[0] - 100, l.ini[1] = y, l.ini[2] = centro[2];
            l.fin[0] = centro[0] + 100, l.fin[1] = y, l.fin[2] = centro[2];
            l.altura = 80;
            lineas.push_back(l);
        }
        // Walkers scattered over a 400 by 400 square, the rope across its middle.
        for (int i = 0; i < kCaminantes; i++) {
            auto b = std::make_unique<Bicho>("W");
            // 37 and 53 share no factor with 400, so no two of the 100 walkers have the same x or
            // the same y. Walker 11 gets x = 500 + 407 % 400 = 507 and y = 400 + 583 % 400 = 583.
            b->pos[0] = 500.0f + float((i * 37) % 400), b->pos[1] = 400.0f + float((i * 53) % 400);
            b->poligono = s->FindPoligono(b->pos[0], b->pos[1]);
            b->pos[2] = b->poligono->GetAlturaEn(b->pos[0], b->pos[1]);
            b->escenario = 0;
            // The grid is handed a plain pointer; moving the unique_ptr into the list afterwards
            // does not change the character's address.
            s->rejillasBichos[0].AddBicho(b.get());
            caminantes.push_back(std::move(b));
        }
        cuerda.Reset(0);
        const float a[3] = {520, 600, -1000}, b[3] = {880, 610, -1000};
        cuerda.SetExtremos(a, b, 0);
        cuerda.Reconstruye(true);
        listo = true;
    }
    ~Voladura() {
        // The cylinder is a member of the scene, so the detectors must not be left able to touch
        // or release it when they are destroyed.
        for (auto& d : detectores) d->volumen = nullptr;
        // The walkers are destroyed before the sector table, so the grid is emptied first and
        // keeps no pointers to them.
        if (tabla) tabla->GetSector(0)->rejillasBichos[0].Vacia();
        mundo.tablaSectores = nullptr;
        g_Mundo = nullptr;
    }
};

Voladura& Datos() {
    static Voladura v;
    return v;
}

void BM_ExplosionDetectoresYParedes(benchmark::State& st) {
    Voladura& v = Datos();
    if (!v.listo) {
        st.SkipWithError("the grid sector did not load");
        return;
    }
    for (auto _ : st) {
        int alcanzados = 0;
        for (const auto& d : v.detectores) alcanzados += d->Alcanza(v.explosion) ? 1 : 0;
        // Scratch space for the impact's details, overwritten as the lines are tested; just the
        // yes or no result is counted.
        ImpactoPared r{};
        for (const LineaParedRompible& l : v.lineas)
            alcanzados += GestorParedesRompibles::Impacto(l, v.explosion, r) ? 1 : 0;
        benchmark::DoNotOptimize(alcanzados);
    }
}
BENCHMARK(BM_ExplosionDetectoresYParedes);

// Baseline: the same points and lines' middles against the blast's circle.
void BM_CirculosDesnudos(benchmark::State& st) {
    Voladura& v = Datos();
    const float r2 = v.explosion.radio * v.explosion.radio;
    for (auto _ : st) {
        int dentro = 0;
        for (const auto& d : v.detectores) {
            const float dx = d->pos[0] - v.explosion.pos[0], dy = d->pos[1] - v.explosion.pos[1];
            dentro += dx * dx + dy * dy < r2 ? 1 : 0;
        }
        for (const LineaParedRompible& l : v.lineas) {
            // Both ends are 100 units from the blast's x, so the middle has the same x and the
            // distance is the difference in y alone.
            const float dy = l.ini[1] - v.explosion.pos[1];
            dentro += dy * dy < r2 ? 1 : 0;
        }
        benchmark::DoNotOptimize(dentro);
    }
}
BENCHMARK(BM_CirculosDesnudos);

// The rope lies far below the walkers: every one near it is tested, none trips it.
void BM_CuerdaEntreCaminantes(benchmark::State& st) {
    Voladura& v = Datos();
    if (!v.listo) {
        st.SkipWithError("the grid sector did not load");
        return;
    }
    for (auto _ : st) benchmark::DoNotOptimize(v.cuerda.Update());
    st.counters["caminantes"] = double(v.caminantes.size());
}
BENCHMARK(BM_CuerdaEntreCaminantes);

// Baseline: every walker's distance to the rope's segment.
void BM_DistanciasASegmento(benchmark::State& st) {
    Voladura& v = Datos();
    const float* a = v.cuerda.GetExtremoA();
    const float* b = v.cuerda.GetExtremoB();
    // The rope goes 360 along x and 10 along y, so l2 = 129600 + 100 = 129700.
    const float dx = b[0] - a[0], dy = b[1] - a[1], l2 = dx * dx + dy * dy;
    for (auto _ : st) {
        int cerca = 0;
        for (const auto& w : v.caminantes) {
            // t is how far along the rope the walker's nearest point lies, 0 at one end and 1 at
            // the other. For a walker at (700, 605), t = (180 * 360 + 5 * 10) / 129700 = 0.5.
            const float t = ((w->pos[0] - a[0]) * dx + (w->pos[1] - a[1]) * dy) / l2;
            // A walker beyond either end is passed over, not measured to that end, so it is not
            // counted however close it is.
            if (t < 0 || t > 1) continue;
            const float fx = a[0] + dx * t - w->pos[0], fy = a[1] + dy * t - w->pos[1];
            // 144 is 12 squared: a walker counts when it is less than 12 units from the rope.
            cerca += fx * fx + fy * fy < 144.0f ? 1 : 0;
        }
        benchmark::DoNotOptimize(cerca);
    }
}
BENCHMARK(BM_DistanciasASegmento);

} // namespace
