// The walking step of 50, 200 and 450 walkers on the grid sector (turn, facing, queue slow-down
// against the walker ahead, floor walk and apply), beside as many bare straight moves without
// floor or crowd tests.
#include "SectorRejilla.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct Andarines {
    std::unique_ptr<TablaSectores> tabla;
    std::vector<std::unique_ptr<Bicho>> bichos;
    std::vector<std::unique_ptr<MotorPeaton>> motores;

    explicit Andarines(int n) : tabla(CargaSectorRejilla()) {
        Sector* s = tabla ? tabla->GetSector(0) : nullptr;
        for (int i = 0; s && i < n; i++) {
            bichos.push_back(std::make_unique<Bicho>("A"));
            Bicho& b = *bichos.back();
            motores.push_back(std::make_unique<MotorPeaton>());
            MotorPeaton& m = *motores.back();
            m.SetBicho(&b);
            b.motor = &m;
            m.estadoPeaton = 37;
            m.flags |= Motor::kActivo;
            m.velocidad = 2;
            m.velAngular = GradosAAnguloMotor(15);
            Coloca(i);
            // Columns of ten, each walker behind the one before it.
            if (i % 10) m.contactosA.push_back(bichos[size_t(i - 1)].get());
        }
    }
    ~Andarines() {
        for (auto& b : bichos) b->motor = nullptr;
    }
    void Coloca(int i) {
        Bicho& b = *bichos[size_t(i)];
        MotorPeaton& m = *motores[size_t(i)];
        b.pos[0] = 20.0f + float(i % 10) * 12.0f;
        b.pos[1] = 20.0f + float(i / 10) * 25.0f;
        b.poligono = tabla->GetSector(0)->FindPoligono(b.pos[0], b.pos[1]);
        b.pos[2] = b.poligono ? b.poligono->GetAlturaEn(b.pos[0], b.pos[1]) : 0;
        b.angulo = 0;
        m.puntoDestino[0] = 1400;
        m.puntoDestino[1] = b.pos[1] + 10;
        m.anguloDestino = RumboDe(m.puntoDestino[0] - b.pos[0], m.puntoDestino[1] - b.pos[1]);
    }
};

void BM_PasoAndarEnRejilla(benchmark::State& st) {
    Andarines a(int(st.range(0)));
    if (a.motores.empty()) return st.SkipWithError("no grid sector");
    for (auto _ : st)
        for (size_t i = 0; i < a.motores.size(); i++) {
            MotorPeaton& m = *a.motores[i];
            m.CalculaGiro();
            m.AplicaAnguloDestino();
            m.PasoAndar(false);
            if (m.PasoValido(m.pasoMov))
                m.AplicaPosicionDestino();
            else
                a.Coloca(int(i));
        }
    st.SetItemsProcessed(int64_t(st.iterations()) * st.range(0));
}

// The baseline: the same walkers moved along a fixed vector, no turn, floor or crowd test.
void BM_PasoRectoSinPruebas(benchmark::State& st) {
    Andarines a(int(st.range(0)));
    if (a.motores.empty()) return st.SkipWithError("no grid sector");
    for (auto _ : st)
        for (auto& b : a.bichos) {
            b->pos[0] += 2;
            if (b->pos[0] > 1400) b->pos[0] = 20;
            benchmark::DoNotOptimize(b->pos);
        }
    st.SetItemsProcessed(int64_t(st.iterations()) * st.range(0));
}

} // namespace

BENCHMARK(BM_PasoAndarEnRejilla)->Arg(50)->Arg(200)->Arg(450);
BENCHMARK(BM_PasoRectoSinPruebas)->Arg(50)->Arg(200)->Arg(450);
