// Fuzz target: a 3D background file of arbitrary bytes, read and drawn from two angles.
#include "EngineGrafico/GEBufferFondo.h"
#include "EngineGrafico/GEFondo3D.h"
#include "FicheroMemoriaFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    FicheroMemoriaFuzz f(datos, tamano);
    GEFondo3D fondo;
    if (fondo.Lee(&f, nullptr, 1.0f) != 0) return 0;
    fondo.FindBloque("Base");
    fondo.BloqueMasCercano(1.0f, 2.0f, 3.0f);
    GEBufferFondo b;
    GEProyeccion p;
    p.InitPunto(0x15555555u, ANGULO_40, Vec2{64.0f, 64.0f});
    // Huge coordinates would ask for a huge buffer; the buffer refuses those itself.
    fondo.Render(p, &b, GERectangulo{}, false, false, 1.0f, 0);
    p.InitPunto(0, ANGULO_90, Vec2{});
    fondo.Render(p, &b, GERectangulo{-10, -10, 40, 40}, false, false, 0.5f, 0);
    return 0;
}
