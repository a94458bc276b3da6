// The demo figure rendered to a sprite (pose, transform, shadow, depth words, painter's-order
// polygons, packing) and the packed sprite blitted row by row, each beside a memcpy of the
// 512 x 800 colour work image ("xMemcpy": the memcpy's time over the figure's).
#include "ConstructorDatos/EscritorModelos.h"
#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GEObjetoMalla.h"
#include "EngineGrafico/GEBitmapRLE16.h"
#include "EngineGrafico/GEDibujante3D.h"
#include "EngineGrafico/GEProyeccion.h"
#include "comun/FicheroMemoria.h"
#include "RazonMemcpy.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Builds an animated demo model in memory, renders it to a packed sprite and times the render and
// the sprite's blit against a copy of the work image. Figura keeps the model, animation, vertex
// buffers and drawer alive between renders. Init must succeed before Render, which takes its mesh
// from the data Init loads. The blit benchmark needs one good render first, because its span
// function and screen size come from the finished sprite.
struct Figura {
    std::unique_ptr<GEDatosAnimacion3d> datos;
    GEAnimacion3d anim;
    GEBufferNodos nodos;
    GEMallaBuffer buf, sombra;
    GEProyeccion proy;
    GEPerspectiva3D cam;
    GEDibujante3D dib;

    bool Init() {
        datos = std::make_unique<GEDatosAnimacion3d>();
        // The model is serialised and read back through a memory file. Lee signals success with 0,
        // while the animation's Init signals it with true.
        FicheroMemoria f(EscribeModelo(ModeloDemo("1060")));
        if (datos->Lee(&f, 0) != 0 || !anim.Init(datos.get())) return false;
        anim.SetAnimacion(0, 0.0f, true);
        anim.params.escala = 4.0f;
        anim.params.colorSombra[0] = 40;
        proy.Init(0x15555555u, ANGULO_40, Vec3{0, 0, 0});
        return CreaBitmapsEngine() == 0;
    }
    // One render into im; false when nothing was packed.
    bool Render(GEBitmapRLE16& im) {
        GEObjetoMalla* m = datos->GetMalla();
        // The pose comes first because the node buffer it is given is then used by the transform,
        // the shadow and the depth step.
        m->CalculaPose(&anim.params, nodos, nullptr, 0, nullptr);
        if (m->TransformaVertices(&anim.params, nodos, buf, 0, proy, cam) != 0) return false;
        m->TransformaSombra(&anim.params, nodos, sombra, 1, proy, cam);
        float mn[3], mx[3];
        // Joins the two boxes axis by axis so the frame holds both figure and shadow: minimums of
        // -10 and -25 give -25.
        for (int i = 0; i < 3; i++) {
            mn[i] = std::min(buf.minimo[i], sombra.minimo[i]);
            mx[i] = std::max(buf.maximo[i], sombra.maximo[i]);
        }
        if (dib.Encuadra(mn, mx, false) != 0) return false;
        // Depth is quantised over the joined box, so this must follow the loop above and precede
        // Dibuja, which takes the same buffer.
        m->CuantizaProfundidad(mn, mx, &anim.params, nodos, buf, 0);
        if (m->Dibuja(0, &anim.params, &buf, &sombra, &dib, 0, 1, 0, nullptr) != 0) return false;
        const int r = dib.CreaBitmap(&im, 0, 0);
        dib.Libera();
        return r == 1;
    }
};

double SegundosImagenTrabajo() {
    // Two bytes per pixel make 819,200 bytes per buffer; being static, the pair is allocated once
    // and reused by later calls.
    static std::vector<uint8_t> a(512 * 800 * 2), b(512 * 800 * 2);
    return SegundosMemcpy(b.data(), 0, a.data(), 0, 1, a.size());
}

void BM_RenderFigura(benchmark::State& estado) {
    Figura fig;
    GEBitmapRLE16 im;
    if (!fig.Init() || !fig.Render(im)) {
        estado.SkipWithError("the figure did not render");
        return;
    }
    const double base = SegundosImagenTrabajo();
    const auto t0 = RazonInicio();
    for (auto _ : estado) {
        // Moves the animation on before each render, so the timing is not tied to a single pose.
        fig.anim.AvanzaDelta(0.25f);
        benchmark::DoNotOptimize(fig.Render(im));
    }
    PonRazon(estado, base, t0);
    estado.counters["pixels"] = double(im.ancho * im.alto);
    LiberaBitmapsEngine2();
}

void BM_BlitFigura(benchmark::State& estado) {
    Figura fig;
    GEBitmapRLE16 im;
    if (!fig.Init() || !fig.Render(im)) {
        estado.SkipWithError("the figure did not render");
        return;
    }
    // The screen is exactly the sprite's size, so its width is also the row stride: for a sprite
    // 60 wide, row 2 starts at pixel 120.
    std::vector<uint16_t> pantalla(size_t(im.ancho) * size_t(im.alto));
    FuncionSpan span = im.GetSpan(DIBUJO_NORMAL, 32, 0, 0);
    const double base = SegundosImagenTrabajo();
    const auto t0 = RazonInicio();
    for (auto _ : estado) {
        for (int32_t y = 0; y < im.alto; y++)
            span(im, y, pantalla.data() + size_t(y) * size_t(im.ancho), im.ancho, 0, 0x10000, nullptr, nullptr);
        benchmark::ClobberMemory();
    }
    PonRazon(estado, base, t0);
    LiberaBitmapsEngine2();
}

BENCHMARK(BM_RenderFigura);
BENCHMARK(BM_BlitFigura);

} // namespace
