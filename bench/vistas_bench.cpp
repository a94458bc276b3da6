// The view renderer: a 1024 x 768 view of the demo harbour with 200 sorted 32 x 48 sprites, a
// quarter of them behind the warehouse wall and masked by it, beside a memcpy of the frame (the
// render should stay within 8 times it); and the depth sort of 1,000 overlapping objects.
#include "ConstructorDatos/EscritorEscena.h"
#include "ConstructorDatos/EscritorTiles.h"
#include "ConstructorDatos/Ordenes.h"
#include "EngineGrafico/GECargadorDinamico.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEOrdenObjetos.h"
#include "EngineGrafico/GEPuntoVista.h"
#include "EngineGrafico/GEVista.h"
#include "RazonMemcpy.h"
#include "comun/LienzoPrueba.h"
#include "utils/GestorFicheros.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times two parts of the renderer. Puerto builds the harbour in its constructor: it writes the
// scene and tile files, loads them, places the sprites and renders until the view reports itself
// prepared. The first benchmark then updates and renders that settled view on every pass, after
// timing a copy of as many bytes for the ratio. The second needs no scene: it projects its objects
// once beforehand, so its loop holds the sort alone.
constexpr int32_t kAncho = 1024, kAlto = 768;

struct Puerto {
    GestorFicheros gestor;
    // Taken by the member initialiser, before the constructor body replaces the global, so the
    // destructor can put the old manager back.
    GestorFicheros* anterior = g_GestorFicheros;
    GECargadorDinamicoDirecto cargador;
    GEEscena escena;
    GEVista* vista = nullptr;
    vista_prueba::LienzoMemoria lienzo{kAncho, kAlto};
    bool listo = false;

    Puerto() {
        std::string dir = (std::filesystem::temp_directory_path() / "kstv2_bench_vistas").string();
        std::filesystem::create_directories(dir);
        gestor.SetDirectorio((dir + "/").c_str());
        // Must precede the scene load, which names PUERTO1.ESC without a directory; the tile file
        // is given by full path.
        g_GestorFicheros = &gestor;
        std::vector<uint8_t> e = EscribeEscena(EscenaDemo(2)), t = EscribeFicheroTiles(FicheroTilesDemo(2));
        EscribeFicheroDatos(dir + "/PUERTO1.ESC", e.data(), e.size());
        EscribeFicheroDatos(dir + "/PUERTO1.FCD", t.data(), t.size());
        cargador.Init();
        // A failed load leaves the constructor early with listo still false, which the benchmark
        // reports as a skip.
        if (!cargador.AddFichero(1, (dir + "/PUERTO1.FCD").c_str(), nullptr)) return;
        if (escena.Carga("PUERTO1.ESC", 1, "", "", "", &cargador, 1) != 0) return;
        vista = escena.CreaVista();
        vista->SetPuntoVista(escena.GetPuntoVista(0));
        vista->ancho = kAncho;
        vista->alto = kAlto;
        vista->anchoMundo = float(kAncho);
        vista->altoMundo = float(kAlto);
        vista->origen = Vec2{-192.0f, -144.0f};
        // The fixed seed gives the same positions on every run, so timings stay comparable. The
        // generator drops the low eight bits before the modulo because they repeat with short
        // periods.
        uint32_t s = 7;
        auto Azar = [&s](int n) {
            s = s * 1664525u + 1013904223u;
            return int((s >> 8) % uint32_t(n));
        };
        for (int i = 0; i < 200; i++) {
            // One in four walks behind the wall; the others stand on the open quay.
            Vec3 p = i % 4 == 0 ? Vec3{-200.0f + float(Azar(150)), 120.0f + float(Azar(40)), 0.0f}
                                : Vec3{-250.0f + float(Azar(500)), -100.0f + float(Azar(120)), 0.0f};
            GEObjeto3D* o = escena.CreaObjeto(0);
            o->SetNumObjetos(1);
            o->SetObjeto(new vista_prueba::SpritePrueba(32, 48, uint16_t(0x1111 * (i % 7 + 1))), 0);
            o->posicion = o->posicionVolumen = p;
            o->volumen.SetCilindro(16.0f, 60.0f);
        }
        // Loading goes on across frames, so view, loader and render take turns until the view is
        // prepared, for at most 100 passes.
        for (int f = 0; f < 100 && !vista->IsPreparada(); f++) {
            vista->Update(0);
            cargador.Update(0);
            vista->Render(lienzo.area, f, nullptr);
        }
        listo = vista->IsPreparada();
    }
    ~Puerto() { g_GestorFicheros = anterior; }
};

void BM_VistaConSprites(benchmark::State& estado) {
    Puerto p;
    if (!p.listo) {
        estado.SkipWithError("the demo harbour did not load");
        return;
    }
    std::vector<uint16_t> a(size_t(kAncho) * kAlto, 1), b(a.size());
    // The frame goes in as a single row of 1024 * 768 * 2 = 1,572,864 bytes, hence the zero
    // pitches.
    const double base = SegundosMemcpy(reinterpret_cast<uint8_t*>(b.data()), 0,
                                       reinterpret_cast<const uint8_t*>(a.data()), 0, 1, a.size() * 2);
    int32_t frame = 0;
    auto inicio = RazonInicio();
    for (auto _ : estado) {
        p.vista->Update(0);
        // The frame number rises on every pass, so no two timed renders share one.
        p.vista->Render(p.lienzo.area, ++frame, nullptr);
        benchmark::ClobberMemory();
    }
    PonRazon(estado, base, inicio);
}
BENCHMARK(BM_VistaConSprites)->Unit(benchmark::kMicrosecond);

void BM_OrdenaMilObjetos(benchmark::State& estado) {
    GEProyeccion pr;
    pr.InitPunto(0, ANGULO_40, Vec2{});
    VistaDibujo vista{0, ANGULO_40, &pr};
    std::vector<std::unique_ptr<GEObjeto3D>> objetos;
    std::vector<GEObjeto3D*> lista, salida;
    uint32_t s = 3;
    for (int i = 0; i < 1000; i++) {
        s = s * 1664525u + 1013904223u;
        auto o = std::make_unique<GEObjeto3D>();
        o->volumen.SetCilindro(12.0f, 60.0f);
        // Clusters of about 40 overlapping objects.
        o->posicionVolumen = Vec3{float((i / 40) * 200 + int(s >> 27)), float(int((s >> 16) & 63)), 0.0f};
        // The rectangle reaches from -100000 to 100000 on both axes, far beyond the largest x of
        // 24 * 200 + 31 = 4831.
        o->ProyectaEnVista(0, vista, GERectangulo{-100000, -100000, 200000, 200000});
        // lista borrows the pointer before the move; objetos keeps the ownership and must outlive
        // the sort.
        lista.push_back(o.get());
        objetos.push_back(std::move(o));
    }
    GEOrdenObjetos orden;
    for (auto _ : estado) {
        orden.Ordena(lista.data(), int32_t(lista.size()), 0, salida);
        benchmark::DoNotOptimize(salida.data());
    }
}
BENCHMARK(BM_OrdenaMilObjetos)->Unit(benchmark::kMicrosecond);

} // namespace
