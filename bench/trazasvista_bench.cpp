// The vision overlay over 100 watchers, each with its cone and the bands to the 4 characters it sees,
// beside a plain loop that draws the same lines and fills the same triangles from points already
// projected.
#include "Desarrollo/TrazasBichos.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/VistaTriangular.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "comun/CamaraCenitalTrazas.h"
#include "comun/LienzoPrueba.h"
#include "comun/SectoresPrueba.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Times the drawing of vision cones in two ways over the same scene. Each benchmark builds its own
// Vigias, whose generator starts from a fixed value, so positions and headings agree between the
// two. BM_VistasTraza has DibujaVistasTraza draw straight from the world and the sector in each
// iteration. BM_VistasPlano works out its screen points before the timed loop and leaves only
// 1,000 lines and 400 triangles inside it.
constexpr int kVigias = 100;
constexpr int kVistos = 4;

// Looks down over a 640 x 480 surface: world (x, y, z) on pixel (x + 320, y - z + 240).
CamaraTraza CamaraBench() { return CamaraCenitalTrazas(0, {-320.0f, -240.0f, 1.0f}); }

struct Vigias {
    TablaSectores tabla;
    Mundo mundo;
    ColisionCilindro cilindro;
    std::vector<std::unique_ptr<Bicho>> vigias, vistos;
    std::vector<std::unique_ptr<VistaTriangular>> vistas;

    Vigias() {
        if (InstalaSectoresPrueba(tabla, {{1, 0, 4}}) != 0) std::abort();
        cilindro.Set(30, 10);
        uint32_t r = 12345;
        // A linear congruential step that wraps at 32 bits; bits 8 to 23 give a fraction from 0 up
        // to but not including 1, which is centred and scaled. azar(500) lies in [-250, 250), so
        // with the camera's 320 added x falls on pixels 70 to 569, inside the surface.
        auto azar = [&r](float escala) {
            r = r * 1103515245u + 12345u;
            return (float(r >> 8 & 0xFFFF) / 65536.0f - 0.5f) * escala;
        };
        for (int i = 0; i < kVistos * kVigias; i++) {
            auto b = std::make_unique<Bicho>("VISTO");
            b->pos[0] = azar(500), b->pos[1] = azar(400);
            b->volumen = &cilindro;
            vistos.push_back(std::move(b));
        }
        for (int i = 0; i < kVigias; i++) {
            auto b = std::make_unique<Bicho>("VIGIA");
            b->pos[0] = azar(500), b->pos[1] = azar(400);
            b->angulo = uint32_t(r);
            b->poligono = tabla.GetSector(0)->GetPoligono(0);
            auto v = std::make_unique<VistaTriangular>();
            v->SetDueno(b.get());
            v->tipo = 1;
            v->SetActiva(true);
            v->SetLongitud(150);
            v->SetAmplitud(0x30000000);
            // Each watcher gets its own block of four: watcher 2 sees vistos 8 to 11. The plain
            // loop indexes the same way, so its bands join the same pairs.
            for (int k = 0; k < kVistos; k++) {
                v->percibidos.emplace_back();
                RefSegura::Set(&v->percibidos.back().ref, vistos[size_t(i * kVistos + k)].get());
            }
            b->vista = v.get();
            mundo.AddBicho(b.get());
            vigias.push_back(std::move(b));
            vistas.push_back(std::move(v));
        }
        mundo.AplicaColas();
    }
    // The links are undone while all the objects are alive. Members are then destroyed in reverse
    // order, the views before the watchers, so without this the watchers would still point at
    // destroyed views.
    ~Vigias() {
        mundo.bichos.VaciaYAplica();
        for (auto& v : vistas) v->percibidos.clear();
        for (auto& b : vigias) b->vista = nullptr;
        for (auto& b : vistos) b->volumen = nullptr;
    }
};

void BM_VistasTraza(benchmark::State& state) {
    Vigias v;
    vista_prueba::LienzoMemoria lienzo(640, 480);
    const CamaraTraza c = CamaraBench();
    for (auto _ : state) {
        DibujaVistasTraza(lienzo.area, c, v.mundo, v.tabla.GetSector(0), 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_VistasTraza);

// The same ten lines per cone and the same triangles, projected once beforehand.
void BM_VistasPlano(benchmark::State& state) {
    Vigias v;
    vista_prueba::LienzoMemoria lienzo(640, 480);
    struct Cono {
        int32_t o[2];
        int32_t puntos[10][2];
        GEVerticeArea bandas[kVistos][3];
    };
    std::vector<Cono> conos;
    for (size_t i = 0; i < v.vigias.size(); i++) {
        const Bicho& b = *v.vigias[i];
        Cono k{};
        k.o[0] = int32_t(b.pos[0] + 320), k.o[1] = int32_t(b.pos[1] + 240);
        for (int j = 0; j < 10; j++) {
            // Maps 2^32 angle units to one full turn, then fans out from -0.5 to +0.4 radians in
            // steps of 0.1 about the heading.
            const double a = double(b.angulo) * (6.283185307179586 / 4294967296.0) + (j - 5) * 0.1;
            k.puntos[j][0] = k.o[0] + int32_t(150 * std::cos(a)), k.puntos[j][1] = k.o[1] + int32_t(150 * std::sin(a));
        }
        for (int j = 0; j < kVistos; j++) {
            const Bicho& s = *v.vistos[i * kVistos + size_t(j)];
            // The apex is the watcher, followed by the seen character's foot raised by 30 and the
            // foot itself: a character at (10, 20) gives (330, 230) and (330, 260).
            k.bandas[j][0] = {float(k.o[0]), float(k.o[1])};
            k.bandas[j][1] = {s.pos[0] + 320, s.pos[1] + 240 - 30};
            k.bandas[j][2] = {s.pos[0] + 320, s.pos[1] + 240};
        }
        conos.push_back(k);
    }
    for (auto _ : state) {
        for (Cono& k : conos) {
            for (auto& p : k.puntos) lienzo.area.DrawLinea(k.o[0], k.o[1], p[0], p[1], 0x041F, DIBUJO_NORMAL);
            for (auto& t : k.bandas) RellenaPoligonoTraza(lienzo.area, t, 3, 0x0600);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_VistasPlano);

} // namespace
