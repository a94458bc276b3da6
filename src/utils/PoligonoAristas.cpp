// Outlines with edge lines.
#include "utils/PoligonoAristas.h"

#include "utils/CruceSegmentos.h"

#include <algorithm>
#include <new>

// Keeps an outline whose vertices also store the line of the edge leaving them, so the inside test
// can take its crossings from a, b and c. The order of calls matters: set the count, fill in x and
// y, then run CalculaAristas, which may lower the count, and run it again after moving a vertex. A
// change of count discards the old vertices, and a failed allocation leaves the outline empty.
int PoligonoAristas::SetNumVertices(int32_t n) {
    if (n != num_) {
        vertices_.reset();
        num_ = 0;
        if (n > 0) {
            vertices_.reset(new (std::nothrow) VerticeArista[size_t(n)]);
            if (vertices_) num_ = n;
        }
    }
    return num_ != 0 ? 0 : 1;
}

void PoligonoAristas::CalculaAristas() {
    int32_t k = 0;
    for (int32_t i = 0; i < num_; i++) {
        const VerticeArista& v = vertices_[size_t(i)];
        if (k > 0 && v.x == vertices_[size_t(k - 1)].x && v.y == vertices_[size_t(k - 1)].y) continue;
        // Kept vertices are packed toward the front; k never passes i, so no unread vertex is
        // overwritten.
        vertices_[size_t(k++)] = v;
    }
    // The outline closes: a last vertex equal to the first is a repeat too.
    while (k > 1 && vertices_[size_t(k - 1)].x == vertices_[0].x && vertices_[size_t(k - 1)].y == vertices_[0].y) k--;
    if (k < 3) {
        vertices_.reset();
        num_ = 0;
        return;
    }
    for (int32_t i = 0; i < k; i++) {
        VerticeArista& p = vertices_[size_t(i)];
        const VerticeArista& q = vertices_[size_t(i + 1 < k ? i + 1 : 0)];
        // From (0, 0) to (2, 1) this gives a = 1, b = -2, c = 0, and at y = 0.5 the inside test
        // gets x = 1.
        p.a = q.y - p.y;
        p.b = p.x - q.x;
        p.c = p.y * (q.x - p.x) - p.x * (q.y - p.y);
    }
    num_ = k;
}

bool PoligonoAristas::IsInside(float x, float y) const {
    int32_t n = num_;
    if (n <= 0) return false;
    const VerticeArista* v = vertices_.get();
    bool dentro = false, saltaSiguiente = false, saltaCierre = false;
    for (int32_t i = 0; i < n; i++) {
        const VerticeArista& a = v[i == 0 ? n - 1 : i - 1];
        const VerticeArista& b = v[i];
        bool salta = saltaSiguiente;
        saltaSiguiente = false;
        if (a.y == b.y) continue;
        if (!salta && y >= std::min(a.y, b.y) && y <= std::max(a.y, b.y)) {
            // The edge from a carries a's line.
            float xc = a.a != 0 ? -(a.b * y + a.c) / a.a : a.x;
            if (xc > x) dentro = !dentro;
        }
        if (b.y == y) {
            const VerticeArista& c = v[i + 1 < n ? i + 1 : 0];
            if ((b.y >= a.y) == (c.y >= b.y)) (i + 1 < n ? saltaSiguiente : saltaCierre) = true;
        }
    }
    // The closing edge was handled at i = 0, before the last edge could ask to skip it, so its
    // count is undone here.
    if (saltaCierre) {
        const VerticeArista& u = v[n - 1];
        if (u.y != v[0].y && u.y == y && x < u.x) dentro = !dentro;
    }
    return dentro;
}

// Compares all edge pairs, n * m of them. An outline lying wholly within the other crosses nothing
// and so counts as separate, as does an empty one.
bool PoligonoAristas::Separados(const PoligonoAristas& otro) const {
    int32_t n = num_, m = otro.num_;
    for (int32_t i = 0; i < n; i++) {
        const VerticeArista& a0 = vertices_[size_t(i == 0 ? n - 1 : i - 1)];
        const VerticeArista& a1 = vertices_[size_t(i)];
        for (int32_t j = 0; j < m; j++) {
            const VerticeArista& b0 = otro.vertices_[size_t(j == 0 ? m - 1 : j - 1)];
            const VerticeArista& b1 = otro.vertices_[size_t(j)];
            if (CruzaSegmentos({a0.x, a0.y}, {a1.x, a1.y}, {b0.x, b0.y}, {b1.x, b1.y})) return false;
        }
    }
    return true;
}

// The vertex tests come first because they find one outline inside the other, which Separados
// cannot see. The edge test is still needed for shapes like the two bars of a plus sign, which
// overlap although neither holds a vertex of the other.
bool PoligonoAristas::Intersecta(const PoligonoAristas& otro) const {
    if (num_ == 0 || otro.num_ == 0) return false;
    for (int32_t i = 0; i < num_; i++)
        if (otro.IsInside(vertices_[size_t(i)].x, vertices_[size_t(i)].y)) return true;
    for (int32_t j = 0; j < otro.num_; j++)
        if (IsInside(otro.vertices_[size_t(j)].x, otro.vertices_[size_t(j)].y)) return true;
    return !Separados(otro);
}
