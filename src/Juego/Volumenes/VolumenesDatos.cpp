// Volume kinds read from their own description.
#include "Juego/Volumenes/LinExtru.h"
#include "Juego/Volumenes/Puertas.h"
#include "Juego/Volumenes/VolumenesDatos.h"

#include "Juego/Geometria/PoligonoLocal.h"
#include "Juego/Volumenes/BorradoresVolumen.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/NodoMsb.h"

#include <algorithm>
#include <cmath>

using volumenes::Borrador;
using volumenes::Coseno;
using volumenes::PuntoEnBorrador;
using volumenes::RectEnBorrador;
using volumenes::Seno;

namespace {

// The scratch outlines this file's tests build into.
constexpr int32_t kBorradorPunto = 0, kBorradorRect = 1;

// Runs after a kind's own fields have gone through the stream. Libera is virtual, so a call
// through the base reference also empties what the derived kind holds, such as the prism's
// polygon. A failed save frees the volume just as a failed load does.
bool FallaGuardado(Esfera& v, StreamGrabacion* s) {
    if (!s->HayError()) return false;
    v.Libera();
    return true;
}

} // namespace

// Prism.

uint8_t Poly3d::Libera() {
    base.SetNumVertices(0);
    return Esfera::Libera();
}

// Takes the farthest top vertex from the reference point at the foot. Turning about that point
// changes no distance, so angulo is not needed. With altura 50 and a vertex at (30, 40), the
// square root of 2500 + 900 + 1600 is 70.7, stored as 70. base and altura must be set before the
// call.
void Poly3d::Radio() {
    float m = 0;
    const Vertice2D* v = base.GetVertices();
    for (int32_t i = 0; i < base.GetNumVertices(); i++)
        m = std::max(m, altura * altura + v[i].x * v[i].x + v[i].y * v[i].y);
    radio = int32_t(std::sqrt(m));
}

// A RECT tag wins over a vertex list. Returns 1 when no usable polygon comes out, and then propio
// is not set here.
int Poly3d::Load(const NodoMsb* nodo) {
    Libera();
    angulo = 0;
    Reset();
    altura = nodo ? nodo->GetFloatTag("ALTURA", 50.0f) : 50.0f;
    const NodoMsb* rect = nodo ? nodo->FindTag("RECT") : nullptr;
    if (rect) {
        float w = rect->GetFloatTag("ANCHURA", 0) * 0.5f, l = rect->GetFloatTag("LONGITUD", 0) * 0.5f;
        // Written as "not greater than zero" so that a NaN is caught too. One bad half size
        // replaces both, which gives a base of 2 by 2.
        if (!(w > 0) || !(l > 0)) w = l = 1;
        base.SetNumVertices(4);
        Vertice2D* v = base.GetVertices();
        // LONGITUD runs along x and ANCHURA along y, centred on the reference point: LONGITUD 60
        // and ANCHURA 20 give x from -30 to 30 and y from -10 to 10.
        v[0] = {-l, -w}, v[1] = {l, -w}, v[2] = {l, w}, v[3] = {-l, w};
    } else {
        if (nodo) GetVertices(*nodo, base);
        // A polygon that Orienta refuses is emptied before the return, so a failed load leaves no
        // vertices behind.
        if (base.GetNumVertices() == 0 || !base.Orienta()) {
            base.SetNumVertices(0);
            return 1;
        }
    }
    Radio();
    LeePosFija(nodo);
    propio = 1;
    return 0;
}

// The polygon must not be this volume's own base: Libera empties that before the vertex count is
// looked at, and the call would return 1. The vertices are copied, so the caller keeps its
// polygon.
int Poly3d::Init(const Poligono2D* poligono, float alto) {
    Libera();
    Reset();
    if (!poligono || poligono->GetNumVertices() == 0) return 1;
    base = *poligono;
    altura = alto;
    angulo = 0;
    Radio();
    propio = 1;
    return 0;
}

