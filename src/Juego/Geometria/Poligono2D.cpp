// 2D polygons read from structured text.
#include "Juego/Geometria/Poligono2D.h"

#include "utils/NodoMsb.h"

// Copies a node's listed points into a polygon, which is sized first so that each index has room.
void GetVertices(const NodoMsb& nodo, Poligono2D& poligono) {
    const NodoMsb* vertices = nodo.FindTag("VERTICES");
    int32_t n = vertices ? vertices->GetNumElementos() : 0;
    if (poligono.SetNumVertices(n) != 0 || n <= 0) return;
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* e = vertices->GetElemento(i);
        float x = 0.0f, y = 0.0f;
        // A null element leaves its vertex at (0, 0).
        if (e) e->GetPunto(x, y);
        poligono.GetVertices()[i].x = x;
        poligono.GetVertices()[i].y = y;
    }
}
