/*
 * Subtracts a convex region, described by signed distances to its planes, from a screen polygon.
 * Corta settles the polygons that need no cutting, then has Recorta split the remainder at each
 * plane in turn, storing the outer part as a piece and carrying the inner part on. PreparaPieza
 * turns a stored piece back into the pointer arrays the getters return. Those arrays are shared by
 * all pieces, so one must be used before the next is prepared.
 */
#include "EngineGrafico/Animacion/RecorteMalla.h"

#include <cmath>

RecorteMalla::Resultado RecorteMalla::Corta(uint32_t n, const VerticePantalla* const* pv, const CoordTextura* const* pc,
                                            const float* const* distancias, uint32_t numPlanos) {
    numPiezas = 0;
    if (numPlanos == 0 || n < 3) return kEntero;
    if (numPlanos > kMaxPlanos) numPlanos = kMaxPlanos;
    // A convex polygon gains at most one vertex per cut, so 40 - 4 = 36 vertices is the most
    // accepted; a longer one is returned uncut.
    if (n > kMaxVertices - kMaxPlanos) return kEntero;
    // Wholly on the outer side of one plane: nothing of it is inside.
    bool todoDentro = true;
    for (uint32_t k = 0; k < numPlanos; k++) {
        bool algunoDentro = false;
        for (uint32_t i = 0; i < n; i++) {
            const bool dentro = distancias[i][k] < 0.0f;
            algunoDentro |= dentro;
            todoDentro &= dentro;
        }
        if (!algunoDentro) return kEntero;
    }
    if (todoDentro) return kCortado;
    resto.n = n;
    for (uint32_t i = 0; i < n; i++) {
        Vertice& v = resto.v[i];
        v.x = pv[i]->x;
        v.y = pv[i]->y;
        // The depth is separated from the upper bits so that interpolating it cannot disturb them.
        v.prof = float(pv[i]->z & PALABRAZ_PROF);
        v.alto = pv[i]->z & ~uint32_t(PALABRAZ_PROF);
        v.u = pc[i]->u;
        v.v = pc[i]->v;
        for (uint32_t k = 0; k < kMaxPlanos; k++) v.d[k] = k < numPlanos ? distancias[i][k] : 0.0f;
    }
    // The polygon less a convex region: the part outside the first plane, then of what is left
    // inside it the part outside the second, and so on.
    for (uint32_t k = 0; k < numPlanos && resto.n >= 3; k++) {
        Recorta(resto, k, true, piezas[numPiezas]);
        // A sliver of fewer than 3 vertices is not counted, and the next plane reuses its slot.
        if (piezas[numPiezas].n >= 3) numPiezas++;
        Recorta(resto, k, false, trabajo);
        resto = trabajo;
    }
    return kPiezas;
}

void RecorteMalla::Recorta(const Poligono& de, uint32_t k, bool fuera, Poligono& a) {
    a.n = 0;
    // A distance of exactly 0 counts as outside, as in Corta.
    auto Guarda = [k, fuera](const Vertice& v) { return fuera ? !(v.d[k] < 0.0f) : v.d[k] < 0.0f; };
    for (uint32_t i = 0; i < de.n; i++) {
        const Vertice& p = de.v[i];
        const Vertice& q = de.v[(i + 1) % de.n];
        const bool gp = Guarda(p), gq = Guarda(q);
        if (gp && a.n < kMaxVertices) a.v[a.n++] = p;
        if (gp != gq && a.n < kMaxVertices) {
            // The two distances lie on opposite sides, so the divisor is not 0: -1 and 3 give t =
            // 0.25.
            const float t = p.d[k] / (p.d[k] - q.d[k]);
            Vertice& m = a.v[a.n++];
            m.x = p.x + t * (q.x - p.x);
            m.y = p.y + t * (q.y - p.y);
            m.prof = p.prof + t * (q.prof - p.prof);
            m.u = p.u + t * (q.u - p.u);
            m.v = p.v + t * (q.v - p.v);
            m.alto = t < 0.5f ? p.alto : q.alto;
            // Later planes test these new vertices too, so every distance is interpolated.
            for (uint32_t j = 0; j < kMaxPlanos; j++) m.d[j] = p.d[j] + t * (q.d[j] - p.d[j]);
        }
    }
}

uint32_t RecorteMalla::PreparaPieza(uint32_t pieza) {
    if (pieza >= numPiezas) return 0;
    const Poligono& p = piezas[pieza];
    for (uint32_t i = 0; i < p.n; i++) {
        const Vertice& v = p.v[i];
        pantalla[i].x = v.x;
        pantalla[i].y = v.y;
        const float d = std::fmin(std::fmax(std::round(v.prof), 0.0f), float(PALABRAZ_PROF));
        pantalla[i].z = v.alto | uint32_t(d);
        coords[i].u = v.u;
        coords[i].v = v.v;
        pPantalla[i] = &pantalla[i];
        pCoords[i] = &coords[i];
    }
    return p.n;
}