// Each vertex is turned by angulo about the reference point first and moved to pos afterwards; the
// other order would swing the prism round the world's origin. Turned 90 degrees at pos (100, 200),
// the vertex (10, 0) lands on (100, 210). Index i is the same vertex in both rings, which the
// silhouette and the sample points rely on.
void Poly3d::Anillos(const GEProyeccion& p, std::vector<Vec2>& abajo, std::vector<Vec2>& arriba) const {
    const int32_t n = base.GetNumVertices();
    abajo.resize(size_t(n));
    arriba.resize(size_t(n));
    const float c = Coseno(angulo), s = Seno(angulo);
    const Vertice2D* v = base.GetVertices();
    for (int32_t i = 0; i < n; i++) {
        const float x = v[i].x * c - v[i].y * s + pos[0], y = v[i].x * s + v[i].y * c + pos[1];
        p.Proyecta(abajo[size_t(i)], Vec3{x, y, pos[2]});
        p.Proyecta(arriba[size_t(i)], Vec3{x, y, pos[2] + altura});
    }
}

void Poly3d::GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) {
    std::vector<Vec2> abajo, arriba;
    Anillos(p, abajo, arriba);
    volumenes::Silueta(abajo.data(), arriba.data(), int32_t(abajo.size()), c);
}

// The outline is rebuilt from the current position and angle on each call, so nothing has to be
// refreshed after a move or a turn.
bool Poly3d::TestPuntoContorno(const GEProyeccion& p, const Point& q, const Point&) {
    return PuntoEnBorrador(
        kBorradorPunto, [&](PoligonoLocal& c) { GetContornoPantalla(p, c); }, q);
}

bool Poly3d::TestRectanguloContorno(const GEProyeccion& p, const RectPantalla& r, const Point&) {
    return RectEnBorrador(
        kBorradorRect, [&](PoligonoLocal& c) { GetContornoPantalla(p, c); }, r);
}

// m must have room for GetNumPuntosMuestra() entries, twice the vertex count plus one. The foot
// ring comes first, then the top ring, then the top of the axis: with 4 vertices these are 0 to 3,
// 4 to 7 and 8. Each entry pairs a screen point with its world height.
void Poly3d::GetPuntosMuestra(PuntoMuestra* m, const GEProyeccion& p) {
    std::vector<Vec2> abajo, arriba;
    Anillos(p, abajo, arriba);
    const size_t n = abajo.size();
    for (size_t i = 0; i < n; i++) {
        m[i] = {abajo[i].x, abajo[i].y, pos[2]};
        m[n + i] = {arriba[i].x, arriba[i].y, pos[2] + altura};
    }
    Vec2 t;
    p.Proyecta(t, Vec3{pos[0], pos[1], pos[2] + altura});
    m[2 * n] = {t.x, t.y, pos[2] + altura};
}

// On load the old state is cleared first, so a volume without its own block ends up empty and
// keeps nothing from before.
int Poly3d::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        Libera();
        angulo = 0;
        altura = 0;
        Reset();
    }
    if (!SerializaBase(grabar, s)) return 1;
    // The prism's own block is in the stream only when propio is set. Both directions make the
    // same test, so the flag must be settled by SerializaBase before this point.
    if (!propio) return 0;
    s->SerializaUint32(grabar, angulo);
    s->SerializaFloat(grabar, altura);
    if (FallaGuardado(*this, s) || SerializaPoligono(grabar, base, s)) {
        Libera();
        return 1;
    }
    return 0;
}

// Screen polygons.

uint8_t PolySapelo::Libera() {
    poligonos.clear();
    return Esfera::Libera();
}

