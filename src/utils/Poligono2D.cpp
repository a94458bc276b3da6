// Flat outlines: the even-odd inside test, placing and orienting.
#include "utils/Poligono2D.h"

#include "utils/NodoMsb.h"

#include <algorithm>
#include <cmath>

// Works on closed outlines held as plain vertex lists, where the edge from the last vertex back to
// the first is implied. There are two inside tests: one counts the crossings of a ray toward +x,
// the other adds up quadrant steps around the point. The orientation code first checks that the
// outline is convex, then the orienting methods reverse the vertices when the sign is not the
// wanted one. Outlines are filled from a node's VERTICES list and can be placed elsewhere with a
// turn and an offset.
bool PuntoEnContorno(const Vertice2D* v, int32_t n, float x, float y) {
    if (!v || n <= 0) return false;
    bool dentro = false;
    bool saltaSiguiente = false;
    bool saltaCierre = false;
    for (int32_t i = 0; i < n; i++) {
        const Vertice2D& a = v[i == 0 ? n - 1 : i - 1];
        const Vertice2D& b = v[i];
        bool salta = saltaSiguiente;
        saltaSiguiente = false;
        if (a.y == b.y) continue; // horizontal edges never count and end a pending skip
        float ymin = std::min(a.y, b.y), ymax = std::max(a.y, b.y);
        if (!salta && y >= ymin && y <= ymax) {
            // Horizontal edges were left out above, so the divisor is never zero.
            float xc = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (xc > x) dentro = !dentro;
        }
        // The edge ends at the ray's height: the next edge going on the same way must not count it
        // again.
        if (b.y == y) {
            const Vertice2D& c = v[i + 1 < n ? i + 1 : 0];
            // With heights 0, 1, 2 and y = 1 both edges rise, so the second is skipped; with 0, 1,
            // 0 the outline turns back and both count, which cancels out.
            bool sube = b.y >= a.y;
            bool subeSiguiente = c.y >= b.y;
            if (sube == subeSiguiente) {
                if (i + 1 < n)
                    saltaSiguiente = true;
                else
                    saltaCierre = true;
            }
        }
    }
    // The closing edge was taken first: when the last edge asks to skip it, undo its count.
    if (saltaCierre) {
        const Vertice2D& ultimo = v[n - 1];
        // These are the conditions under which the closing edge was counted at i = 0: at this
        // height its crossing lies exactly on the last vertex.
        if (ultimo.y != v[0].y && ultimo.y == y && x < ultimo.x) dentro = !dentro;
    }
    return dentro;
}

void Poligono2D::Transforma(Poligono2D& destino, float ox, float oy, uint32_t angulo) const {
    // The full 32-bit range is one turn, so 0x40000000 is a quarter turn.
    float r = float(double(angulo) * (2.0 * 3.14159265358979323846 / 4294967296.0));
    float c = std::cos(r), s = std::sin(r);
    // With unequal counts the shorter one rules, and further destination vertices keep their old
    // values.
    int32_t n = std::min(GetNumVertices(), destino.GetNumVertices());
    for (int32_t i = 0; i < n; i++) {
        const Vertice2D& v = vertices_[size_t(i)];
        // At angle 0 the vertex (1, 2) lands on (ox + 1, oy - 2): the map mirrors, so the vertex
        // order runs the other way round afterwards. Both coordinates are computed before the
        // assignment, so an outline may be its own destination.
        destino.vertices_[size_t(i)] = {ox + c * v.x + s * v.y, oy + s * v.x - c * v.y};
    }
}

