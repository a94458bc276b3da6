// The facade volume: outline, facing, the hit test on the wall and its saved record.
#include "Juego/Volumenes/Fachada.h"

#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoLocal.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Volumenes/BorradoresVolumen.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Ties a selection volume to a facade description and accepts a hit only where the wall really is.
// Init takes the description, picks three outline points that show which way it faces, and derives
// centre and radius from the outline. IsDeFrente then gates the outline and both hit tests, so a
// facade facing away yields an empty outline and no hits. Serializa stores the description as a
// reference plus the three indices, and checks those indices against the restored description.
constexpr int32_t kBorradorPunto = 2, kBorradorRect = 3;
constexpr float kSubidaZonaSel = 100.0f;

Vec3 Punto3(const float* q) { return Vec3{q[0], q[1], q[2]}; }

} // namespace

// Looks for the first corner where the outline turns, because three points in a line would not
// span the wall. For (0,0,0), (5,0,0), (10,0,0), (10,0,5) the corner at point 1 is straight, so
// the choice is 1, 2, 3. Without a turn, 0, 1, 2 stay.
void Fachada::EligeVertices() {
    vertices[0] = 0, vertices[1] = 1, vertices[2] = 2;
    const int32_t n = desc->GetNumPuntos();
    if (n < 3) return;
    auto unitario = [](const float* a, const float* b, float u[3]) {
        for (int k = 0; k < 3; k++) u[k] = b[k] - a[k];
        const float l = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        if (l > 0)
            for (int k = 0; k < 3; k++) u[k] /= l;
    };
    for (int32_t j = 0; j < n; j++) {
        const int32_t d = (j + 1) % n, e = (d + 1) % n;
        float u[3], v[3];
        unitario(desc->GetPunto(j), desc->GetPunto(d), u);
        unitario(desc->GetPunto(d), desc->GetPunto(e), v);
        // Rounding can push the product just past 1, where acos gives NaN; NaN compares unequal to
        // 0 and a straight corner would pass as a turn.
        const float c = std::clamp(u[0] * v[0] + u[1] * v[1] + u[2] * v[2], -1.0f, 1.0f);
        if (std::acos(c) != 0) {
            vertices[0] = j, vertices[1] = d, vertices[2] = e;
            return;
        }
    }
}

int Fachada::Init(DescFachada* d) {
    if (!d || !d->IsCargada()) return 1;
    Reset();
    desc = d;
    EligeVertices();
    const int32_t n = d->GetNumPuntos();
    float m[3] = {};
    for (int32_t i = 0; i < n; i++)
        for (int k = 0; k < 3; k++) m[k] += d->GetPunto(i)[k];
    for (int k = 0; n > 0 && k < 3; k++) pos[k] = m[k] / float(n);
    // With no height, the reference point is the mean of the outline points itself.
    tamano = 0;
    float r2 = 0;
    for (int32_t i = 0; i < n; i++) {
        const float* q = d->GetPunto(i);
        const float dx = q[0] - pos[0], dy = q[1] - pos[1], dz = q[2] - pos[2];
        r2 = std::max(r2, dx * dx + dy * dy + dz * dz);
    }
    // The distance to the farthest point is truncated, so 12.9 becomes 12.
    radio = int32_t(std::sqrt(r2));
    tieneDesc = 1;
    propio = 1;
    return 0;
}

bool Fachada::IsDeFrente(const GEProyeccion& p) const {
    if (!tieneDesc || !desc) return false;
    const int32_t n = desc->GetNumPuntos();
    if (vertices[0] >= n || vertices[2] >= n) return false;
    Vec2 a, e;
    p.Proyecta(a, Punto3(desc->GetPunto(vertices[0])));
    p.Proyecta(e, Punto3(desc->GetPunto(vertices[2])));
    // Equal x, a facade seen edge-on, counts as facing away.
    return a.x < e.x;
}

void Fachada::GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) {
    if (!IsDeFrente(p)) {
        c.SetNumVertices(0);
        return;
    }
    const int32_t n = desc->GetNumPuntos();
    std::vector<Vec3> q(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; i++) {
        q[size_t(i)] = Punto3(desc->GetPunto(i));
        // The first two points stay in place and the later ones rise, so a point at z 250 is
        // projected from 350.
        if (i >= 2 && desc->IsZonaSelCrece()) q[size_t(i)].z += kSubidaZonaSel;
    }
    volumenes::Proyecta(p, q.data(), n, c);
}

bool Fachada::TestRectanguloContorno(const GEProyeccion& p, const RectPantalla& r, const Point&) {
    return IsDeFrente(p) && volumenes::RectEnBorrador(
                                kBorradorRect, [&](PoligonoLocal& c) { GetContornoPantalla(p, c); }, r);
}

bool Fachada::TestPuntoContorno(const GEProyeccion& p, const Point& q, const Point&) {
    if (!IsDeFrente(p)) return false;
    if (!volumenes::PuntoEnBorrador(
            kBorradorPunto, [&](PoligonoLocal& c) { GetContornoPantalla(p, c); }, q))
        return false;
    // The outline is only a first filter, as it may be raised above the wall. The view ray is now
    // cut with the base line: t runs along the base, s along the ray. Beyond an end, that end
    // point is tested instead; within it, the height falls 200 per unit of s, so from 300 with s =
    // 1.5 it is 0.
    float o[3], d[3], izq[3], der[3];
    DescFachada::RayoVista(p, Vec2{float(q.x), float(q.y)}, o, d);
    desc->GetBase3D(izq, der);
    float t = 0, s = 0;
    if (!DescFachada::CortaSegmentoRecta(izq, der, o, d, t, s)) return false;
    float punto[3];
    if (t < 0)
        std::copy(izq, izq + 3, punto);
    else if (t > 1)
        std::copy(der, der + 3, punto);
    else
        punto[0] = o[0] + s * d[0], punto[1] = o[1] + s * d[1], punto[2] = o[2] - 200.0f * s;
    return desc->IsPuntoEnFachada(punto);
}

int Fachada::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        tieneDesc = 0;
        desc = nullptr;
        vertices[0] = 0, vertices[1] = 1, vertices[2] = 2;
        Reset();
    }
    if (!SerializaBase(grabar, s)) return 1;
    if (!propio) return 0;
    // Libera leaves the desc pointer as it was, so tieneDesc decides whether it counts.
    DescFachada* d = tieneDesc ? desc : nullptr;
    const int r = SerializaRefFachada(grabar, d, s);
    for (int32_t& v : vertices) s->SerializaInt32(grabar, v);
    if (r || s->HayError()) {
        Libera();
        // This class's Libera keeps the owned flag, so it has to be cleared here as well.
        propio = 0;
        return 1;
    }
    if (!grabar) {
        desc = d;
        tieneDesc = d ? 1 : 0;
        const int32_t n = d ? d->GetNumPuntos() : 0;
        for (int32_t v : vertices)
            if (v < 0 || (d && v >= n)) {
                Libera();
                propio = 0;
                return 1;
            }
    }
    return 0;
}