int PolySapelo::Load(const NodoMsb* nodo) {
    Libera();
    Reset();
    centro[0] = centro[1] = 0;
    // Only a description whose ABSOLUTO differs from 1 gives relative polygons; without the tag,
    // or without a description, they are absolute.
    absoluto = nodo && nodo->GetIntTag("ABSOLUTO", 1) != 1 ? 0 : 1;
    const NodoMsb* lista = nodo ? nodo->FindTag("POLIGONOS") : nullptr;
    const int32_t n = lista ? lista->GetNumElementos() : 0;
    for (int32_t i = 0; i < n; i++) {
        // The slot is added before the element is fetched, so a missing element leaves an empty
        // polygon and the later ones keep their index. GetContornoPantalla picks its polygon by
        // index.
        poligonos.emplace_back();
        if (const NodoMsb* e = lista->GetElemento(i)) GetVertices(*e, poligonos.back());
    }
    float cx = 0, cy = 0;
    if (absoluto) {
        for (const Poligono2D& pol : poligonos) {
            const int32_t k = pol.GetNumVertices();
            if (k == 0) continue;
            // The sums restart with each polygon, so centro ends as the vertex average of the last
            // one that has vertices, cut to whole pixels. The empty ones are skipped, which also
            // avoids a division by zero.
            cx = cy = 0;
            for (int32_t i = 0; i < k; i++) cx += pol.GetVertices()[i].x, cy += pol.GetVertices()[i].y;
            cx /= float(k), cy /= float(k);
        }
        centro[0] = int32_t(cx), centro[1] = int32_t(cy);
    }
    // The radius reaches the farthest vertex of all the polygons, measured from centro. For
    // relative polygons centro is (0, 0), the reference point itself.
    int32_t r = 0;
    for (const Poligono2D& pol : poligonos) {
        float m = 0;
        for (int32_t i = 0; i < pol.GetNumVertices(); i++) {
            const float dx = pol.GetVertices()[i].x - float(centro[0]), dy = pol.GetVertices()[i].y - float(centro[1]);
            m = std::max(m, dx * dx + dy * dy);
        }
        r = std::max(r, int32_t(std::sqrt(m)));
    }
    radio = r;
    propio = 1;
    return 0;
}

// Absolute polygons have no place in the world, so their point is centro whatever the projection.
Point& PolySapelo::GetPuntoPantalla(Point& out, const GEProyeccion& p) {
    if (!absoluto) return Esfera::GetPuntoPantalla(out, p);
    out.x = centro[0], out.y = centro[1];
    return out;
}

void PolySapelo::GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) {
    // The outline is the polygon at index 2. With fewer than three polygons, or when the outline
    // cannot take the vertices, the result is an empty outline.
    if (poligonos.size() < 3 || c.SetNumVertices(poligonos[2].GetNumVertices())) {
        c.SetNumVertices(0);
        return;
    }
    Point s{0, 0};
    // For absolute polygons s stays (0, 0) and the vertices pass through unchanged as screen
    // coordinates.
    if (!absoluto) Esfera::GetPuntoPantalla(s, p);
    const Vertice2D* v = poligonos[2].GetVertices();
    for (int32_t i = 0; i < c.GetNumVertices(); i++) c.GetVertices()[i] = {v[i].x + float(s.x), v[i].y + float(s.y)};
}

// Screen rectangle and square.

int Bitmap::Load(const NodoMsb*) {
    Libera();
    Reset();
    rect[0] = rect[1] = rect[2] = rect[3] = 0;
    radio = 20;
    propio = 1;
    return 0;
}

void Bitmap::GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) {
    Point s;
    GetPuntoPantalla(s, p);
    if (c.SetNumVertices(4)) return;
    // rect holds an offset from the reference point, then a width and a height. With the point at
    // (100, 50), {-5, -10, 20, 30} covers x from 95 to 115 and y from 40 to 70.
    const float x = float(s.x + rect[0]), y = float(s.y + rect[1]), w = float(rect[2]), h = float(rect[3]);
    Vertice2D* v = c.GetVertices();
    v[0] = {x, y}, v[1] = {x + w, y}, v[2] = {x + w, y + h}, v[3] = {x, y + h};
}

int Poliedro::Load(const NodoMsb*) {
    Libera();
    Reset();
    angulo = 0;
    radio = 20;
    propio = 1;
    return 0;
}

// The square is measured in screen units, so neither the projection's scale nor angulo changes its
// size; only the reference point moves it.
void Poliedro::GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) {
    Point s;
    GetPuntoPantalla(s, p);
    if (c.SetNumVertices(4)) return;
    const float x = float(s.x), y = float(s.y);
    Vertice2D* v = c.GetVertices();
    v[0] = {x - 10, y - 10}, v[1] = {x + 10, y - 10}, v[2] = {x + 10, y + 10}, v[3] = {x - 10, y + 10};
}

// Cylinder.

float Cilindro::GetRadioEsfera() const {
    // The sphere is centred at half the height and passes through both rims: radius 30 and height
    // 80 give the root of 900 + 1600, which is 50.
    return std::sqrt(radioCilindro * radioCilindro + (altura * 0.5f) * (altura * 0.5f));
}

