// The 2D polygon's vertex storage.
#include "Juego/Geometria/Poligono2D.h"

#include "utils/Memoria.h"

Poligono2D::~Poligono2D() { SetNumVertices(0); }

int Poligono2D::SetNumVertices(int32_t n) {
    if (n < 0) n = 0;
    if (n != numVertices) {
        FreeMemoria(vertices);
        vertices = nullptr;
        numVertices = 0;
        if (n > 0) {
            vertices = static_cast<Vertice2D*>(AllocMemoria(sizeof(Vertice2D) * size_t(n)));
            if (vertices) {
                for (int32_t i = 0; i < n; i++) vertices[i] = {0.0f, 0.0f};
                numVertices = n;
            }
        }
    }
    return numVertices == 0;
}