int32_t Poligono2D::GetOrientacion() const {
    int32_t n = GetNumVertices();
    if (n < 3) return 0;
    const std::vector<Vertice2D>& v = vertices_;
    // Cross product of the edges meeting at vertex i: positive for a left turn, 0 for a straight
    // corner or a repeated vertex. For (0,0), (1,0), (1,1) it is 1 at the middle vertex.
    auto giro = [&](int32_t i) {
        const Vertice2D& a = v[size_t((i + n - 1) % n)];
        const Vertice2D& b = v[size_t(i)];
        const Vertice2D& c = v[size_t((i + 1) % n)];
        return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    };
    int32_t signo = 0;
    for (int32_t k = 0; k < n; k++) {
        float g = giro((n - 1 + k) % n);
        int32_t s = g > 0 ? 1 : g < 0 ? -1 : 0;
        if (s == 0) continue;
        if (signo == 0)
            signo = s;
        else if (s != signo)
            return 0;
    }
    if (signo == 0) return 0;
    // Equal turn signs are not enough: a five-pointed star drawn in one stroke also turns one way
    // throughout. So no vertex may lie on the wrong side of an edge, which takes n * n steps.
    for (int32_t i = 0; i < n; i++) {
        const Vertice2D& a = v[size_t(i)];
        const Vertice2D& b = v[size_t((i + 1) % n)];
        for (int32_t j = 0; j < n; j++) {
            float lado = (b.x - a.x) * (v[size_t(j)].y - a.y) - (b.y - a.y) * (v[size_t(j)].x - a.x);
            if ((signo > 0 && lado < 0) || (signo < 0 && lado > 0)) return 0;
        }
    }
    return signo;
}

bool Poligono2D::Orienta() {
    int32_t o = GetOrientacion();
    if (o == 0) return false;
    // Reversing the order flips the sign of the turns, so one reversal is enough.
    if (o < 0) std::reverse(vertices_.begin(), vertices_.end());
    return true;
}

bool Poligono2D::OrientaInversa() {
    int32_t o = GetOrientacion();
    if (o == 0) return false;
    if (o > 0) std::reverse(vertices_.begin(), vertices_.end());
    return true;
}

// The outline of a structured-text node (its VERTICES list).
void GetVertices(const NodoMsb& nodo, Poligono2D& poligono) {
    const NodoMsb* vertices = nodo.FindTag("VERTICES");
    int32_t n = vertices ? vertices->GetNumElementos() : 0;
    // The call is made for a count of 0 too, since that is what empties the polygon when the tag
    // is absent.
    if (poligono.SetNumVertices(n) != 0 || n <= 0) return;
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* e = vertices->GetElemento(i);
        float x = 0.0f, y = 0.0f;
        // A null entry leaves the point at (0, 0), so the following vertices keep their index.
        if (e) e->GetPunto(x, y);
        poligono.GetVertices()[i].x = x;
        poligono.GetVertices()[i].y = y;
    }
}

bool Poligono2D::ContienePunto(float x, float y) const {
    const int32_t n = GetNumVertices();
    if (n <= 0) return false;
    // Winding change from the previous quadrant (row) to the current one (column); 2 is decided
    // by the cross terms.
    static const int8_t kCambio[4][4] = {{0, 1, -1, 2}, {-1, 0, 2, 1}, {1, 2, 0, -1}, {2, -1, 1, 0}};
    // Quadrants are numbered by sign bits, so a counter-clockwise walk goes 0, 1, 3, 2 and adds 1
    // per step in the table.
    auto cuadrante = [](float dx, float dy) { return (dx < 0.0f ? 1 : 0) + (dy < 0.0f ? 2 : 0); };
    float pdx = vertices_[size_t(n - 1)].x - x, pdy = vertices_[size_t(n - 1)].y - y;
    if (pdx == 0.0f && pdy == 0.0f) return true;
    int pq = cuadrante(pdx, pdy);
    int32_t vueltas = 0;
    for (int32_t i = 0; i < n; i++) {
        const float dx = vertices_[size_t(i)].x - x, dy = vertices_[size_t(i)].y - y;
        if (dx == 0.0f && dy == 0.0f) return true;
        const int q = cuadrante(dx, dy);
        if (q != pq) {
            // Both ends lie on the same axis through the point but in different quadrants, so the
            // edge passes over the point.
            if ((dy == 0.0f && pdy == 0.0f) || (dx == 0.0f && pdx == 0.0f)) return true;
            int c = kCambio[pq][q];
            if (c == 2) {
                // For opposite quadrants the cross product tells which side the edge passes. From
                // (1, 1) to (-2, -1), a = -1 and b = -2, so the step is +2; equal terms mean that
                // the edge runs through the point.
                const float a = dy * pdx, b = dx * pdy;
                if (a == b) return true;
                c = a > b ? 2 : -2;
            }
            vueltas += c;
        }
        pdx = dx, pdy = dy, pq = q;
    }
    // One full turn adds up to 4 or -4. A region wound twice gives 8 and is inside here, while the
    // even-odd test would call it outside.
    return vueltas != 0 && vueltas % 4 == 0;
}
