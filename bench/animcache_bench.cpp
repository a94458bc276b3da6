// The animation cache on the demo figure: a miss (pose, transform, raster, pack, then the blit)
// beside a memcpy of the 512 x 800 colour work image ("xMemcpy"), and a hit (the look-up and the
// cached blit) with "sobreFallo", its time over a miss's timed in the same run (at most 0.05).
#include "ConstructorDatos/EscritorModelos.h"
#include "ConstructorDatos/EscritorRepresentaciones.h"
#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GEDatosAnimacion3d.h"
#include "EngineGrafico/GEDibujante3D.h"
#include "EngineGrafico/GEObjetoAnimCache.h"
#include "EngineGrafico/GEProyeccion.h"
#include "EngineGrafico/ServiciosEscena.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "comun/FicheroMemoria.h"
#include "RazonMemcpy.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

struct Reloj : ServiciosEscena {
    uint32_t GetTickMundo() const override { return 500; }
    GELibreriaGrafica* GetLibreria(const char*) override { return nullptr; }
    void NotificaProgreso(int) override {}
};

struct Escena {
    Reloj reloj;
    ServiciosEscena* anterior = nullptr;
    GEDatosAnimacion3d datos;
    GEAnimacion3d anim;
    GEObjetoAnimCache obj;
    GEProyeccion proy;
    VistaDibujo vista;
    GESuperficieMemoria sup;
    GEAreaDibujo area;

    bool Init() {
        anterior = GetServiciosEscena();
        SetServiciosEscena(&reloj);
        FicheroMemoria f(EscribeModelo(ModeloFigura(FiguraHumanoDemo())));
        if (datos.Lee(&f, 0) != 0 || !anim.Init(&datos)) return false;
        if (anim.SetAnimacionPorNombre("QUIETO_DE_PIE", 0.0f, true) != 0) return false;
        anim.params.escala = 4.0f;
        anim.params.filaSombra = 1;
        anim.params.colorSombra[0] = 40;
        vista.giro = 0;
        vista.inclinacion = ANGULO_40;
        proy.Init(vista.giro, vista.inclinacion, Vec3{0, 0, 0});
        vista.proyeccion = &proy;
        if (obj.Init() != 0 || sup.CreaOffscreen(640, 480, 16, 0xF800, 0x07E0, 0x001F) != 0) return false;
        obj.SetModelo(&anim);
        area.Init(&sup);
        return Cuadro(true);
    }
    ~Escena() {
        obj.Libera();
        SetServiciosEscena(anterior);
    }
    // One frame. A hit follows a tick, as in play: the slot looks its key up again and finds it.
    // A miss keeps the slot, whose entry a flagged zoom record makes render again.
    bool Cuadro(bool fallo) {
        if (!fallo) obj.Actualiza();
        ZoomPar z{fallo ? 1 : 0, 1.0f, 1.0f};
        const Vec3 pos{0.0f, 0.0f, 0.0f};
        const Vec2 origen{-320.0f, -300.0f};
        obj.PreparaVista(0, vista, &pos, 0, &z, 0);
        const bool ok = obj.Dibuja(area, 0, vista, &origen, 0, 0);
        obj.DibujaMascara(area, 0, vista, &origen, nullptr);
        return ok;
    }
};

double SegundosImagenTrabajo() {
    static std::vector<uint8_t> a(512 * 800 * 2), b(512 * 800 * 2);
    return SegundosMemcpy(b.data(), 0, a.data(), 0, 1, a.size());
}

// Seconds per miss, the best of a few batches.
double SegundosFallo(Escena& e) {
    using R = std::chrono::steady_clock;
    double mejor = 1e30;
    for (int lote = 0; lote < 5; lote++) {
        const R::time_point t0 = R::now();
        for (int i = 0; i < 20; i++) benchmark::DoNotOptimize(e.Cuadro(true));
        mejor = std::min(mejor, std::chrono::duration<double>(R::now() - t0).count() / 20.0);
    }
    return mejor;
}

void BM_AnimCacheFallo(benchmark::State& estado) {
    Escena e;
    if (!e.Init()) {
        estado.SkipWithError("the figure did not render");
        return;
    }
    const double base = SegundosImagenTrabajo();
    const auto t0 = RazonInicio();
    for (auto _ : estado) benchmark::DoNotOptimize(e.Cuadro(true));
    PonRazon(estado, base, t0);
}

void BM_AnimCacheAcierto(benchmark::State& estado) {
    Escena e;
    if (!e.Init()) {
        estado.SkipWithError("the figure did not render");
        return;
    }
    const double fallo = SegundosFallo(e);
    e.Cuadro(true);
    const auto t0 = RazonInicio();
    for (auto _ : estado) benchmark::DoNotOptimize(e.Cuadro(false));
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (estado.iterations() > 0 && fallo > 0) estado.counters["sobreFallo"] = s / double(estado.iterations()) / fallo;
}

BENCHMARK(BM_AnimCacheFallo);
BENCHMARK(BM_AnimCacheAcierto);

} // namespace
