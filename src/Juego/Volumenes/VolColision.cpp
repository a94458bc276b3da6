// Collision volumes: the base, cylinders and points, their loading and saving, and the pairwise,
// ray, extreme-point and contact tests of every kind.
#include "Juego/Volumenes/VolColision.h"

#include "Juego/Caminos/ContornosCaminos.h"
#include "utils/CruceSegmentos.h"
#include "Juego/Geometria/GeometriaSegmentos.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/Poligono.h"
#include "Juego/Volumenes/Punto.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

namespace {

constexpr float kFloatMaxVolumen = 3.4028235e38f;
constexpr double kPi = 3.14159265358979323846;

float Distancia2(const float a[2], const float b[2]) {
    float dx = a[0] - b[0], dy = a[1] - b[1];
    return dx * dx + dy * dy;
}

// These casts check nothing, so callers must have tested tipo first; Usable keeps null and unknown
// kinds from getting that far.
float RadioCilindro(VolColision* v) { return static_cast<ColisionCilindro*>(v)->radio; }
Poligono* ComoPoligono(VolColision* v) { return static_cast<Poligono*>(v); }

// kBase is refused along with null and invalid volumes, since it has no ground shape. The tests
// then answer false or 0, and the point and normal functions leave their outputs untouched.
bool Usable(const VolColision* v) {
    return v && v->valido && v->tipo >= VolColision::kCilindro && v->tipo <= VolColision::kPunto;
}

// Unit vector of (x, y); (1, 0) for a zero vector.
void Normaliza(float x, float y, float& nx, float& ny) {
    float l = std::sqrt(x * x + y * y);
    if (!(l > 0)) {
        nx = 1, ny = 0;
        return;
    }
    nx = x / l, ny = y / l;
}

} // namespace

uint32_t AnguloDeVector(float x, float y) {
    double a = std::atan2(double(y), double(x));
    // atan2 gives -pi to pi, so directions below the x axis are negative. Going through int64_t
    // makes them wrap modulo 2^32, where converting a negative double straight to uint32_t is
    // undefined: (0, -1) gives -0x40000000, stored as 0xC0000000.
    return uint32_t(int64_t(a * 2147483648.0 / kPi));
}

// Libera is virtual, so the derived class's own state is released too. valido is set before the
// derived loader has read its shape, and that loader must withdraw it if the rest fails.
bool VolColision::LoadAltura(const NodoMsb* nodo, int32_t tipoPropio) {
    Libera();
    NodoMsb* h = nodo ? nodo->FindTag("ALTURA") : nullptr;
    if (!h) return false;
    altura = h->GetFloat();
    tipo = tipoPropio;
    valido = 1;
    return true;
}

int VolColision::Load(const NodoMsb* nodo) { return LoadAltura(nodo, kBase) ? 0 : 1; }

bool VolColision::SerializaCabecera(int grabar, StreamGrabacion* s, int32_t tipoPropio) {
    s->SerializaUint8(grabar, valido);
    // An invalid volume ends after its flag, and that is a success here, so callers must look at
    // valido before handling their own fields.
    if (!valido || s->HayError()) return !s->HayError();
    s->SerializaInt32(grabar, tipo);
    s->SerializaFloat(grabar, altura);
    if (s->HayError()) return false;
    // A kind that is not this class's would make the tests read the wrong shape.
    if (!grabar && tipo != tipoPropio) {
        s->MarcaError("saved collision volume is of another kind");
        return false;
    }
    return true;
}

int VolColision::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!SerializaCabecera(grabar, s, kBase)) {
        if (!grabar) Libera();
        return 1;
    }
    return 0;
}

int ColisionCilindro::Load(const NodoMsb* nodo) {
    if (!LoadAltura(nodo, kCilindro)) return 1;
    NodoMsb* r = nodo->FindTag("RADIO");
    if (!r) {
        Libera();
        return 1;
    }
    radio = r->GetFloat();
    return 0;
}

int ColisionCilindro::Set(float alturaNueva, float radioNuevo) {
    Libera();
    tipo = kCilindro;
    altura = alturaNueva;
    radio = radioNuevo;
    valido = 1;
    return 0;
}

