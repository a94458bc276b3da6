// The inventory window's drop evaluation on every pointer move while an item is dragged over two
// half-full grids (the owner's and a partner's), beside a plain cell-and-footprint scan of the
// same pointer path over plain occupancy arrays.
#include "comun/MundoPrueba.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "LibreriaGrafica/GestorLibreriasGraficas.h"
#include "Pantalla/Interfaz/ControlesInventario.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/VentanaInventario.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Ventanas/GestorVentanas.h"
#include "Ventanas/V_Ventana.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times how the inventory window judges a drop at 64 pointer positions, against a hand-written
// cell lookup in flat arrays. InventarioBench fills two grids, opens the window on them and picks
// up an item with a simulated click, all before timing starts; each position is then passed to the
// window and evaluated. The fixture swaps in its own g_Mundo and g_SupraInterfaz and restores the
// earlier ones at the end.
constexpr int32_t kAnchoDueno = 6, kAltoDueno = 4, kAnchoPareja = 4, kAltoPareja = 4;
constexpr int32_t kPasosPuntero = 64;

// Accepts every order and does nothing with it, so the window can issue orders without a running
// game.
bool OrdenBenchInventario(Bicho*, const Orden&) { return true; }

struct PortadorBench {
    PortadorBench(const char* nombre, int32_t ancho, int32_t alto) : bicho(nombre) {
        bicho.contenido = new ContenidoBicho;
        bicho.contenido->Init(&bicho);
        bicho.cuadricula = new CuadriculaMochila;
        bicho.cuadricula->Init(&bicho, ancho, alto, 0);
        bicho.bando = bicho.bandoOriginal = BANDO_ALIADO;
        bicho.vida = bicho.vidaMaxima = 100;
    }
    // This body runs before the Bicho member is destroyed, so both pointers are cleared to leave
    // it nothing stale.
    ~PortadorBench() {
        delete bicho.cuadricula;
        bicho.cuadricula = nullptr;
        delete bicho.contenido;
        bicho.contenido = nullptr;
    }
    Bicho bicho;
};

// An open window with a partner, a checkerboard of one-cell items in both grids and the first
// item of the owner in the hand.
struct InventarioBench {
    InventarioBench() {
        anteriorMundo = g_Mundo;
        g_Mundo = &mundo;
        anteriorSupra = g_SupraInterfaz;
        g_SupraInterfaz = &supra;
        supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
        InventarioIntercambio::s_Orden = OrdenBenchInventario;
        arbol.Init();
        raiz.Init(0, "RAIZ", nullptr);
        raiz.rect = {0, 0, 640, 480};
        arbol.SetRaiz(&raiz);
        v.Init(&graficos, &arbol);
        dueno.bicho.poligono = pareja.bicho.poligono = &suelo;
        pareja.bicho.flagsEstado |= 0x1;
        pareja.bicho.pos[0] = 40.0f;
        // Odd rows start one column later: row 0 fills columns 0, 2 and 4, row 1 fills 1, 3 and 5.
        // The owner's 6 x 4 grid gets 12 items and the partner's 4 x 4 grid gets 8.
        for (int32_t f = 0; f < kAltoDueno; ++f)
            for (int32_t c = (f & 1); c < kAnchoDueno; c += 2) Item(dueno, c, f);
        for (int32_t f = 0; f < kAltoPareja; ++f)
            for (int32_t c = (f & 1); c < kAnchoPareja; c += 2) Item(pareja, c, f);
        v.SetDueno(&dueno.bicho, true, true);
        v.SetCompanero(&pareja.bicho);
        // The click lands 25 pixels inside the grid's margins, the middle of a 50-pixel cell. It
        // is sent to cell (0, 0), which the checkerboard has filled, so there is an item to pick
        // up.
        EventoInput e;
        e.tipo = EVT_IZQ_ABAJO;
        e.a = InventarioIntercambio::kXRejillaDueno + kMargenXRejilla + 25;
        e.b = InventarioIntercambio::kYRejillas + kMargenYRejilla + 25;
        v.OnClickCelda(v.rejillaDueno, e, 0, 0);
    }
    // The window is released first, while the tree, the graphics and both carriers still exist.
    // The tree then drops its root, because raiz is declared after arbol and is destroyed before
    // it.
    ~InventarioBench() {
        v.Libera();
        arbol.SetRaiz(nullptr);
        InventarioIntercambio::s_Orden = nullptr;
        VaciaBichos(mundo);
        // The sizes belong to dims, which is destroyed before objetos, so the items must let go of
        // them here.
        for (auto& o : objetos) o->dimCuad = nullptr;
        g_SupraInterfaz = anteriorSupra;
        g_Mundo = anteriorMundo;
    }
    // Creates a one-cell item and enters it in both the carrier's contents and its grid. Its size
    // is set before AddItem, and its name takes the count of items so far, from OBJB0 up.
    void Item(PortadorBench& p, int32_t x, int32_t y) {
        objetos.push_back(std::make_unique<Bicho>(("OBJB" + std::to_string(objetos.size())).c_str()));
        dims.push_back(std::make_unique<DimCuad>());
        dims.back()->dimX = dims.back()->dimY = 1;
        Bicho* o = objetos.back().get();
        o->dimCuad = dims.back().get();
        p.bicho.contenido->Add(o);
        p.bicho.cuadricula->AddItem(o, x, y, false);
    }

