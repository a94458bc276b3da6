// The volume kinds' point and rectangle tests on an outline built into one of the four scratch
// outlines, and the angle helpers their outlines use.
#pragma once

#include "Juego/Geometria/PoligonoLocal.h"
#include "Juego/Volumenes/Esfera.h"

#include <cmath>
#include <cstdint>

namespace volumenes {

inline float Coseno(uint32_t a) { return std::cos(float(a) * kAnguloARadianes); }
inline float Seno(uint32_t a) { return std::sin(float(a) * kAnguloARadianes); }

// Whether the point lies in the outline that "construye" builds into scratch outline i.
template <class F> bool PuntoEnBorrador(int32_t i, F construye, const Point& q) {
    PoligonoLocal& c = Borrador(i);
    construye(c);
    const bool dentro = c.IsInside(float(q.x), float(q.y));
    c.SetNumVertices(0);
    return dentro;
}

// Whether the rectangle lies in the outline that "construye" builds into scratch outline i.
template <class F> bool RectEnBorrador(int32_t i, F construye, const RectPantalla& r) {
    PoligonoLocal& c = Borrador(i);
    construye(c);
    const bool dentro = RectanguloEnContorno(r, c.GetVertices(), c.GetNumVertices());
    c.SetNumVertices(0);
    return dentro;
}

// The sample points of a box face: its four corners, projected, with their height.
inline void PuntosMuestraEsquinas(const GEProyeccion& p, const Vec3 (&e)[4], PuntoMuestra* m) {
    for (int i = 0; i < 4; i++) {
        Vec2 s;
        p.Proyecta(s, e[i]);
        m[i] = {s.x, s.y, e[i].z};
    }
}

} // namespace volumenes
