// The world sound manager's tick with 100 positioned loops of 10 points each, beside its baseline:
// projecting the same 1,000 points through the listener's projection.
#include "Juego/Sonidos/GestorSndFis.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kLoops = 100;
constexpr int kPuntos = 10;

std::vector<Vec3> Puntos() {
    std::vector<Vec3> p;
    for (int l = 0; l < kLoops; l++)
        for (int i = 0; i < kPuntos; i++) p.push_back(Vec3{float(l * 37 % 900 - 450 + i * 20), float(l), float(i * 7)});
    return p;
}

GEProyeccion Proyeccion() {
    GEProyeccion p;
    p.Init(ANGULO_90 / 3, ANGULO_40, Vec3{400.0f, 300.0f, 0.0f});
    return p;
}

void BM_ProyectaPuntos(benchmark::State& st) {
    const std::vector<Vec3> p = Puntos();
    const GEProyeccion proy = Proyeccion();
    for (auto _ : st) {
        float suma = 0.0f;
        for (const Vec3& v : p) {
            Vec2 s;
            proy.Proyecta(s, v);
            suma += s.x + s.y;
        }
        benchmark::DoNotOptimize(suma);
    }
}
BENCHMARK(BM_ProyectaPuntos);

void BM_UpdateLoopsPosicionados(benchmark::State& st) {
    const std::vector<Vec3> p = Puntos();
    GestorSndFis g;
    g.Carga();
    const int32_t rect[4] = {0, 0, 800, 600};
    g.SetOyente(0, true, Proyeccion(), rect, 1.0f, 0);
    // Keys with no repeat interval, so every loop starts.
    const int32_t clave = GetTablaTiposSonido()[300].clave;
    for (int l = 0; l < kLoops; l++) g.PlaySonidoLoopEnPosiciones(clave, &p[size_t(l * kPuntos)], kPuntos, 0, 1.0f, 3);
    for (auto _ : st) {
        g.Update();
        benchmark::ClobberMemory();
    }
    st.counters["loops"] = double(g.GetLoops().size());
}
BENCHMARK(BM_UpdateLoopsPosicionados);

} // namespace