int ColisionCilindro::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (SerializaCabecera(grabar, s, kCilindro)) {
        if (!valido) return 0;
        s->SerializaFloat(grabar, radio);
        if (!s->HayError()) return 0;
    }
    if (!grabar) Libera();
    return 1;
}

int Punto::Load(const NodoMsb* nodo) { return LoadAltura(nodo, kPunto) ? 0 : 1; }

int Punto::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (SerializaCabecera(grabar, s, kPunto)) return 0;
    if (!grabar) Libera();
    return 1;
}

bool VolColision::Intersecta(VolColision* a, const float posA[3], uint32_t angA, VolColision* b, const float posB[3],
                             uint32_t angB) {
    if (!Usable(a) || !Usable(b)) return false;
    // Both vertical ranges are closed, so touching counts: a volume at z 0 with height 10 meets
    // one standing at z 10.
    if (!(posB[2] + b->altura >= posA[2] && posA[2] + a->altura >= posB[2])) return false;
    float d2 = Distancia2(posA, posB);
    auto circuloPoligono = [&](float r, const float c[3], VolColision* p, const float posP[3], uint32_t angP) {
        // d2 is measured between the two owners, so the bounding radii can reject a distant pair
        // before GetContornoMundo has to place the outline.
        float suma = r + p->GetRadio();
        if (suma * suma < d2) return false;
        return ContornoIntersectaCirculo(c[0], c[1], r, ComoPoligono(p)->GetContornoMundo(posP, angP)) != 0;
    };
    auto puntoPoligono = [&](const float p[3], VolColision* v, const float posV[3], uint32_t angV) {
        if (v->GetRadio2() < d2) return false;
        return ComoPoligono(v)->GetContornoMundo(posV, angV).IsInside(p[0], p[1]);
    };
    switch (a->tipo) {
        case kCilindro: {
            float ra = RadioCilindro(a);
            if (b->tipo == kCilindro) return (ra + RadioCilindro(b)) * (ra + RadioCilindro(b)) >= d2;
            if (b->tipo == kPoligono) return circuloPoligono(ra, posA, b, posB, angB);
            // In this test a point has no size against a cylinder or an outline; its contact
            // radius counts only between two points.
            return d2 <= ra * ra;
        }
        case kPoligono:
            if (b->tipo == kCilindro) return circuloPoligono(RadioCilindro(b), posB, a, posA, angA);
            if (b->tipo == kPoligono) {
                float suma = a->GetRadio() + b->GetRadio();
                if (suma * suma < d2) return false;
                const PoligonoAristas& ca = ComoPoligono(a)->GetContornoMundo(posA, angA);
                return ca.Intersecta(ComoPoligono(b)->GetContornoMundo(posB, angB));
            }
            return puntoPoligono(posB, a, posA, angA);
        default: // point
            if (b->tipo == kCilindro) return d2 <= RadioCilindro(b) * RadioCilindro(b);
            if (b->tipo == kPoligono) return puntoPoligono(posA, b, posB, angB);
            return d2 <= Punto::kRadioContacto2;
    }
}

bool VolColision::ContienePunto(const float p[2], VolColision* v, const float pos[3], uint32_t ang) {
    if (!Usable(v)) return false;
    float d2 = Distancia2(p, pos);
    switch (v->tipo) {
        case kCilindro: return d2 <= RadioCilindro(v) * RadioCilindro(v);
        case kPoligono: return v->GetRadio2() >= d2 && ComoPoligono(v)->GetContornoMundo(pos, ang).IsInside(p[0], p[1]);
        default: return d2 <= Punto::kRadioContacto2;
    }
}

bool VolColision::IntersectaCirculo(const float c[2], float r, VolColision* v, const float pos[3], uint32_t ang) {
    if (!Usable(v)) return false;
    float d2 = Distancia2(c, pos);
    switch (v->tipo) {
        case kCilindro: return (r + RadioCilindro(v)) * (r + RadioCilindro(v)) >= d2;
        case kPoligono: {
            float suma = r + v->GetRadio();
            if (suma * suma < d2) return false;
            return ContornoIntersectaCirculo(c[0], c[1], r, ComoPoligono(v)->GetContornoMundo(pos, ang)) != 0;
        }
        default: return d2 <= r * r;
    }
}