int Cilindro::Load(const NodoMsb* nodo) {
    Libera();
    Reset();
    angulo = 0;
    radioCilindro = nodo ? nodo->GetFloatTag("RADIO", 10.0f) : 10.0f;
    altura = nodo ? nodo->GetFloatTag("ALTURA", 50.0f) : 50.0f;
    radio = int32_t(GetRadioEsfera());
    LeePosFija(nodo);
    propio = 1;
    return 0;
}

int Cilindro::Init(float r, float alto) {
    Libera();
    Reset();
    angulo = 0;
    radioCilindro = r;
    altura = alto;
    radio = int32_t(GetRadioEsfera());
    propio = 1;
    return 0;
}

// radio is derived from altura, so a height written straight into the field would leave the old
// radius in place.
int Cilindro::SetAltura(float alto) {
    altura = alto;
    radio = int32_t(GetRadioEsfera());
    return 0;
}

// The factors ky and kz say how far screen y moves per unit of world y and z. The box runs from
// the far edge of the top disc to the near edge of the foot. With ky -0.5, kz -0.8, radius 10,
// height 50 and the base at (100, 200), it is left 90, top 155, right 110, bottom 205. The width
// takes the radius at scale 1.
void Cilindro::Caja(const GEProyeccion& p, float caja[4]) {
    Point b;
    GetPuntoPantallaBase(b, p);
    const float ky = p.m[5], kz = p.m[8], r = radioCilindro, h = altura;
    caja[0] = float(b.x) - r;
    caja[1] = float(b.y) + ky * r + kz * h;
    caja[2] = float(b.x) + r;
    caja[3] = float(b.y) - ky * r;
}

void Cilindro::CajaEntera(const GEProyeccion& p, int32_t caja[4]) {
    float f[4];
    Caja(p, f);
    for (int i = 0; i < 4; i++) caja[i] = TruncaFloatMsb(f[i]);
}

// Left and top edges belong to the box, right and bottom do not, so two boxes side by side never
// both claim a pixel.
bool Cilindro::TestPuntoContorno(const GEProyeccion& p, const Point& q, const Point&) {
    int32_t c[4];
    CajaEntera(p, c);
    return q.x >= c[0] && q.x < c[2] && q.y >= c[1] && q.y < c[3];
}

namespace {
// The sums are made in 64 bits so that a rectangle near the end of the int32_t range does not
// overflow. Edges that only touch do not count: a box ending at 10 and a rectangle starting at 10
// do not overlap.
bool Solapan(const int32_t c[4], const RectPantalla& r) {
    return c[0] < int64_t(r.x) + r.ancho && r.x < c[2] && c[1] < int64_t(r.y) + r.alto && r.y < c[3];
}
} // namespace

bool Cilindro::TestRectanguloContorno(const GEProyeccion& p, const RectPantalla& r, const Point&) {
    int32_t c[4];
    CajaEntera(p, c);
    return Solapan(c, r);
}

// Overlap is only the quick rejection. A hit needs a single corner of the box that lies both in
// the rectangle, here with all its edges included, and inside the polygon.
bool Cilindro::TestRectanguloPantalla(const GEProyeccion& p, const RectPantalla& r, const Point&,
                                      const Poligono2D& poligono) {
    int32_t c[4];
    CajaEntera(p, c);
    if (!Solapan(c, r)) return false;
    const int32_t esquinas[4][2] = {{c[0], c[1]}, {c[2], c[1]}, {c[0], c[3]}, {c[2], c[3]}};
    for (const auto& e : esquinas) {
        const bool enRect =
            e[0] >= r.x && e[0] <= int64_t(r.x) + r.ancho && e[1] >= r.y && e[1] <= int64_t(r.y) + r.alto;
        if (enRect && poligono.IsInside(float(e[0]), float(e[1]))) return true;
    }
    return false;
}

void Cilindro::GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) {
    float k[4];
    Caja(p, k);
    if (c.SetNumVertices(4)) return;
    Vertice2D* v = c.GetVertices();
    v[0] = {k[0], k[1]}, v[1] = {k[2], k[1]}, v[2] = {k[2], k[3]}, v[3] = {k[0], k[3]};
}

