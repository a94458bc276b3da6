// Fuzz target: a model file of arbitrary bytes, loaded, posed at a few frames and transformed.
#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GEObjetoMalla.h"
#include "EngineGrafico/GEProyeccion.h"
#include "FicheroMemoriaFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    FicheroMemoriaFuzz f(datos, tamano);
    GEDatosAnimacion3d d;
    // The input's length, not its content, sets the second argument: odd lengths pass 1 and even
    // lengths 0.
    if (d.Lee(&f, tamano & 1 ? 1 : 0) != 0) return 0;
    GEAnimacion3d a;
    a.Init(&d);
    a.GetFase();
    GEBufferNodos nodos;
    GEMallaBuffer buf;
    GEProyeccion p;
    p.InitPunto(0x15555555u, ANGULO_40, Vec2{64.0f, 64.0f});
    GEPerspectiva3D cam;
    cam.perspectiva = 1;
    for (uint32_t i = 0; i < d.GetNumAnimaciones() && i < 4; i++) {
        a.SetAnimacion(int32_t(i), -1.0f, true);
        d.GetAnimaciones()->SetBucle(i, i & 1);
        // The steps follow one another on the same animation without a reset, from a fraction to a
        // long jump.
        for (float paso : {0.5f, 3.25f, 300.0f}) {
            a.AvanzaDelta(paso);
            GEObjetoMalla* m = d.GetMalla();
            // Both transforms take the nodes this call works on, so a failed pose skips them and
            // the loop goes on to the next step.
            if (m->CalculaPose(&a.params, nodos, nullptr, 0, nullptr) != 0) continue;
            m->TransformaVertices(&a.params, nodos, buf, 0, p, cam);
            m->TransformaSombra(&a.params, nodos, buf, 0, p, cam);
        }
    }
    return 0;
}