int32_t VolColision::IntersectaRayo(const float o[2], const float d[2], VolColision* v, const float pos[3],
                                    uint32_t ang, float t[2], DetalleCorteRayo* detalle) {
    if (!Usable(v)) return 0;
    if (v->tipo == kCilindro) return CorteCirculoSegmento(pos, RadioCilindro(v), o, d, t);
    if (v->tipo != kPoligono) return 0;
    const PoligonoAristas& c = ComoPoligono(v)->GetContornoMundo(pos, ang);
    int32_t n = c.GetNumVertices();
    const VerticeArista* vs = c.GetVertices();
    Vertice2D p0{o[0], o[1]}, p1{o[0] + d[0], o[1] + d[1]};
    int32_t cortes = 0;
    // Edges are walked by their end vertex i, starting with the closing edge from n - 1 to 0, and
    // the walk stops at two crossings. They are stored in that order, not sorted along the ray, so
    // t[0] may be the exit. The edge reported is the index of its first vertex.
    for (int32_t i = 0; i < n && cortes < 2; i++) {
        int32_t ant = i == 0 ? n - 1 : i - 1;
        float s = 0, u = 0;
        if (!CruzaSegmentos(p0, p1, {vs[ant].x, vs[ant].y}, {vs[i].x, vs[i].y}, &s, &u)) continue;
        t[cortes] = s;
        if (detalle) {
            detalle->arista[cortes] = ant;
            detalle->parametro[cortes] = u;
        }
        cortes++;
    }
    return cortes;
}

// For an outline the result is where the ray from the owner's position along d crosses it, not the
// farthest vertex in that direction. The edge is found by looking for two neighbouring vertices on
// opposite sides of the line through d.
void VolColision::GetPuntoExtremo(VolColision* v, const float d[2], float out[3], uint32_t* angOut, float margen) {
    if (!Usable(v)) return;
    if (v->tipo == kPunto) {
        out[0] = out[1] = out[2] = 0;
        if (angOut) *angOut = 0;
        return;
    }
    float nx, ny;
    Normaliza(d[0], d[1], nx, ny);
    if (v->tipo == kCilindro) {
        float r = RadioCilindro(v) + margen;
        out[0] = nx * r, out[1] = ny * r, out[2] = 0;
    } else {
        const Poligono2D& c = ComoPoligono(v)->contorno;
        int32_t n = c.GetNumVertices();
        const Vertice2D* vs = c.GetVertices();
        if (n == 0) return;
        auto lado = [&](const Vertice2D& p) { return d[0] * p.y - p.x * d[1] <= 0; };
        bool ladoAnt = lado(vs[n - 1]);
        bool hallado = false;
        for (int32_t i = 0; i < n && !hallado; i++) {
            bool l = lado(vs[i]);
            if (l == ladoAnt) continue;
            ladoAnt = l;
            const Vertice2D& p = vs[i == 0 ? n - 1 : i - 1];
            float ex = vs[i].x - p.x, ey = vs[i].y - p.y;
            float den = d[0] * ey - d[1] * ex;
            if (den == 0) continue;
            // Solves s * d = p + u * e by cross products. With d (2, 0) and the edge from (3, -1)
            // to (3, 1), den is 4, s is 1.5 and u is 0.5, giving (3, 0). A negative s is a
            // crossing behind the origin and is skipped.
            float s = (p.x * ey - p.y * ex) / den;
            if (!(s >= 0)) continue;
            float u = (p.x * d[1] - p.y * d[0]) / den;
            float x = s * d[0], y = s * d[1];
            // The ends straddle the line, so u belongs in 0 to 1; a value rounded past either
            // limit is pinned to that end of the edge.
            if (u < 0) x = p.x, y = p.y;
            if (u > 1) x = vs[i].x, y = vs[i].y;
            out[0] = x + nx * margen, out[1] = y + ny * margen, out[2] = 0;
            hallado = true;
        }
        // With no crossing ahead, out and angOut keep whatever the caller had in them.
        if (!hallado) return;
    }
    if (angOut) *angOut = AnguloDeVector(d[0], d[1]) + 0x80000000u;
}