// Unlike GetContornoPantalla's plain box, this follows the round shape: ten rim points 36 degrees
// apart, projected at the foot and at the top, are joined into one silhouette. Point 3, for
// example, stands at 108 degrees. angulo plays no part, since turning a cylinder does not change
// it.
void Cilindro::GetContornoSeleccion(const GEProyeccion& p, PoligonoLocal& c) {
    Vec2 abajo[10], arriba[10];
    for (int32_t i = 0; i < 10; i++) {
        const uint32_t a = uint32_t(int64_t(double(i) * 36.0 * kGradoBinario));
        const float x = pos[0] + radioCilindro * Coseno(a), y = pos[1] + radioCilindro * Seno(a);
        p.Proyecta(abajo[i], Vec3{x, y, pos[2]});
        p.Proyecta(arriba[i], Vec3{x, y, pos[2] + altura});
    }
    volumenes::Silueta(abajo, arriba, 10, c);
}

void Cilindro::GetPuntosMuestra(PuntoMuestra* m, const GEProyeccion& p) {
    Vec2 b;
    p.Proyecta(b, Vec3{pos[0], pos[1], pos[2]});
    const float ky = p.m[5], kz = p.m[8], r = radioCilindro, h = altura, z = pos[2];
    // e is the height that shifts a point on the screen as much as the radius does along the
    // ground. With ky -0.5, kz -0.8 and radius 10 it is 6.25, as -0.8 * 6.25 equals -0.5 * 10. The
    // box corners thus get a height matching their screen y. A zero kz takes the other branch to
    // avoid the division.
    const float e = kz != 0 ? ky * r / kz : -ky * r;
    m[0] = {b.x - r, b.y + kz * h + ky * r, z + h + e};
    m[1] = {b.x + r, b.y + kz * h + ky * r, z + h + e};
    m[2] = {b.x - r, b.y - ky * r, z - e};
    m[3] = {b.x + r, b.y - ky * r, z - e};
    m[4] = {b.x, b.y, z};
    m[5] = {b.x, b.y + kz * h, z + h};
}

// The saved order is angulo, radioCilindro, altura. The sphere radius is not worked out again
// here, so it is not refreshed from the loaded sizes.
int Cilindro::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        angulo = 0;
        radioCilindro = altura = 0;
        Reset();
    }
    if (!SerializaBase(grabar, s)) return 1;
    if (!propio) return 0;
    s->SerializaUint32(grabar, angulo);
    s->SerializaFloat(grabar, radioCilindro);
    s->SerializaFloat(grabar, altura);
    return FallaGuardado(*this, s) ? 1 : 0;
}

// Puddle.

int Charco::Load(const NodoMsb* nodo) {
    Libera();
    Reset();
    radioCharco = nodo ? nodo->GetIntTag("RADIO", 0) : 0;
    radio = radioCharco;
    LeePosFija(nodo);
    propio = 1;
    return 0;
}

// radioCharco repeats the sphere's radius, and the tests, the outline and the saved form read this
// copy, so both have to be set together.
int Charco::InitRadio(int32_t r) {
    Esfera::InitRadio(r);
    radioCharco = r;
    return 0;
}

// The circle appears as an ellipse with half width r and half height b. A point is inside when its
// distances to the two foci add up to at most 2r. With r 50 and a y factor of -0.6, b has size 30
// and f is 40; a point 30 below the centre is 50 from each focus, 100 in all, and just counts. The
// clamp to zero keeps the root valid when b exceeds r.
bool Charco::TestPuntoContorno(const GEProyeccion& p, const Point& q, const Point&) {
    Vec2 c;
    p.Proyecta(c, Vec3{pos[0], pos[1], pos[2]});
    const float r = float(radioCharco), b = -(r * p.m[5]);
    const float f = std::sqrt(std::max(0.0f, r * r - b * b));
    const float x = float(q.x), y = float(q.y);
    const float d1 = std::hypot(x - (c.x - f), y - c.y), d2 = std::hypot(x - (c.x + f), y - c.y);
    return d1 + d2 <= 2 * r;
}

// Only the reference point handed in decides, so a puddle whose rim alone reaches into the
// rectangle is not hit.
bool Charco::TestRectanguloContorno(const GEProyeccion&, const RectPantalla& r, const Point& ref) {
    return ref.x >= r.x && ref.x < int64_t(r.x) + r.ancho && ref.y >= r.y && ref.y < int64_t(r.y) + r.alto;
}

