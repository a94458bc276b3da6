// The viewer's pick over 50, 200 and 1000 entities under a 3D view, beside a plain loop of the
// same radius tests over their projected positions.
#include "ConstructorDatos/EscritorGrlAnimaciones.h"
#include "ConstructorDatos/Ordenes.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEVista.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Juego/Volumenes/VolumenesDatos.h"
#include "Ventanas/V_Ventana.h"

#include "Pantalla/SupraInterfaz/VisoresPrueba.h"
#include "comun/FicherosTemporales.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

// Seconds of one plain pass of the radius tests, the best of a few batches.
double SegundosBucle(const GEProyeccion& p, const std::vector<std::unique_ptr<Bicho>>& bichos, float x, float y) {
    using Reloj = std::chrono::steady_clock;
    double mejor = 1e30;
    for (int lote = 0; lote < 7; ++lote) {
        const Reloj::time_point t0 = Reloj::now();
        for (int v = 0; v < 50; ++v) {
            int32_t n = 0;
            for (const auto& b : bichos) {
                Vec2 q;
                p.Proyecta(q, Vec3{b->pos[0], b->pos[1], b->pos[2]});
                const float dx = q.x - x, dy = q.y - y, r = b->zonaSeleccion->radio;
                n += dx * dx + dy * dy <= r * r ? 1 : 0;
            }
            benchmark::DoNotOptimize(n);
        }
        mejor = std::min(mejor, std::chrono::duration<double>(Reloj::now() - t0).count() / 50);
    }
    return mejor;
}

void BM_PickVisor(benchmark::State& estado) {
    const int32_t numBichos = int32_t(estado.range(0));
    // Two empty 3D scenarios; the viewers open the first.
    // The viewers load the world cursor's library from the data folder.
    FicherosTemporales ficheros;
    const std::vector<uint8_t> grl = GrlCursorMundo();
    EscribeFicheroDatos(ficheros.Dir().Ruta() + "/DATA/INTERFAZ/CURMUNDO.GRL", grl.data(), grl.size());
    MundoVisores m;
    Mundo& mundo = m.mundo;
    V_Ventana& raiz = m.raiz;
    GestorVisores gestor;
    gestor.SetRaiz(&raiz);
    RegistroCamara inicio;
    inicio.escenario = 0;
    if (gestor.Load(&inicio) != 0) {
        estado.SkipWithError("viewers did not load");
        return;
    }
    Visor* v = gestor.GetVisorPrincipal();
    Cilindro esfera;
    esfera.Init(12.0f, 40.0f);
    std::vector<std::unique_ptr<Bicho>> bichos;
    for (int32_t i = 0; i < numBichos; i++) {
        bichos.push_back(std::make_unique<Bicho>());
        Bicho& b = *bichos.back();
        b.zonaSeleccion = &esfera;
        b.pos[0] = float(i % 40) * 25.0f;
        b.pos[1] = float(i / 40) * 25.0f;
        b.marcasMundo |= FL_BICHO_REGISTRADO;
        mundo.AddBichoAListas(&b, 2);
    }
    mundo.AplicaColas();
    int32_t x = 0;
    const double base = SegundosBucle(v->vista->proyeccion, bichos, 100.0f, 100.0f);
    const auto inicioReloj = std::chrono::steady_clock::now();
    for (auto _ : estado) {
        PickVisor pick;
        v->Pick(pick, x, 200); // a new pixel each time: no cached floor
        x = (x + 1) % 600;
        benchmark::DoNotOptimize(pick.bicho);
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicioReloj).count();
    if (estado.iterations() > 0 && s > 0) estado.counters["xBucle"] = base * double(estado.iterations()) / s;
    for (auto& b : bichos) {
        mundo.QuitaBichoDeListas(b.get(), 2);
        b->zonaSeleccion = nullptr;
    }
    mundo.AplicaColas();
    gestor.Libera();
}

} // namespace

BENCHMARK(BM_PickVisor)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