void VolColision::GetPuntoExtremoAngulo(VolColision* v, uint32_t anguloDireccion, float out[3], uint32_t* angOut,
                                        float margen) {
    float r = float(double(anguloDireccion) * (2.0 * kPi / 4294967296.0));
    float d[2] = {std::cos(r), std::sin(r)};
    GetPuntoExtremo(v, d, out, angOut, margen);
}

void VolColision::GetNormalContacto(VolColision* v, const float p[2], float out[3], uint32_t* angOut, float margen) {
    if (!Usable(v)) return;
    if (v->tipo == kPunto) {
        out[0] = out[1] = out[2] = 0;
        if (angOut) *angOut = 0;
        return;
    }
    if (v->tipo == kCilindro) {
        float nx, ny, r = RadioCilindro(v) + margen;
        Normaliza(p[0], p[1], nx, ny);
        out[0] = nx * r, out[1] = ny * r, out[2] = 0;
        // The half turn makes the angle point from the contact back towards the axis.
        if (angOut) *angOut = AnguloDeVector(out[0], out[1]) + 0x80000000u;
        return;
    }
    const Poligono2D& c = ComoPoligono(v)->contorno;
    int32_t n = c.GetNumVertices();
    const Vertice2D* vs = c.GetVertices();
    float mejor = kFloatMaxVolumen, mx = 0, my = 0;
    int32_t arista = -1;
    bool extremo = false;
    for (int32_t i = 0; i < n; i++) {
        const Vertice2D& a = vs[i];
        const Vertice2D& b = vs[i + 1 < n ? i + 1 : 0];
        float ex = b.x - a.x, ey = b.y - a.y;
        float l = ex * ex + ey * ey;
        // u is the projection of p on the edge as a fraction of its length. A zero-length edge,
        // from repeated vertices, takes 0 instead of dividing by zero.
        float u = l > 0 ? ((p[0] - a.x) * ex + (p[1] - a.y) * ey) / l : 0;
        // Judged before u is clamped, because the clamped value no longer tells how far p lay
        // beyond the end. On the edge from (0, 0) to (4, 0), p (6, 3) has u 1.5, which becomes 1
        // and counts as the corner (4, 0).
        bool enExtremo = !(u > 0 && u < 1);
        if (!(u > 0)) u = 0;
        if (u > 1) u = 1;
        float x = a.x + u * ex, y = a.y + u * ey;
        float d2 = (x - p[0]) * (x - p[0]) + (y - p[1]) * (y - p[1]);
        if (d2 < mejor) {
            mejor = d2, mx = x, my = y, arista = i, extremo = enExtremo;
        }
    }
    if (arista < 0) return;
    uint32_t angulo;
    if (extremo) {
        // Two edges meet at a corner and neither gives the direction, so the angle runs from p to
        // the corner itself.
        angulo = AnguloDeVector(mx - p[0], my - p[1]);
    } else {
        const Vertice2D& a = vs[arista];
        const Vertice2D& b = vs[arista + 1 < n ? arista + 1 : 0];
        // A quarter turn back from the edge direction points inward on a clockwise outline: the
        // top edge from (-1, 1) to (1, 1) has angle 0 and yields 0xC0000000, towards -y.
        // SetContorno keeps the order it is given, so its callers must supply that winding.
        angulo = AnguloDeVector(b.x - a.x, b.y - a.y) - 0x40000000u;
    }
    float r = float(double(angulo) * (2.0 * kPi / 4294967296.0));
    // On an edge the angle points inward, so margen is subtracted to move the contact outward: for
    // a top edge at y 1 and margen 0.5, the result lies at about y 1.5.
    out[0] = mx - margen * std::cos(r), out[1] = my - margen * std::sin(r), out[2] = 0;
    if (angOut) *angOut = angulo;
}