// The ring is drawn as 20 points 18 degrees apart, all at the height of pos.
void Charco::GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) {
    Vec3 anillo[20];
    for (int32_t i = 0; i < 20; i++) {
        const uint32_t a = uint32_t(int64_t(double(i) * 18.0 * kGradoBinario));
        anillo[i] = {pos[0] + float(radioCharco) * Coseno(a), pos[1] + float(radioCharco) * Seno(a), pos[2]};
    }
    volumenes::Proyecta(p, anillo, 20, c);
}

void Charco::GetPuntosMuestra(PuntoMuestra* m, const GEProyeccion& p) {
    const float r = float(radioCharco);
    // Four rim points along the axes, in the order +x, +y, -x, -y; the fifth sample stands tamano
    // above the centre.
    const float d[4][2] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
    Vec2 s;
    for (int i = 0; i < 4; i++) {
        p.Proyecta(s, Vec3{pos[0] + d[i][0], pos[1] + d[i][1], pos[2]});
        m[i] = {s.x, s.y, pos[2]};
    }
    p.Proyecta(s, Vec3{pos[0], pos[1], pos[2] + tamano});
    m[4] = {s.x, s.y, pos[2] + tamano};
}

int Charco::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        radioCharco = 0;
        Reset();
    }
    if (!SerializaBase(grabar, s)) return 1;
    if (!propio) return 0;
    s->SerializaInt32(grabar, radioCharco);
    return FallaGuardado(*this, s) ? 1 : 0;
}

// Extruded line.

int LinExtru::Load(const NodoMsb* nodo) {
    Libera();
    Reset();
    anchoDer = anchoIzq = alto = desplZ = desplAtras = 0;
    angulo = 0;
    ocultarInvertido = 0;
    // ALTURA is the one required tag. The fields were zeroed above, so a refused description
    // leaves no sizes from an earlier load.
    if (!nodo || !nodo->FindTag("ALTURA")) return 1;
    alto = nodo->GetFloatTag("ALTURA", 0);
    anchoDer = nodo->GetFloatTag("ANCHDER", 0);
    anchoIzq = nodo->GetFloatTag("ANCHIZQ", 0);
    // ANCHURA counts only when both side widths are zero, and then it is the reach of each side:
    // 40 spans 80 from edge to edge.
    if (anchoDer == 0 && anchoIzq == 0) {
        anchoDer = anchoIzq = nodo->GetFloatTag("ANCHURA", 0);
        if (anchoDer == 0) return 1;
    }
    desplZ = nodo->GetFloatTag("DESP_Z", 0);
    desplAtras = nodo->GetFloatTag("DESP_ATRAS", 0);
    ocultarInvertido = nodo->GetIntTag("OCULTAR_INVERTIDO", 0) ? 1 : 0;
    const float w = std::max(anchoDer, anchoIzq);
    radio = int32_t(std::sqrt(w * w + desplAtras * desplAtras + alto * alto));
    propio = 1;
    return 0;
}

int LinExtru::Init(float altura, float derecha, float izquierda, float dz, float atras, uint32_t ang, uint8_t ocultar) {
    Libera();
    Reset();
    alto = altura, anchoDer = derecha, anchoIzq = izquierda, desplZ = dz, desplAtras = atras, angulo = ang;
    ocultarInvertido = ocultar ? 1 : 0;
    const float w = std::max(derecha, izquierda);
    radio = int32_t(std::sqrt(altura * altura + atras * atras + w * w));
    propio = 1;
    return 0;
}

// Here ancho is the full span, split evenly: 40 gives 20 to each side.
int LinExtru::InitAncho(float altura, float ancho, float dz, float atras, uint32_t ang, uint8_t ocultar) {
    return Init(altura, ancho * 0.5f, ancho * 0.5f, dz, atras, ang, ocultar);
}

// The line is first moved back by desplAtras against its heading, then spread to the right (angle
// minus 90) and to the left (plus 90). With angle 0 at the origin, desplAtras 5, right 10 and left
// 20, the ends are (-5, -10) and (-5, 20). The order is right foot, right top, left top, left
// foot; the test for the reversed side depends on it.
void LinExtru::Esquinas(Vec3 e[4]) const {
    const float bx = pos[0] - desplAtras * Coseno(angulo), by = pos[1] - desplAtras * Seno(angulo);
    const uint32_t ad = angulo - ANGULO_90, ai = angulo + ANGULO_90;
    const float dx = bx + anchoDer * Coseno(ad), dy = by + anchoDer * Seno(ad);
    const float ix = bx + anchoIzq * Coseno(ai), iy = by + anchoIzq * Seno(ai);
    const float z0 = pos[2] + desplZ, z1 = z0 + alto;
    e[0] = {dx, dy, z0}, e[1] = {dx, dy, z1}, e[2] = {ix, iy, z1}, e[3] = {ix, iy, z0};
}

