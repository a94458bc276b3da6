// Volumes of scene objects and background volumes.
#include "EngineGrafico/GEVolumenObjeto.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "utils/Memoria.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {
// Used as an AND mask, not painted as it is: it keeps only bits 15, 10 and 4 of the trace colour,
// which dims the far edges.
constexpr uint16_t kGris = 0x8410;
constexpr uint16_t kBlanco = 0xFFFF;

// Angles are fractions of a turn over the whole 32-bit range. The signed cast maps the upper half
// to negative angles: 0x40000000 gives pi/2, 0xC0000000 gives -pi/2.
double Rad(uint32_t a) { return double(int32_t(a)) * (3.14159265358979323846 / 2147483648.0); }

// Running screen bounds of projected points.
struct Limites {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool alguno = false;
    // The first point replaces the initial zeros; merging it with them would stretch the bounds to
    // the point (0, 0).
    void Suma(const Vec2& p) {
        if (!alguno) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
            alguno = true;
            return;
        }
        x0 = std::fmin(x0, p.x);
        x1 = std::fmax(x1, p.x);
        y0 = std::fmin(y0, p.y);
        y1 = std::fmax(y1, p.y);
    }
};

// Edges are half open, so rectangles that only touch do not overlap: x 0 with width 10 against x
// 10 fails on 10 < 10. The 64-bit sums keep position plus size from overflowing.
bool SolapaRecorte(const GERectangulo& r, const GERectangulo& c) {
    return int64_t(r.x) < int64_t(c.x) + c.ancho && int64_t(c.x) < int64_t(r.x) + r.ancho &&
           int64_t(r.y) < int64_t(c.y) + c.alto && int64_t(c.y) < int64_t(r.y) + r.alto;
}

// A polygon vertex turned by the object's angle and placed at its position.
Vec3 VerticeMundo(const Vec2& v, const Vec3& pos, double c, double s, float z) {
    // z is taken as final: pos.z is not added here, so callers include it themselves.
    return Vec3{float(v.x * c - v.y * s) + pos.x, float(v.x * s + v.y * c) + pos.y, z};
}
} // namespace

GEVolumenObjeto::~GEVolumenObjeto() { Libera(); }

void GEVolumenObjeto::Libera() {
    FreeMemoria(vertices);
    vertices = nullptr;
    numVertices = 0;
    flags = 0;
}

// Only the type bits change; the direction and slope flags survive. The polygon's vertices are
// released because this shape does not use them.
void GEVolumenObjeto::SetCilindro(float r, float h) {
    FreeMemoria(vertices);
    vertices = nullptr;
    numVertices = 0;
    flags = (flags & ~0xFu) | TIPO_CILINDRO;
    radio = r;
    altura = h;
}

// Leaves n vertices at zero for the caller to fill, even when the array of an equal-sized polygon
// is reused. Without p, the earlier plane and slope flag stay in force. Returns 1 when memory runs
// out, with the type bits cleared and no vertices.
int GEVolumenObjeto::SetPoligono(int32_t n, const Plano* p) {
    if (n < 0) n = 0;
    if (GetTipo() != TIPO_POLIGONO || n != numVertices) {
        FreeMemoria(vertices);
        vertices = nullptr;
        numVertices = 0;
        if (n > 0) {
            vertices = static_cast<Vec2*>(AllocMemoria(size_t(n) * sizeof(Vec2)));
            if (!vertices) {
                flags &= ~0xFu;
                return 1;
            }
        }
        numVertices = n;
    }
    for (int32_t i = 0; i < n; i++) vertices[i] = Vec2{};
    flags = (flags & ~0xFu) | TIPO_POLIGONO;
    if (p) SetPlano(*p);
    return 0;
}

void GEVolumenObjeto::SetPlano(const Plano& p) {
    if (NormalizaPlano(p, plano))
        flags |= FLAG_INCLINADO;
    else
        flags &= ~uint32_t(FLAG_INCLINADO);
}