    Mundo mundo;
    Mundo* anteriorMundo = nullptr;
    SupraInterfaz supra;
    SupraInterfaz* anteriorSupra = nullptr;
    GestorVentanas arbol;
    V_Ventana raiz;
    GestorLibreriasGraficas graficos;
    InventarioIntercambio v;
    PoligonoSuelo suelo;
    PortadorBench dueno{"DUENOBENCH", kAnchoDueno, kAltoDueno};
    PortadorBench pareja{"PAREJABENCH", kAnchoPareja, kAltoPareja};
    std::vector<std::unique_ptr<Bicho>> objetos;
    std::vector<std::unique_ptr<DimCuad>> dims;
};

// A pointer path across both grids and the gap between them.
struct PunteroBench {
    int32_t x, y;
};
std::vector<PunteroBench> CaminoPuntero() {
    std::vector<PunteroBench> camino;
    // x advances 9 pixels a step, from 10 to 577, while y jumps by 37 and wraps within 150 to 369:
    // step 5 is at y = 335 and step 6, where 222 % 220 = 2, at y = 152.
    for (int32_t i = 0; i < kPasosPuntero; ++i) camino.push_back({10 + i * 9, 150 + (i * 37) % 220});
    return camino;
}

void BM_InventarioEvaluaDestinoPorMovimiento(benchmark::State& state) {
    InventarioBench b;
    const std::vector<PunteroBench> camino = CaminoPuntero();
    for (auto _ : state) {
        int32_t colocables = 0;
        for (const PunteroBench& p : camino) {
            // EvaluaDestino takes no position, so the window has to be told of the move first.
            b.v.OnRatonArrastre(p.x, p.y);
            colocables += b.v.EvaluaDestino().destino == InventarioIntercambio::DESTINO_COLOCA;
        }
        benchmark::DoNotOptimize(colocables);
    }
    state.SetItemsProcessed(state.iterations() * kPasosPuntero);
}
BENCHMARK(BM_InventarioEvaluaDestinoPorMovimiento);

// The same path: the grid and cell under the corner, then the one cell of the footprint looked up
// in a plain occupancy array.
void BM_InventarioCeldaYHuellaPlanas(benchmark::State& state) {
    std::vector<uint8_t> ocupadoDueno(kAnchoDueno * kAltoDueno), ocupadoPareja(kAnchoPareja * kAltoPareja);
    for (int32_t f = 0; f < kAltoDueno; ++f)
        for (int32_t c = 0; c < kAnchoDueno; ++c) ocupadoDueno[size_t(f * kAnchoDueno + c)] = ((c + f) & 1) != 0;
    for (int32_t f = 0; f < kAltoPareja; ++f)
        for (int32_t c = 0; c < kAnchoPareja; ++c) ocupadoPareja[size_t(f * kAnchoPareja + c)] = ((c + f) & 1) != 0;
    const std::vector<PunteroBench> camino = CaminoPuntero();
    for (auto _ : state) {
        int32_t colocables = 0;
        for (const PunteroBench& p : camino) {
            // The item is held 25 pixels in from its corner, as in the window's simulated click,
            // so this gives the corner of its footprint.
            const int32_t x = p.x - 25, y = p.y - 25;
            const struct {
                int32_t gx, ancho, alto;
                const std::vector<uint8_t>& ocupado;
            } rejillas[] = {{InventarioIntercambio::kXRejillaDueno, kAnchoDueno, kAltoDueno, ocupadoDueno},
                            {InventarioIntercambio::kXRejillaPareja, kAnchoPareja, kAltoPareja, ocupadoPareja}};
            for (const auto& r : rejillas) {
                // The added 10 and 7 pixels let a corner slightly left of or above a cell still
                // count as in it. A corner 45 pixels right of gx gives (45 + 10) / 50 = column 1,
                // and one 38 pixels right gives column 0.
                const int32_t c = (x - r.gx + 10) / 50, f = (y - (InventarioIntercambio::kYRejillas - 7)) / 50;
                // A corner outside this grid is tried against the next one; outside both, nothing
                // is counted.
                if (c < 0 || f < 0 || c >= r.ancho || f >= r.alto) continue;
                colocables += !r.ocupado[size_t(f * r.ancho + c)];
                // The first grid that contains the corner decides, even when its cell is taken.
                break;
            }
        }
        benchmark::DoNotOptimize(colocables);
    }
    state.SetItemsProcessed(state.iterations() * kPasosPuntero);
}
BENCHMARK(BM_InventarioCeldaYHuellaPlanas);

} // namespace