void LinExtru::GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) {
    Vec3 e[4];
    Esquinas(e);
    volumenes::Proyecta(p, e, 4, c);
}

bool LinExtru::TestPuntoContorno(const GEProyeccion& p, const Point& q, const Point&) {
    return PuntoEnBorrador(
        kBorradorPunto,
        [&](PoligonoLocal& c) {
            GetContornoPantalla(p, c);
            // Vertex 0 is on the right side and vertex 2 on the left. When the right one lies
            // further right on the screen, the line is seen from its hidden side and the outline
            // is emptied so that there is nothing to hit. The count is checked first because both
            // vertices are read.
            if (ocultarInvertido && c.GetNumVertices() == 4 && c.GetVertices()[0].x > c.GetVertices()[2].x)
                c.SetNumVertices(0);
        },
        q);
}

// ocultarInvertido is not consulted here, so a rectangle can pick a line that the point test
// hides.
bool LinExtru::TestRectanguloContorno(const GEProyeccion& p, const RectPantalla& r, const Point&) {
    return RectEnBorrador(
        kBorradorRect, [&](PoligonoLocal& c) { GetContornoPantalla(p, c); }, r);
}

void LinExtru::GetPuntosMuestra(PuntoMuestra* m, const GEProyeccion& p) {
    Vec3 e[4];
    Esquinas(e);
    volumenes::PuntosMuestraEsquinas(p, e, m);
}

int LinExtru::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        ocultarInvertido = 0;
        anchoDer = anchoIzq = alto = desplZ = desplAtras = 0;
        angulo = 0;
        Reset();
    }
    if (!SerializaBase(grabar, s)) return 1;
    if (!propio) return 0;
    uint8_t relleno[3] = {};
    s->SerializaUint8(grabar, ocultarInvertido);
    // Three filler bytes round the flag up to four; they must be read back as well, or the floats
    // after them would be out of step.
    s->Serializa(grabar, relleno, 3);
    for (float* f : {&anchoDer, &anchoIzq, &alto, &desplZ, &desplAtras}) s->SerializaFloat(grabar, *f);
    s->SerializaUint32(grabar, angulo);
    return FallaGuardado(*this, s) ? 1 : 0;
}

// Door leaves.

