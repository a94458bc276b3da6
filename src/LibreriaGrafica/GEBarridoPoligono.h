// Scan conversion of convex polygons shared by the 3D rasterisers and the drawing area's polygon
// fillers: exact float conversions, the edge with its float error term, the attribute gradients
// and the walk down the left and right edges.
#pragma once

#include <cmath>
#include <cstdint>

namespace barrido {

// Most vertices a polygon may have: the row-number array holds this many.
constexpr int32_t MaxVertices = 32;

// Float to int32 conversions. A value outside the int32 range (or not a number) gives INT32_MIN,
// as the processor's own conversion does, instead of undefined behaviour.
inline int32_t Trunca(float v) {
    if (!(v > -2147483904.0f && v < 2147483648.0f)) return INT32_MIN;
    return int32_t(v);
}
inline int32_t Piso(float v) { return Trunca(std::floor(v)); }
inline int32_t Techo(float v) { return Trunca(std::ceil(v)); }

inline int32_t Suma32(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t Resta32(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t Mul32(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

// An edge's column walked row by row: the small step is, or the large step is1 when the error
// term e has gone negative; f is the slope's fraction.
struct PasoArista {
    int32_t x = 0;
    int32_t is = 0, is1 = 0;
    float e = 0.0f, f = 0.0f, unoMenosF = 0.0f;

    // True when the large step was taken.
    bool Paso() {
        if (std::signbit(e)) {
            x = Suma32(x, is1);
            e += unoMenosF;
            return true;
        }
        x = Suma32(x, is);
        e -= f;
        return false;
    }
};

// One edge from vertex a to vertex b. x is the column of the first covered pixel on the current
// row (the sample point of pixel c is c + 1); Paso moves it to the next row.
struct Arista : PasoArista {
    bool negativa = false;
    // For the left edge's attributes: the first sample row's offset below ya and the first
    // sample column's offset right of xa.
    float pre = 0.0f;
    float dxInicio = 0.0f;

    void Inicia(float xa, float ya, float xb, float yb) {
        float s = (xb - xa) / (yb - ya);
        is = Trunca(s);
        float fy = std::floor(ya);
        pre = (fy != ya) ? std::ceil(ya) - ya : 1.0f;
        float xs = xa + s * pre;
        int32_t xi = Techo(xs);
        x = Resta32(xi, 1);
        float fxi = float(xi);
        negativa = std::signbit(s);
        if (!negativa) {
            is1 = Suma32(is, 1);
            f = s - float(is);
            e = (fxi - xs) - f;
        } else {
            is1 = Resta32(is, 1);
            f = float(is) - s;
            e = (xs - (fxi - 1.0f)) - f;
        }
        unoMenosF = 1.0f - f;
        dxInicio = fxi - xa;
    }
};

// Gradients of attributes over the plane of three vertices: d1 runs from the first vertex to the
// one before it (index n - 1), d2 to the one after it (index 1).
struct Gradiente {
    float p1 = 0.0f, p2 = 0.0f, q1 = 0.0f, q2 = 0.0f;

    // With the polygon's A = d2y * d1x - d1y * d2x already computed.
    void Inicia(float d1x, float d1y, float d2x, float d2y, float a) {
        float m = 1.0f / a;
        p1 = d1y * m;
        p2 = d2y * m;
        q1 = -m * d1x;
        q2 = -m * d2x;
    }
    float Dx(float d1a, float d2a) const { return d1a * p2 - d2a * p1; }
    float Dy(float d1a, float d2a) const { return d1a * q2 - d2a * q1; }
};

// An attribute carried down the left edge: its value at the edge's first pixel and its row
// steps, small and large as the edge's column takes them. All arithmetic wraps at 32 bits.
struct AtributoArista {
    int32_t valor = 0, pasoX = 0, pasoY = 0, chico = 0, grande = 0;
    void Prepara(const Arista& a) {
        chico = Suma32(pasoY, Mul32(a.is, pasoX));
        grande = a.negativa ? Resta32(chico, pasoX) : Suma32(chico, pasoX);
    }
    void Paso(bool g) { valor = Suma32(valor, g ? grande : chico); }
};

// Row numbers, top vertex and row range of a polygon. The top vertex is the first one with the
// smallest row number.
struct Filas {
    int32_t r[MaxVertices] = {};
    int32_t arriba = 0, ymin = 0, ymax = 0;

    template <class Y> void Inicia(int32_t n, Y y) {
        for (int32_t i = 0; i < n; ++i) r[i] = Piso(y(i));
        arriba = 0;
        ymin = ymax = r[0];
        for (int32_t i = 1; i < n; ++i) {
            if (r[i] < ymin) {
                ymin = r[i];
                arriba = i;
            }
            if (r[i] > ymax) ymax = r[i];
        }
    }
};

// The walk down the polygon from the top vertex: the left edge follows increasing indices, the
// right edge decreasing ones (the other way round when Inverso). On each row from desde while the
// row is below hasta (at most the bottom row): when an edge has reached its end row it moves on to
// the next vertex whose row differs, and cb.IniciaIzq(a, arista) sets up the left edge's
// attributes; then cb.Fila(row, left x, right x); then both edges step and cb.PasoIzq(large).
// Vertex coordinates come from vx(i) and vy(i).
template <bool Inverso, class Arista_, class VX, class VY, class Cb>
void Recorre(int32_t n, const Filas& fl, int32_t hasta, VX vx, VY vy, Cb& cb) {
    auto siguiente = [n](int32_t i) { return i + 1 == n ? 0 : i + 1; };
    auto anterior = [n](int32_t i) { return i == 0 ? n - 1 : i - 1; };
    int32_t izq = fl.arriba, der = fl.arriba;
    int32_t finIzq = fl.ymin, finDer = fl.ymin;
    Arista_ ai, ad;
    if (hasta > fl.ymax) hasta = fl.ymax;
    for (int32_t y = fl.ymin; y < hasta; ++y) {
        if (y == finIzq) {
            int32_t a = izq, b = Inverso ? anterior(izq) : siguiente(izq);
            for (int32_t k = 0; k < n && fl.r[b] == y; ++k) {
                a = b;
                b = Inverso ? anterior(b) : siguiente(b);
            }
            izq = b;
            finIzq = fl.r[b];
            ai.Inicia(vx(a), vy(a), vx(b), vy(b));
            cb.IniciaIzq(a, ai);
        }
        if (y == finDer) {
            int32_t a = der, b = Inverso ? siguiente(der) : anterior(der);
            for (int32_t k = 0; k < n && fl.r[b] == y; ++k) {
                a = b;
                b = Inverso ? siguiente(b) : anterior(b);
            }
            der = b;
            finDer = fl.r[b];
            ad.Inicia(vx(a), vy(a), vx(b), vy(b));
        }
        cb.Fila(y, ai.x, ad.x);
        cb.PasoIzq(ai.Paso());
        ad.Paso();
    }
}

} // namespace barrido
