// The world's contact pass with 300 walkers, 30 moving vehicles with warning zones, 50 street
// lamps and 10 flee circles on the generated grid sector, beside a plain all-pairs distance loop
// over the same bodies.
#include "SectorRejilla.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Motores/ZonaAvisoAtropello.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/Farola.h"
#include "Juego/ObjetosMundo/GestorAtropellos.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kPeatones = 300, kVehiculos = 30, kFarolas = 50, kHuidas = 10;

// Reports a constant speed, so a vehicle counts as moving although nothing drives it; the walkers
// get a plain Motor.
class MotorVehiculo : public Motor {
public:
    float GetVelocidadMax() override { return 4.0f; }
    float GetVelocidad() override { return 4.0f; }
};

struct Escena {
    Mundo mundo;
    std::unique_ptr<TablaSectores> tabla;
    std::vector<std::unique_ptr<Bicho>> bichos;
    std::vector<std::unique_ptr<Motor>> motores;
    ColisionCilindro peaton, vehiculo;
    GestorAtropellos gestor;
    std::vector<Bicho*> todos;
    bool listo = false;

    Bicho* Nuevo(float x, float y, Motor* m, VolColision* v, uint32_t clase) {
        Sector* s = tabla->GetSector(0);
        auto b = std::make_unique<Bicho>("B");
        b->pos[0] = x, b->pos[1] = y;
        // The polygon may be null, and the height then keeps its initial value.
        b->poligono = s->FindPoligono(x, y);
        if (b->poligono) b->pos[2] = b->poligono->GetAlturaEn(x, y);
        b->escenario = 0;
        b->volumen = v;
        b->tipoColision = clase;
        b->motor = m;
        m->SetBicho(b.get());
        mundo.categorias[3].miembros.Add(b.get());
        todos.push_back(b.get());
        bichos.push_back(std::move(b));
        return todos.back();
    }

    Escena() {
        g_Mundo = &mundo;
        tabla = CargaSectorRejilla();
        if (!tabla) return;
        mundo.tablaSectores = tabla.get();
        peaton.Set(60, 12);
        vehiculo.Set(50, 40);
        for (int i = 0; i < kPeatones; i++) {
            motores.push_back(std::make_unique<Motor>());
            // Walker 40, for example, has 1480 % 1450 = 30 and 2120 % 1150 = 970, so it starts at
            // (50, 990).
            Nuevo(20.0f + float((i * 37) % 1450), 20.0f + float((i * 53) % 1150), motores.back().get(), &peaton, 4);
        }
        for (int i = 0; i < kVehiculos; i++) {
            auto m = std::make_unique<MotorVehiculo>();
            auto* z = new ZonaAvisoAtropello();
            // In the vehicle's own frame the front zone spans x from 40 to 140 and the rear one x
            // from -120 to -40, both 80 wide.
            const Vertice2D d[4] = {{40, -40}, {140, -40}, {140, 40}, {40, 40}};
            const Vertice2D t[4] = {{-40, -40}, {-40, 40}, {-120, 40}, {-120, -40}};
            // The four polygons are given their size before any corner is written. The two
            // Colocada ones get no coordinates here.
            for (Poligono2D* p : {&z->delante, &z->delanteColocada, &z->detras, &z->detrasColocada})
                p->SetNumVertices(4);
            for (int k = 0; k < 4; k++) z->delante.GetVertices()[k] = d[k], z->detras.GetVertices()[k] = t[k];
            z->aristasDelante[0][1] = 1, z->aristasDelante[1][0] = 3, z->aristasDelante[1][1] = 2;
            z->aristasDetras[0][1] = 3, z->aristasDetras[1][0] = 1, z->aristasDetras[1][1] = 2;
            z->cargado = 1;
            Bicho* b = Nuevo(100.0f + float((i * 211) % 1300), 100.0f + float((i * 97) % 1000), m.get(), &vehiculo, 3);
            m->zonasAviso = z;
            // The flag goes with the zonasAviso pointer set just above; the other flags of the
            // motor are kept.
            m->flags |= Motor::kZonasAviso;
            // Steps of 1/32 of the 32-bit range: the last vehicle gets 29 * 0x08000000 =
            // 0xE8000000, so no two share an angle.
            b->angulo = uint32_t(i) * 0x08000000u;
            motores.push_back(std::move(m));
        }
        for (int i = 0; i < kFarolas; i++) {
            auto* f = new Farola();
            f->pos[0] = 30.0f + float((i * 131) % 1400), f->pos[1] = 30.0f + float((i * 71) % 1100);
            f->escenario = 0;
            f->volumen.Set(100, 4);
            f->cargado = 1;
            // The list takes the raw pointer, and BorraFarolas in the destructor clears the lamps
            // out of the world.
            mundo.farolas.Add(f);
        }
        for (int i = 0; i < kHuidas; i++) {
            Mundo::CirculoHuida c;
            c.escenario = 0;
            // The circles stand in a row at y = 600, with x from 150 to 1500.
            c.centro[0] = 150.0f * float(i + 1), c.centro[1] = 600;
            c.radio = 60, c.altura = 200;
            mundo.circulosHuida.push_back(c);
        }
        gestor.Reset();
        listo = true;
    }
    ~Escena() {
        // The world's lists are emptied while the bodies still exist.
        mundo.categorias[3].miembros.Vacia();
        mundo.BorraFarolas();
        mundo.tablaSectores = nullptr;
        // The volumes and motors are declared after bichos and so are destroyed before it. Cutting
        // the pointers here keeps a body from holding one to something already gone.
        for (auto& b : bichos) b->volumen = nullptr, b->motor = nullptr;
        g_Mundo = nullptr;
    }
};

Escena& Datos() {
    static Escena e;
    return e;
}

void BM_GestorAtropellos(benchmark::State& state) {
    Escena& e = Datos();
    if (!e.listo) {
        state.SkipWithError("the grid sector did not load");
        return;
    }
    for (auto _ : state) {
        // Indexes 300 to 329 are the vehicles, because the constructor adds the walkers first. The
        // bit is set again before every Update, so a pass does not depend on what the last one
        // left.
        for (int i = kPeatones; i < kPeatones + kVehiculos; i++) e.todos[size_t(i)]->flagsEstado |= 0x4000;
        // Lamps stand again each pass so every pass tests them.
        for (IteradorLista<Farola*> it(e.mundo.farolas); !it.IsFin(); it.Next()) it.Get()->derribada = 0;
        e.gestor.Update();
    }
    state.counters["cuerpos"] = double(e.todos.size());
}
BENCHMARK(BM_GestorAtropellos)->Unit(benchmark::kMicrosecond);

// Baseline: every pair of bodies compared by squared distance.
void BM_TodosLosPares(benchmark::State& state) {
    Escena& e = Datos();
    for (auto _ : state) {
        int contactos = 0;
        for (size_t i = 0; i < e.todos.size(); i++)
            for (size_t j = i + 1; j < e.todos.size(); j++) {
                const float dx = e.todos[i]->pos[0] - e.todos[j]->pos[0], dy = e.todos[i]->pos[1] - e.todos[j]->pos[1];
                // Comparing with 576, which is 24 squared, avoids the square root. Height is
                // ignored, and a distance of exactly 24 counts. With 330 bodies each pass compares
                // 330 * 329 / 2 = 54285 pairs.
                contactos += dx * dx + dy * dy <= 576.0f;
            }
        benchmark::DoNotOptimize(contactos);
    }
    state.counters["cuerpos"] = double(e.todos.size());
}
BENCHMARK(BM_TodosLosPares)->Unit(benchmark::kMicrosecond);

} // namespace
