// Rectangle tests against outlines and segments.
#include "Juego/Caminos/ContornosCaminos.h"

#include "utils/CruceSegmentos.h"
#include "utils/PoligonoAristas.h"

#include <cmath>

namespace {

// Borders count as inside, and min must not exceed max on either axis.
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

// Tries the cheap vertex test first, then the edges, including the closing one from the last
// vertex to the first.
bool RectanguloTocaContorno(const Vertice2D& min, const Vertice2D& max, const Vertice2D* puntos, int32_t n) {
    if (!puntos || n <= 0) return false;
    for (int32_t i = 0; i < n; i++)
        if (Dentro(min, max, puntos[i])) return true;
    for (int32_t i = 0; i < n; i++)
        if (CruzaLados(min, max, puntos[i == 0 ? n - 1 : i - 1], puntos[i])) return true;
    // With no vertex inside and no side crossed, the rectangle is either wholly within the outline
    // or wholly apart from it, so its centre decides for the whole.
    return PuntoEnContorno(puntos, n, (min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
}

bool RectanguloTocaSegmento(const Vertice2D& min, const Vertice2D& max, const Vertice2D& p0, const Vertice2D& p1) {
    return Dentro(min, max, p0) || Dentro(min, max, p1) || CruzaLados(min, max, p0, p1);
}

bool RectanguloEnContorno(int32_t x, int32_t y, int32_t ancho, int32_t alto, const Vertice2D* puntos, int32_t n) {
    if (!puntos || n <= 0) return false;
    const Vertice2D min{float(x), float(y)};
    // Converting before adding keeps large integer positions and sizes from overflowing.
    const Vertice2D max{float(x) + float(ancho), float(y) + float(alto)};
    // The minimum corner inside a convex outline lies on the same side of every edge: left of them
    // when the outline turns left, right of them when it turns right, as the volumes' screen
    // silhouettes do (screen y grows downward).
    int32_t izquierda = 0, derecha = 0;
    for (int32_t i = 0; i < n; i++) {
        const Vertice2D& p = puntos[i];
        const Vertice2D& q = puntos[i == 0 ? n - 1 : i - 1];
        if (Dentro(min, max, p)) return true;
        // A vertical edge would divide by zero here and is left to the horizontal-side test below.
        // For the line through (0,0) and (10,10) and a rectangle from (2,3) to (4,6), yl is 2 at
        // the left side, which misses, and 4 at the right side, which hits.
        if (p.x != q.x) {
            const float m = (p.y - q.y) / (p.x - q.x);
            for (float bx : {min.x, max.x}) {
                const float yl = q.y + (bx - q.x) * m;
                if (yl > min.y && yl < max.y) return true;
            }
        }
        if (p.y != q.y) {
            const float m = (p.x - q.x) / (p.y - q.y);
            for (float by : {min.y, max.y}) {
                const float xl = q.x + (by - q.y) * m;
                if (xl > min.x && xl < max.x) return true;
            }
        }
        // Cross product of the edge q to p with the corner. Zero, from a corner on the edge's line
        // or a repeated vertex, counts for neither side, so the final test then fails.
        const float lado = (min.x - q.x) * -(p.y - q.y) + (p.x - q.x) * (min.y - q.y);
        if (lado > 0) izquierda++;
        if (lado < 0) derecha++;
    }
    return izquierda == n || derecha == n;
}

// Returns the code of the first edge in vertex order that meets the circle: 4 when both crossings
// lie within the edge, 5 when s is inside, 6 when t is inside, 7 when both are. 1 means contact at
// s alone or a circle within the outline, 0 none.
int32_t ContornoIntersectaCirculo(float cx, float cy, float radio, const PoligonoAristas& contorno) {
    int32_t n = contorno.GetNumVertices();
    const VerticeArista* v = contorno.GetVertices();
    for (int32_t i = 0; i < n; i++) {
        const VerticeArista& s = v[i];
        const VerticeArista& t = v[i == 0 ? n - 1 : i - 1];
        float ex = t.x - s.x, ey = t.y - s.y;
        float sx = s.x - cx, sy = s.y - cy;
        float l = ex * ex + ey * ey;
        float d2 = sx * sx + sy * sy;
        int32_t r = 0;
        if (l > 0) {
            float k = ex * sx + ey * sy;
            // g / l is the quarter discriminant of the quadratic for the crossings along s to t.
            // With radius 5 at the origin and an edge from (-10,3) to (10,3), g is 16 and the
            // crossings are 0.3 and 0.7, giving 4.
            float g = k * k / l + radio * radio - d2;
            if (g > 0) {
                float raiz = std::sqrt(g / l);
                float t1 = -k / l - raiz, t2 = -k / l + raiz;
                if (t2 >= 0 && t1 < 1) r = (t1 >= 0 ? 4 : 5) + (t2 > 1 ? 2 : 0);
            }
        } else if (d2 < radio * radio) {
            r = 7;
        }
        if (r == 0 && d2 <= radio * radio) r = 1;
        if (r != 0) return r;
    }
    // No edge met the circle, so one point on its rim tells whether it lies inside the outline.
    return contorno.IsInside(cx + radio, cy) ? 1 : 0;
}

// Finds the box side through which the line through v along d leaves: 0 for a.y, 1 for b.y, 2 for
// b.x, 3 for a.x, or 4 when it separates no corners. Neighbouring corners on different sides of
// the line mark a crossed side, and the sign of d tells exit from entry. With the box (0,0) to
// (10,10), v (5,5) and d (1,0), the sides a.x and b.x are crossed and the result is 2.
int32_t ClasificaDireccionEsquina(const Vertice2D& a, const Vertice2D& b, const Vertice2D& v, const Vertice2D& d) {
    auto lado = [&](float x, float y) { return d.x * (y - v.y) - d.y * (x - v.x) > 0; };
    bool l1 = lado(a.x, a.y), l2 = lado(a.x, b.y), l3 = lado(b.x, b.y), l4 = lado(b.x, a.y);
    bool s = l1;
    if (l2 != s) {
        if (d.x < 0) return 3;
        s = l2;
    }
    if (l3 != s) {
        if (d.y > 0) return 1;
        s = l3;
    }
    if (l4 != s) {
        if (d.x > 0) return 2;
        s = l4;
    }
    return (l1 == s || d.y >= 0) ? 4 : 0;
}