void GEVolumenObjeto::SetAltura(float h) {
    flags &= ~uint32_t(FLAG_INCLINADO);
    // The level plane z - h = 0, which GetAlturaEn solves back to h: for h 50, -(-50) / 1 = 50.
    if (GetTipo() == TIPO_POLIGONO) {
        plano = Plano{0.0f, 0.0f, 1.0f, -h};
    } else if (GetTipo() == TIPO_CILINDRO) {
        altura = h;
    }
}

// Both bits are cleared first, so at most one is ever set; a value other than 1 or -1 leaves no
// direction.
void GEVolumenObjeto::SetSentido(int32_t s) {
    flags &= ~uint32_t(FLAG_SENTIDO_MAS | FLAG_SENTIDO_MENOS);
    if (s == 1) flags |= FLAG_SENTIDO_MAS;
    if (s == -1) flags |= FLAG_SENTIDO_MENOS;
}

// Solves a x + b y + c z + d = 0 for z, in the object's own unturned coordinates and relative to
// its position. With a -0.5, b 0, c 1, d -10, x 4 gives 12. A vertical plane (c 0) has no single
// height and yields 0 instead of dividing by zero.
float GEVolumenObjeto::GetAlturaEn(float x, float y) const {
    if (GetTipo() == TIPO_CILINDRO) return altura;
    if (plano.c == 0.0f) return 0.0f;
    return -(plano.a * x + plano.b * y + plano.d) / plano.c;
}

