// A game frame of 1, 4 and 6 viewers at 640 x 480 (layouts 0, 6 and 9) over empty 3D scenes,
// beside a memset of the same frame.
#include "ConstructorDatos/EscritorGrlAnimaciones.h"
#include "ConstructorDatos/Ordenes.h"
#include "EngineGrafico/GEEscena.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "Ventanas/V_Ventana.h"

#include "Pantalla/SupraInterfaz/VisoresPrueba.h"
#include "comun/FicherosTemporales.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

// Seconds one memset of the frame takes, the best of a few batches.
double SegundosMemset(std::vector<uint16_t>& marco) {
    using Reloj = std::chrono::steady_clock;
    double mejor = 1e30;
    for (int lote = 0; lote < 7; ++lote) {
        const Reloj::time_point t0 = Reloj::now();
        for (int v = 0; v < 20; ++v) {
            std::memset(marco.data(), v, marco.size() * sizeof(uint16_t));
            benchmark::ClobberMemory();
        }
        mejor = std::min(mejor, std::chrono::duration<double>(Reloj::now() - t0).count() / 20);
    }
    return mejor;
}

void BM_FrameVisores(benchmark::State& estado) {
    const int32_t layout = int32_t(estado.range(0));
    // Two empty 3D scenarios; the viewers open the first.
    // The viewers load the world cursor's library from the data folder.
    FicherosTemporales ficheros;
    const std::vector<uint8_t> grl = GrlCursorMundo();
    EscribeFicheroDatos(ficheros.Dir().Ruta() + "/DATA/INTERFAZ/CURMUNDO.GRL", grl.data(), grl.size());
    MundoVisores m;
    V_Ventana& raiz = m.raiz;
    GestorVisores gestor;
    gestor.SetRaiz(&raiz);
    RegistroCamara inicio;
    inicio.escenario = 0;
    if (gestor.Load(&inicio) != 0) {
        estado.SkipWithError("viewers did not load");
        return;
    }
    gestor.SetLayout(layout, true, nullptr);
    GESuperficieMemoria superficie;
    superficie.CreaOffscreen(640, 480, 16, 0xF800, 0x07E0, 0x001F);
    GEAreaDibujo area;
    area.Init(&superficie);
    std::vector<uint16_t> marco(size_t(640 * 480));
    const double base = SegundosMemset(marco);
    const auto inicioReloj = std::chrono::steady_clock::now();
    for (auto _ : estado) {
        raiz.Draw(area);
        benchmark::ClobberMemory();
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicioReloj).count();
    if (estado.iterations() > 0 && s > 0) estado.counters["xMemset"] = base * double(estado.iterations()) / s;
    estado.counters["visores"] = double(gestor.numMostrados);
    gestor.Libera();
}

} // namespace

BENCHMARK(BM_FrameVisores)->Arg(0)->Arg(6)->Arg(9)->Unit(benchmark::kMicrosecond);
