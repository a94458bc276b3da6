// A 3D model drawn into a picture of its own.
#include "EngineGrafico/Animacion/GERenderModelo.h"

#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/GEBitmapRLE16.h"
#include "EngineGrafico/GEDibujante3D.h"
#include "EngineGrafico/GEProyeccion.h"

#include <new>

// Each stage feeds the next: the pose fills nodos, the vertices are transformed with it, and their
// bounds frame the dibujante before anything is drawn.
std::unique_ptr<GEBitmap> GERenderModelo::Renderiza(GEAnimacion3d& animacion, float distancia) {
    GEObjetoMalla* malla = animacion.malla;
    if (!malla || !malla->GetGeometria() || !malla->GetMateriales()) return nullptr;
    // The engine's colour bitmap is created only when it has no data yet; a later render finds it
    // in place.
    if (!GetBitmapColorEngine().datos && CreaBitmapsEngine() != 0) return nullptr;
    const GEParametrosDibujo3D& prm = animacion.params;
    // A negative filaObjeto falls back to row 0.
    const int32_t objeto = prm.filaObjeto >= 0 ? prm.filaObjeto : 0;
    GEProyeccion proyeccion;
    proyeccion.InitPunto(ANGULO_90, 0, Vec2{});
    GEPerspectiva3D camara;
    camara.perspectiva = 1;
    camara.offZ = distancia;
    GEDibujante3D dibujante;
    auto imagen = std::unique_ptr<GEBitmapRLE16>(new (std::nothrow) GEBitmapRLE16);
    // The || chain fixes the order: TransformaVertices takes the nodos CalculaPose has just
    // filled, and Encuadra the bounds in vertices. The first failure skips the rest.
    if (!imagen || malla->CalculaPose(&prm, nodos, nullptr, objeto, nullptr) != 0 ||
        malla->TransformaVertices(&prm, nodos, vertices, objeto, proyeccion, camara) != 0 ||
        dibujante.Encuadra(vertices.minimo, vertices.maximo, false) != 0)
        return nullptr;
    malla->CuantizaProfundidad(vertices.minimo, vertices.maximo, &prm, nodos, vertices, objeto);
    malla->Dibuja(0, &prm, &vertices, nullptr, &dibujante, objeto, -1, 1, nullptr);
    // Packing also cleans the shared work images for the next drawer.
    const bool dibujada = dibujante.CreaBitmap(imagen.get(), 0, 1) == 1 && imagen->datos;
    // Released before the result is tested, so both outcomes pass through it.
    dibujante.Libera();
    if (!dibujada) return nullptr;
    return imagen;
}
