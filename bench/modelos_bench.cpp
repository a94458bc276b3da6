// Posing a 60-bone model and transforming its 500 vertices to the screen, beside a plain loop that
// moves the same vertices by one matrix (the baseline the figure is read against: "xBucle" is how
// many such loops one pose and transform cost).
#include "ConstructorDatos/EscritorModelos.h"
#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GEObjetoMalla.h"
#include "EngineGrafico/GEProyeccion.h"
#include "comun/FicheroMemoria.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kHuesos = 60;
constexpr uint32_t kVertices = 500;

// A tree of 60 bones (each hangs from the one half its index), 500 vertices shared out in order,
// one track per bone with a turn and a shift over 20 frames.
std::unique_ptr<GEDatosAnimacion3d> Modelo() {
    ModeloEscrito m;
    m.version = "1060";
    MaterialModeloEscrito t;
    t.ancho = t.alto = 8;
    m.materiales.push_back(t);
    ObjetoModeloEscrito o;
    o.nombre = "Cuerpo";
    for (uint32_t v = 0; v < kVertices; v++)
        o.vertices.insert(o.vertices.end(), {std::sin(float(v)) * 10, std::cos(float(v)) * 10, float(v % 50)});
    AnimacionModeloEscrita a;
    a.nombre = "BUCLE";
    a.f = 19;
    for (uint32_t b = 0; b < kHuesos; b++) {
        o.rangos.push_back(b * kVertices / kHuesos);
        o.rangos.push_back((b + 1) * kVertices / kHuesos);
        m.huesos.push_back({b == 0 ? -1 : int32_t(b / 2), float(b % 7), float(b % 5), float(b), "", 0});
        PistaModeloEscrita p;
        for (float tiempo : {0.0f, 10.0f, 20.0f}) {
            ClaveModeloEscrita c;
            c.tiempo = tiempo;
            c.p[0] = tiempo * 0.1f;
            float ang = tiempo == 10.0f ? 0.4f : 0.0f;
            c.q[1] = std::sin(ang / 2);
            c.q[3] = std::cos(ang / 2);
            p.claves.push_back(c);
        }
        m.pistas.push_back(p);
        a.pares.push_back({b, int32_t(b)});
    }
    m.objetos.push_back(o);
    m.animaciones.push_back(a);
    auto d = std::make_unique<GEDatosAnimacion3d>();
    FicheroMemoria f(EscribeModelo(m));
    return d->Lee(&f, 0) == 0 ? std::move(d) : nullptr;
}

// One pass of the baseline: every vertex times one matrix, plus an offset.
void Bucle(const std::vector<float>& v, std::vector<VerticePantalla>& out, const float* m) {
    for (uint32_t i = 0; i < kVertices; i++) {
        const float* p = &v[size_t(i) * 3];
        out[i].x = m[0] * p[0] + m[1] * p[1] + m[2] * p[2] + 3.0f;
        out[i].y = m[3] * p[0] + m[4] * p[1] + m[5] * p[2] + 4.0f;
        out[i].SetProf(m[6] * p[0] + m[7] * p[1] + m[8] * p[2] + 5.0f);
    }
}

double SegundosBucle(const std::vector<float>& v, const float* m) {
    using Reloj = std::chrono::steady_clock;
    std::vector<VerticePantalla> out(kVertices);
    double mejor = 1e30;
    for (int lote = 0; lote < 7; lote++) {
        const Reloj::time_point t0 = Reloj::now();
        for (int i = 0; i < 2000; i++) {
            Bucle(v, out, m);
            benchmark::ClobberMemory();
        }
        mejor = std::min(mejor, std::chrono::duration<double>(Reloj::now() - t0).count() / 2000);
    }
    return mejor;
}

void BM_PoseYVertices(benchmark::State& estado) {
    std::unique_ptr<GEDatosAnimacion3d> d = Modelo();
    if (!d) {
        estado.SkipWithError("model did not load");
        return;
    }
    GEAnimacion3d anim;
    anim.Init(d.get());
    d->GetAnimaciones()->SetBucle(0, true);
    anim.SetAnimacion(0, 0.0f, true);
    GEObjetoMalla* malla = d->GetMalla();
    GEBufferNodos nodos;
    GEMallaBuffer buf;
    GEProyeccion proy;
    proy.Init(0x15555555u, ANGULO_40, Vec3{320, 240, 0});
    GEPerspectiva3D cam;
    const double base = SegundosBucle(malla->GetGeometria()->objetos[0].vertices, proy.m);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : estado) {
        anim.AvanzaDelta(0.37f);
        malla->CalculaPose(&anim.params, nodos, nullptr, 0, nullptr);
        malla->TransformaVertices(&anim.params, nodos, buf, 0, proy, cam);
        benchmark::ClobberMemory();
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (estado.iterations() > 0 && base > 0) estado.counters["xBucle"] = s / double(estado.iterations()) / base;
    estado.SetItemsProcessed(int64_t(estado.iterations()) * kVertices);
}

BENCHMARK(BM_PoseYVertices);

} // namespace