// Returns 0 when the part is filled and meets recorte. A 1 means either failure or a part lying
// outside recorte; in the second case the part is complete all the same. Only the cylinder branch
// applies desplazamiento, and only its x and y.
int GEVolumenObjeto::Proyecta(GEParteObjeto& parte, const VistaDibujo& vista, const Vec3& pos, uint32_t angulo,
                              const GERectangulo* recorte, const GERectangulo* desplazamiento) const {
    parte.flags &= ~0xFu;
    parte.rect = GERectangulo{};
    if (!vista.proyeccion) return 1;
    const GEProyeccion& pr = *vista.proyeccion;
    double cg = std::cos(Rad(vista.giro)), sg = std::sin(Rad(vista.giro));
    // Turns world axes by minus giro into the view's frame, where the part's lines and planes are
    // kept. At 90 degrees, (0, 1) becomes (1, 0).
    auto Rota = [&](float x, float y, float z) { return Vec3{float(x * cg + y * sg), float(y * cg - x * sg), z}; };
    Limites l;
    Vec2 s;
    std::vector<Vec2> puntos;
    if (GetTipo() == TIPO_CILINDRO) {
        pr.Proyecta(s, pos);
        if (desplazamiento) {
            Point e;
            pr.ProyectaEntero(e, pos);
            s = Vec2{float(int64_t(e.x) + desplazamiento->x), float(int64_t(e.y) + desplazamiento->y)};
        }
        double inc = Rad(vista.inclinacion);
        // The tilt flattens the base circle by its sine and shortens the height by its cosine.
        // Radius 10 and height 20 at 30 degrees reach 5 below the centre and 5 + 17.3 above it; at
        // 90 degrees the height adds nothing.
        float rs = radio * float(std::sin(inc));
        l.Suma(Vec2{s.x - radio, s.y - rs - altura * float(std::cos(inc))});
        l.Suma(Vec2{s.x + radio, s.y + rs});
        parte.SetAltura(Rota(pos.x, pos.y, pos.z), radio, altura);
    } else if (GetTipo() == TIPO_POLIGONO && numVertices > 0) {
        double c = std::cos(Rad(angulo)), sn = std::sin(Rad(angulo));
        std::vector<Vec3> rotados(static_cast<size_t>(numVertices));
        float cima = -3.4e38f;
        double area = 0.0;
        Vec2 previo;
        // The extra pass returns to vertex 0 only to close the area sum, and leaves before adding
        // its points a second time.
        for (int32_t i = 0; i <= numVertices; i++) {
            const Vec2& v = vertices[i % numVertices];
            Vec3 w = VerticeMundo(v, pos, c, sn, pos.z);
            pr.Proyecta(s, w);
            if (i > 0) area += double(previo.x) * s.y - double(s.x) * previo.y;
            previo = s;
            if (i == numVertices) break;
            l.Suma(s);
            puntos.push_back(s);
            // The top plane belongs to the unturned polygon, so the height is read at v and not at
            // the turned w.
            float z = pos.z + GetAlturaEn(v.x, v.y);
            cima = std::fmax(cima, z);
            Vec2 t;
            pr.Proyecta(t, Vec3{w.x, w.y, z});
            l.Suma(t);
            puntos.push_back(t);
            rotados[size_t(i)] = Rota(w.x, w.y, pos.z);
        }
        // The top plane in the rotated frame: the local plane's a u + b v at three rotated points.
        auto Local = [&](float xr, float yr) {
            float x = float(xr * cg - yr * sg) - pos.x, y = float(xr * sg + yr * cg) - pos.y;
            float u = float(x * c + y * sn), v = float(-x * sn + y * c);
            return plano.a * u + plano.b * v;
        };
        // The slope is linear, so the value at the origin is its constant and the two differences
        // are its coefficients. Subtracting c * pos.z turns local heights into world ones: c 1, d
        // -30 and pos.z 100 give -130, a top at 130 where the slope terms are zero.
        float f0 = Local(0.0f, 0.0f);
        Plano p{Local(1.0f, 0.0f) - f0, Local(0.0f, 1.0f) - f0, plano.c, f0 + plano.d - plano.c * pos.z};
        if (!(flags & FLAG_INCLINADO)) p = Plano{0.0f, 0.0f, 1.0f, -(pos.z + GetAlturaEn(0.0f, 0.0f))};
        // Must succeed before parte.vertices is written below; on failure the rectangle is still
        // the empty one set at the start.
        if (parte.SetAlturaVertices(Rota(pos.x, pos.y, pos.z), numVertices, p) != 0) return 1;
        parte.cima = cima;
        // Edge lines positive outside, whatever the vertices' winding.
        double giroBase = 0.0;
        for (int32_t i = 0; i < numVertices; i++) {
            const Vec3 &a = rotados[size_t(i)], &b = rotados[size_t((i + 1) % numVertices)];
            giroBase += double(a.x) * b.y - double(b.x) * a.y;
        }
        float signo = giroBase >= 0.0 ? 1.0f : -1.0f;
        int32_t iz = 0, de = 0;
        for (int32_t i = 0; i < numVertices; i++) {
            const Vec3 &a = rotados[size_t(i)], &b = rotados[size_t((i + 1) % numVertices)];
            // For a counterclockwise square with the edge (0, 0) to (10, 0), the line is (0, -10,
            // 0): (5, 5) inside gives -50 and (5, -5) outside gives 50. Values are distances times
            // the edge length, so only their sign compares between edges.
            float A = signo * (b.y - a.y), B = -signo * (b.x - a.x);
            parte.vertices[size_t(i)] = Vec3{A, B, -(A * a.x + B * a.y)};
            if (a.x < rotados[size_t(iz)].x) iz = i;
            if (a.x > rotados[size_t(de)].x) de = i;
        }
        parte.izquierdo[0] = rotados[size_t(iz)].x;
        parte.izquierdo[1] = rotados[size_t(iz)].y;
        parte.derecho[0] = rotados[size_t(de)].x;
        parte.derecho[1] = rotados[size_t(de)].y;
        if (area >= 0.0) parte.flags |= GEParteObjeto::FLAG_R;
    } else {
        parte.flags &= ~0xFu;
        return 1;
    }
    parte.SetSentido((flags & FLAG_SENTIDO_MAS) ? 1 : (flags & FLAG_SENTIDO_MENOS) ? -1 : 0);
    int32_t x0 = RedondeaAbajo(l.x0), y0 = RedondeaAbajo(l.y0);
    int64_t ancho = int64_t(RedondeaArriba(l.x1)) - x0, alto = int64_t(RedondeaArriba(l.y1)) - y0;
    // A part without width is rejected, while one without height is kept one pixel tall by the
    // clamp below.
    if (ancho <= 0) {
        parte.flags &= ~0xFu;
        return 1;
    }
    parte.rect = GERectangulo{x0, y0, int32_t(std::min<int64_t>(ancho, INT32_MAX)),
                              int32_t(std::clamp<int64_t>(alto, 1, INT32_MAX))};
    if (GetTipo() == TIPO_CILINDRO) {
        // The outline of a point is its rectangle's corners.
        if (parte.contorno.SetNumVertices(4) == 0) {
            VerticeArista* v = parte.contorno.GetVertices();
            const float xs[4] = {l.x0, l.x1, l.x1, l.x0}, ys[4] = {l.y0, l.y0, l.y1, l.y1};
            for (int i = 0; i < 4; i++) {
                v[i].x = xs[i];
                v[i].y = ys[i];
            }
            parte.contorno.CalculaAristas();
        }
        return recorte && !SolapaRecorte(parte.rect, *recorte) ? 1 : 0;
    }
    // The outline: the hull of the base and top points on the screen.
    std::sort(puntos.begin(), puntos.end(),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Each of the two chains may hold nearly all the points, hence double the room.
    std::vector<Vec2> casco(2 * puntos.size());
    size_t k = 0;
    // Cross product of o-a and o-b. Dropping results of zero or less also removes collinear and
    // repeated points, such as a top that coincides with its base.
    auto Giro = [](const Vec2& o, const Vec2& a, const Vec2& b) {
        return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
    };
    for (size_t i = 0; i < puntos.size(); i++) {
        while (k >= 2 && Giro(casco[k - 2], casco[k - 1], puntos[i]) <= 0) k--;
        casco[k++] = puntos[i];
    }
    // The way back, from the last but one point to the first; t stops it from removing points of
    // the first chain. Corners of a square of side 4 come out as (0, 0), (4, 0), (4, 4), (0, 4),
    // the same turn as the cylinder's rectangle.
    for (size_t i = puntos.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Giro(casco[k - 2], casco[k - 1], puntos[i]) <= 0) k--;
        casco[k++] = puntos[i];
    }
    // The second chain ends on the starting point, which is already stored first.
    if (k > 1) k--;
    if (parte.contorno.SetNumVertices(int32_t(k)) == 0) {
        for (size_t i = 0; i < k; i++) {
            VerticeArista& v = parte.contorno.GetVertices()[i];
            v.x = casco[i].x;
            v.y = casco[i].y;
        }
        parte.contorno.CalculaAristas();
    }
    return recorte && !SolapaRecorte(parte.rect, *recorte) ? 1 : 0;
}

