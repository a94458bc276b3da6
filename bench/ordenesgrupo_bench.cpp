// A formation walk of ten characters (the group walk's click on a flat square, orders handed to a
// panel that drops them) beside a plain nearest-free-slot loop over the same layout; and the
// MULTIPLE panel's element requests for ten selected characters.
#include "ConstructorDatos/EscritorSectores.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Geometria/Sector.h"
#include "Pantalla/AccionesInterfaz/OrdenesGrupo.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/PanelMultiple.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "SectorRejilla.h"
#include "Sonido/EventoInput.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Times the click that sends ten characters to a formation, a plain slot-picking loop to compare
// it with, and a panel's element requests for the same ten. A fixture puts the characters in a row
// on flat ground, selects them, and makes its own counting panel the active one through
// g_SupraInterfaz, so that the walk order finds its receiver through that global. The panel counts
// the orders it is handed and carries none of them out. The globals and the order tables are set
// up by the fixture and taken down with it, so a benchmark must build one before it asks for a
// group order.
class PanelSumidero : public SubInterfaz {
public:
    void OnOrdenBicho(const Orden&, Bicho*) override { ++dadas; }
    int64_t dadas = 0;
};

struct GrupoDiez {
    std::unique_ptr<TablaSectores> tabla;
    std::vector<std::unique_ptr<Bicho>> bichos;
    std::vector<std::unique_ptr<EstadoInterfazUnidad>> estados;
    std::vector<std::unique_ptr<Personaje>> personajes;
    SeleccionGrupo sel;
    SupraInterfaz supra;
    PanelSumidero panel;
    PoligonoSuelo* suelo = nullptr;

    GrupoDiez() {
        tabla = CargaLlano(2000);
        suelo = tabla ? tabla->GetSector(0)->GetPoligono(0) : nullptr;
        g_SupraInterfaz = &supra;
        supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
        supra.gestorInterfaz->subInterfazActiva = &panel;
        InitOrdenesGrupo();
        for (int i = 0; i < 10; i++) {
            bichos.push_back(std::make_unique<Bicho>("A"));
            estados.push_back(std::make_unique<EstadoInterfazUnidad>());
            personajes.push_back(std::make_unique<Personaje>());
            Bicho* b = bichos.back().get();
            // The row runs along x from 100 to 370 in steps of 30, all at y 100, so each character
            // starts at a different distance from the click at (1000, 1000).
            b->pos[0] = 100 + 30.0f * float(i), b->pos[1] = 100, b->pos[2] = 0;
            b->poligono = suelo;
            b->interfaz = estados.back().get();
            b->personaje = personajes.back().get();
            sel.push_back(b);
        }
    }
    ~GrupoDiez() {
        // Members are destroyed in reverse order, so estados and personajes go before bichos.
        // Clearing both pointers here leaves no character holding an address that has already been
        // freed.
        for (auto& b : bichos) b->interfaz = nullptr, b->personaje = nullptr;
        FreeOrdenesGrupo();
        // The manager goes while panel, which it points to as the active one, still exists; left
        // to the members' own order, panel would die first. The global is cleared last, so it is
        // still set during both releases.
        supra.gestorInterfaz.reset();
        g_SupraInterfaz = nullptr;
    }
};

void BM_FormacionDiez(benchmark::State& st) {
    GrupoDiez g;
    OrdenGrupo* mover = GetOrdenGrupo(1);
    EventoInput evento;
    evento.tipo = MensajeRaton::kIzquierdoPulsado;
    InfoPuntero info;
    info.poligono = g.suelo;
    info.mundo[0] = 1000, info.mundo[1] = 1000;
    MensajeRaton m;
    m.evento = &evento;
    m.info = &info;
    for (auto _ : st) mover->OnRaton(m, &g.sel);
    benchmark::DoNotOptimize(g.panel.dadas);
}
BENCHMARK(BM_FormacionDiez);

// The plain loop: each of ten points takes the nearest free slot of the ten-character layout.
void BM_HuecoCercanoPlano(benchmark::State& st) {
    float pos[10][2];
    for (int i = 0; i < 10; i++) pos[i][0] = 100 + 30.0f * float(i), pos[i][1] = 100;
    for (auto _ : st) {
        bool tomado[10] = {};
        float suma = 0;
        for (int i = 0; i < 10; i++) {
            int elegido = -1;
            float mejor = 0;
            for (int k = 0; k < 10; k++) {
                if (tomado[k]) continue;
                // Rows 45 to 54 of the table are the slots, given as offsets from the click. With
                // a zero offset the first character has dx = dy = 1000 - 100 = 900, and d =
                // 1620000; squared distances order the slots as true ones would, without a root.
                const float dx = 1000 + TablaFormacion[45 + k][0] - pos[i][0];
                const float dy = 1000 + TablaFormacion[45 + k][1] - pos[i][1];
                const float d = dx * dx + dy * dy;
                // The first free slot is taken whatever its distance, so mejor needs no large
                // starting value, and a tie keeps the lower slot. Point i finds 10 - i slots free,
                // so elegido is valid when it is used as an index below.
                if (elegido < 0 || d < mejor) elegido = k, mejor = d;
            }
            tomado[elegido] = true;
            suma += mejor;
        }
        benchmark::DoNotOptimize(suma);
    }
}
BENCHMARK(BM_HuecoCercanoPlano);

void BM_ElementosMultipleDiez(benchmark::State& st) {
    GrupoDiez g;
    // Declared after the group, so it is destroyed first, while the characters it was given still
    // exist.
    PanelMultiple panel;
    panel.Init(7, nullptr);
    panel.PonBichos(g.sel);
    std::vector<ElementoPanel> elementos(SubInterfaz::kMaxElementos);
    for (auto _ : st) {
        int32_t n = 0;
        panel.GetElementos(n, elementos.data());
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ElementosMultipleDiez);

} // namespace