int Puertas::Load(const NodoMsb* nodo) {
    Libera();
    Reset();
    doble = ocultarInvertido = 0;
    anguloHoja[0] = anguloHoja[1] = 0;
    ancho = alto = 0;
    for (int i = 0; i < 3; i++) p1[i] = p2[i] = centro[i] = 0;
    if (!nodo || !nodo->FindTag("ALTURA") || !nodo->FindTag("P1") || !nodo->FindTag("P2")) return 1;
    alto = nodo->GetFloatTag("ALTURA", 0);
    nodo->GetVector3Tag("P1", p1[0], p1[1], p1[2], 0, 0, 0);
    nodo->GetVector3Tag("P2", p2[0], p2[1], p2[2], 0, 0, 0);
    ocultarInvertido = nodo->GetIntTag("OCULTAR_INVERTIDO", 0) ? 1 : 0;
    doble = nodo->GetIntTag("DOBLE", 0) ? 1 : 0;
    const float d[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    ancho = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Rejects coincident points, and NaN too, before the divisions by ancho.
    if (!(ancho > 0)) return 1;
    // The leaf's direction turned a quarter in the ground plane, so p1 + ancho * n is the leaf's
    // end when swung open about p1. The loop boxes p1, p2 and that end, at the foot and raised by
    // alto. For P1 (0, 0, 0), P2 (100, 0, 0) and height 80 the open end is (0, 100, 0), the centre
    // (50, 50, 40) and the radius 81.
    const float n[3] = {-d[1] / ancho, d[0] / ancho, d[2] / ancho};
    float lo[3] = {9999.0f, 9999.0f, 9999.0f}, hi[3] = {-9999.0f, -9999.0f, -9999.0f};
    for (int k = 0; k < 6; k++) {
        const float* b = k % 3 == 0 ? p1 : p2;
        for (int i = 0; i < 3; i++) {
            float v = k % 3 == 2 ? p1[i] + ancho * n[i] : b[i];
            if (i == 2 && k >= 3) v += alto;
            lo[i] = std::min(lo[i], v), hi[i] = std::max(hi[i], v);
        }
    }
    float c[3];
    for (int i = 0; i < 3; i++) c[i] = (lo[i] + hi[i]) * 0.5f;
    const float r =
        std::sqrt((c[0] - p1[0]) * (c[0] - p1[0]) + (c[1] - p1[1]) * (c[1] - p1[1]) + (c[2] - p1[2]) * (c[2] - p1[2]));
    // InitRadio resets the base; the door's own fields stay.
    Esfera::InitRadio(int32_t(r));
    for (int i = 0; i < 3; i++) centro[i] = c[i];
    return 0;
}

// A leaf is an upright rectangle that starts at the hinge h and runs ancho along angle a. With the
// hinge at (0, 0), 90 degrees and width 100, the free end is at (0, 100).
void Puertas::Hoja(const GEProyeccion& p, const float h[3], uint32_t a, PoligonoLocal& c) const {
    const float x = h[0] + ancho * Coseno(a), y = h[1] + ancho * Seno(a);
    const Vec3 e[4] = {{h[0], h[1], h[2]}, {x, y, h[2]}, {x, y, h[2] + alto}, {h[0], h[1], h[2] + alto}};
    volumenes::Proyecta(p, e, 4, c);
}

// The first leaf hangs on p1. The second, on p2 with its own angle, is tried only for a double
// door and after the first has missed, so both can use the same scratch outline.
bool Puertas::TestPuntoContorno(const GEProyeccion& p, const Point& q, const Point&) {
    if (PuntoEnBorrador(
            kBorradorPunto, [&](PoligonoLocal& c) { Hoja(p, p1, anguloHoja[0], c); }, q))
        return true;
    return doble && PuntoEnBorrador(
                        kBorradorPunto, [&](PoligonoLocal& c) { Hoja(p, p2, anguloHoja[1], c); }, q);
}

bool Puertas::TestRectanguloContorno(const GEProyeccion& p, const RectPantalla& r, const Point&) {
    if (RectEnBorrador(
            kBorradorRect, [&](PoligonoLocal& c) { Hoja(p, p1, anguloHoja[0], c); }, r))
        return true;
    return doble && RectEnBorrador(
                        kBorradorRect, [&](PoligonoLocal& c) { Hoja(p, p2, anguloHoja[1], c); }, r);
}

// The outline is the first leaf alone, even for a double door.
void Puertas::GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) { Hoja(p, p1, anguloHoja[0], c); }

// The point comes from centro, the middle of the space the leaf sweeps, and not from pos.
Point& Puertas::GetPuntoPantalla(Point& out, const GEProyeccion& p) {
    Vec2 s;
    p.Proyecta(s, Vec3{centro[0], centro[1], centro[2]});
    out.x = TruncaFloatMsb(s.x), out.y = TruncaFloatMsb(s.y);
    return out;
}

// centro and ancho are saved along with p1 and p2 and not derived again on load. Each of the two
// flags takes one byte plus three of filler.
int Puertas::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        doble = ocultarInvertido = 0;
        for (int i = 0; i < 3; i++) p1[i] = p2[i] = centro[i] = 0;
        anguloHoja[0] = anguloHoja[1] = 0;
        ancho = alto = 0;
        Reset();
    }
    if (!SerializaBase(grabar, s)) return 1;
    if (!propio) return 0;
    uint8_t relleno[3] = {};
    s->SerializaUint8(grabar, doble);
    s->Serializa(grabar, relleno, 3);
    for (float* v : {p1, p2, centro})
        for (int i = 0; i < 3; i++) s->SerializaFloat(grabar, v[i]);
    s->SerializaUint32(grabar, anguloHoja[0]);
    s->SerializaUint32(grabar, anguloHoja[1]);
    s->SerializaUint8(grabar, ocultarInvertido);
    s->Serializa(grabar, relleno, 3);
    s->SerializaFloat(grabar, ancho);
    s->SerializaFloat(grabar, alto);
    return FallaGuardado(*this, s) ? 1 : 0;
}