void GEVolumenObjeto::DibujaTraza(GEAreaDibujo& area, const VistaDibujo& vista, const Vec3& pos, uint32_t angulo,
                                  const Vec3& origenZoom, uint16_t color) const {
    if (!vista.proyeccion) return;
    // origenZoom packs two things: x and y are the projected point drawn at the area's origin, z
    // the scale. A projected x of 120 with origin 100 and scale 2 lands on 40.
    float zoom = origenZoom.z;
    auto Pantalla = [&](const Vec3& p) {
        Vec2 s;
        vista.proyeccion->Proyecta(s, p);
        return Point{RedondeaAbajo((s.x - origenZoom.x) * zoom), RedondeaAbajo((s.y - origenZoom.y) * zoom)};
    };
    double inclinacion = Rad(vista.inclinacion);
    if (GetTipo() == TIPO_CILINDRO) {
        Point c = Pantalla(pos);
        int32_t rx = RedondeaAbajo(radio * zoom);
        int32_t ry = RedondeaAbajo(radio * zoom * float(std::sin(inclinacion)));
        int32_t h = RedondeaAbajo(altura * zoom * float(std::cos(inclinacion)));
        area.DrawElipse(c.x, c.y, rx, ry, h, color & kBlanco, color & kGris, color & kGris, DIBUJO_NORMAL);
        return;
    }
    if (GetTipo() != TIPO_POLIGONO || numVertices <= 0) return;
    double c = std::cos(Rad(angulo)), sn = std::sin(Rad(angulo));
    double ca = std::cos(Rad(vista.giro)), sa = std::sin(Rad(vista.giro));
    for (int32_t i = 0; i < numVertices; i++) {
        const Vec2& v0 = vertices[i];
        const Vec2& v1 = vertices[(i + 1) % numVertices];
        Vec3 a0 = VerticeMundo(v0, pos, c, sn, pos.z), b0 = VerticeMundo(v1, pos, c, sn, pos.z);
        Vec3 a1 = VerticeMundo(v0, pos, c, sn, pos.z + GetAlturaEn(v0.x, v0.y));
        Vec3 b1 = VerticeMundo(v1, pos, c, sn, pos.z + GetAlturaEn(v1.x, v1.y));
        // The edge normal's depth in the view-rotated frame: facing away draws dimmed.
        double nx = double(b0.y) - a0.y, ny = -(double(b0.x) - a0.x);
        bool detras = ny * ca - nx * sa > 0.0;
        uint16_t col = detras ? uint16_t(color & kGris) : uint16_t(color & kBlanco);
        Point p0 = Pantalla(a0), p1 = Pantalla(b0), q0 = Pantalla(a1), q1 = Pantalla(b1);
        // Each pass draws a base edge, its top edge and the upright at the first vertex; the next
        // pass supplies the other upright.
        area.DrawLinea(p0.x, p0.y, p1.x, p1.y, col, DIBUJO_NORMAL);
        area.DrawLinea(q0.x, q0.y, q1.x, q1.y, col, DIBUJO_NORMAL);
        area.DrawLinea(p0.x, p0.y, q0.x, q0.y, col, DIBUJO_NORMAL);
    }
}

