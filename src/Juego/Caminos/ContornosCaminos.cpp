// Rectangle tests against outlines and segments.
#include "Juego/Caminos/ContornosCaminos.h"

#include "Juego/Geometria/CruceSegmentos.h"

namespace {

bool Dentro(const Vertice2D& min, const Vertice2D& max, const Vertice2D& p) {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

bool CruzaLados(const Vertice2D& min, const Vertice2D& max, const Vertice2D& p0, const Vertice2D& p1) {
    const Vertice2D esquinas[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    for (int i = 0; i < 4; i++) {
        const Vertice2D& a = esquinas[i];
        const Vertice2D& b = esquinas[(i + 1) % 4];
        // Both directions, so that a segment ending exactly on a side is caught at either end.
        if (CruzaSegmentos(p0, p1, a, b) || CruzaSegmentos(p1, p0, b, a)) return true;
    }
    return false;
}

} // namespace

bool RectanguloTocaContorno(const Vertice2D& min, const Vertice2D& max, const Vertice2D* puntos, int32_t n) {
    if (!puntos || n <= 0) return false;
    for (int32_t i = 0; i < n; i++)
        if (Dentro(min, max, puntos[i])) return true;
    for (int32_t i = 0; i < n; i++)
        if (CruzaLados(min, max, puntos[i == 0 ? n - 1 : i - 1], puntos[i])) return true;
    return PuntoEnContorno(puntos, n, (min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
}

bool RectanguloTocaSegmento(const Vertice2D& min, const Vertice2D& max, const Vertice2D& p0, const Vertice2D& p1) {
    return Dentro(min, max, p0) || Dentro(min, max, p1) || CruzaLados(min, max, p0, p1);
}