// Replaces the part in the slot. With no clip passed, 1 means a bad slot, no memory or a failed
// projection; after a failed projection the part stays in its slot, so AseguraParte will not try
// again.
int GEVolumenFondo::CreaParte(const VistaDibujo& vista, int pv) {
    if (pv < 0 || pv >= NUM_HUECOS_VISTA) return 1;
    QuitaParte(pv);
    partes[pv] = new (std::nothrow) GEParteObjeto();
    if (!partes[pv]) return 1;
    return volumen.Proyecta(*partes[pv], vista, posicion, 0);
}

// Fills an empty slot only: an existing part is not projected again for a different vista, which
// takes a call to CreaParte.
void GEVolumenFondo::AseguraParte(int pv, const VistaDibujo& vista) {
    if (pv >= 0 && pv < NUM_HUECOS_VISTA && !partes[pv]) CreaParte(vista, pv);
}

// The volume keeps ownership; the pointer dies with the next CreaParte or QuitaParte on that slot.
GEParteObjeto* GEVolumenFondo::GetParte(int pv) const {
    return pv >= 0 && pv < NUM_HUECOS_VISTA ? partes[pv] : nullptr;
}

void GEVolumenFondo::QuitaParte(int pv) {
    if (pv < 0 || pv >= NUM_HUECOS_VISTA) return;
    delete partes[pv];
    partes[pv] = nullptr;
}

void GEVolumenFondo::LiberaPartes() {
    for (int i = 0; i < NUM_HUECOS_VISTA; i++) QuitaParte(i);
}

// Forgets the pointers without deleting them. Parts the slots still own must go through
// LiberaPartes first, or their memory is lost.
void GEVolumenFondo::LimpiaPartes() { std::memset(partes, 0, sizeof partes); }

// Angle 0 matches CreaParte, so the trace follows the same shape as the projected part.
void GEVolumenFondo::DibujaTraza(GEAreaDibujo& area, const VistaDibujo& vista, const Vec3& origenZoom) const {
    volumen.DibujaTraza(area, vista, posicion, 0, origenZoom, kBlanco);
}
