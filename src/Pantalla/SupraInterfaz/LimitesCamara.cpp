// The camera's limits: the 3D limit and maximum-zoom boxes, the zoom bounds, centre and move
// clamps around the scenario's pivot, and the developer drawing of the limits.
#include "EngineGrafico/GEProyeccion.h"
#include "EngineGrafico/GEVista.h"
#include "Juego/Mundo/Escenario.h"
#include "Pantalla/SupraInterfaz/ControlCamara.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Sonido/GestorEventosInput.h"
#include "utils/Poligono2D.h"
#include "utils/Utilidades.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

// Keeps a camera within a 3D box around a scenario, working in the plane of the current
// projection. The corners built here are projected into a limit rectangle, and Desplaza3D,
// SetZoom3D, SetZoomEnPunto3D and SetVista3D clamp their wanted origin and zoom against it and
// against the scenario's pivot before handing the result to Aplica. The pivot's type selects the
// rule: a pull towards the turn point, a circle or a polyline. Projected values hold for one set
// of angles only, so a turn has to refresh the limits before it places the view.
void EsquinasDesdeDosPuntos(const float a[3], const float b[3], float e[8][3]) {
    const float* h = a[2] > b[2] ? a : b;
    const float* l = h == a ? b : a;
    // Corners 0 to 3 go round the upper face and corner i + 4 lies below corner i. From (0,0,10)
    // and (4,6,0) the ring is (0,0), (0,6), (4,6), (4,0). The box methods below rely on this
    // order.
    const float xs[4] = {h[0], h[0], l[0], l[0]}, ys[4] = {h[1], l[1], l[1], h[1]};
    for (int i = 0; i < 8; i++) {
        e[i][0] = xs[i % 4];
        e[i][1] = ys[i % 4];
        e[i][2] = i < 4 ? h[2] : l[2];
    }
}

// Gives x, y, width and height around the points, or four zeros without points. The low sides are
// rounded down and the high sides up, and the size is taken from the rounded origin, so the far
// edge is not pulled inwards.
void RectanguloEnvolvente(const Vec2* p, int32_t n, int32_t rect[4]) {
    if (n <= 0) {
        rect[0] = rect[1] = rect[2] = rect[3] = 0;
        return;
    }
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int32_t i = 1; i < n; i++) {
        x0 = std::min(x0, p[i].x), x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y), y1 = std::max(y1, p[i].y);
    }
    rect[0] = RedondeaAbajo(x0);
    rect[1] = RedondeaAbajo(y0);
    rect[2] = RedondeaArriba(x1) - rect[0];
    rect[3] = RedondeaArriba(y1) - rect[1];
}

// Projects the point on each segment and keeps the nearest result, returning that segment's index.
// With fewer than two points it returns -1 and leaves cercano untouched.
int32_t PuntoMasCercanoPolilinea(const Vec2* p, int32_t n, float x, float y, Vec2& cercano) {
    if (!p || n < 2) return -1;
    int32_t mejor = -1;
    float menor = 0.0f, tMejor = 0.0f;
    for (int32_t i = 0; i + 1 < n; i++) {
        const float dx = p[i + 1].x - p[i].x, dy = p[i + 1].y - p[i].y;
        const float l2 = dx * dx + dy * dy;
        // The position along the segment, later clamped to its ends. For (0,0)-(10,0) and the
        // point (4,3) it is 40 / 100 = 0.4, which gives (4,0). A segment of zero length uses its
        // first point, which avoids a division by zero.
        const float t = l2 > 0.0f ? ((x - p[i].x) * dx + (y - p[i].y) * dy) / l2 : 0.0f;
        const float tc = std::clamp(t, 0.0f, 1.0f);
        const float qx = p[i].x + dx * tc - x, qy = p[i].y + dy * tc - y;
        const float d = qx * qx + qy * qy;
        // The strict comparison keeps the earlier segment on a tie, such as at a shared vertex.
        if (mejor < 0 || d < menor) mejor = i, menor = d, tMejor = tc;
    }
    cercano =
        Vec2{p[mejor].x + (p[mejor + 1].x - p[mejor].x) * tMejor, p[mejor].y + (p[mejor + 1].y - p[mejor].y) * tMejor};
    return mejor;
}

// Solves for the crossing with cross products; t is the position along the first segment. For
// (0,0)-(4,0) and (1,-1)-(1,1), d is 8, ta is 0.25 and tb is 0.5, so they meet at (1,0). Touching
// at an end counts.
bool CortaSegmentos(const Vec2& a0, const Vec2& a1, const Vec2& b0, const Vec2& b1, float& t, Vec2& punto) {
    const float rx = a1.x - a0.x, ry = a1.y - a0.y, sx = b1.x - b0.x, sy = b1.y - b0.y;
    const float d = rx * sy - ry * sx;
    // Zero for parallel segments, overlapping ones included, and for a segment of zero length.
    // None of them has a single crossing here.
    if (d == 0.0f) return false;
    const float qx = b0.x - a0.x, qy = b0.y - a0.y;
    const float ta = (qx * sy - qy * sx) / d, tb = (qx * ry - qy * rx) / d;
    if (!(ta >= 0.0f && ta <= 1.0f && tb >= 0.0f && tb <= 1.0f)) return false;
    t = ta;
    punto = Vec2{a0.x + rx * ta, a0.y + ry * ta};
    return true;
}

// ---- CajaLimite3D

int CajaLimite3D::Set(const float (*e)[3], int32_t fuente) {
    Invalida();
    // A negative size marks the rectangle as not calculated yet, which Dibuja tests.
    rect[2] = rect[3] = -1;
    std::memset(esquinas, 0, sizeof esquinas);
    if (!e) return 1;
    std::memcpy(esquinas, e, sizeof esquinas);
    tipoFuente = fuente;
    valida = 1;
    return 0;
}

void CajaLimite3D::Reset() {
    rect[2] = rect[3] = -1;
    std::memset(esquinas, 0, sizeof esquinas);
}

// The rectangle belongs to the projection given, so it has to be calculated again after the view
// turns or tilts.
void CajaLimite3D::CalculaRectangulo(const GEProyeccion& p) {
    Vec2 q[8];
    for (int i = 0; i < 8; i++) p.Proyecta(q[i], Vec3{esquinas[i][0], esquinas[i][1], esquinas[i][2]});
    RectanguloEnvolvente(q, 8, rect);
}

void CajaLimite3D::CalculaRectZoomMaximo(uint32_t, const float pivote[3]) {
    // Always a 40 degree tilt, whatever the view's.
    const double a = double(ANGULO_40) * 3.14159265358979323846 / 2147483648.0;
    const float s = float(std::sin(a)), c = float(std::cos(a));
    // r becomes the greatest ground distance from the pivot to a corner. A circle of that radius
    // holds the box at any turn, so the size found here does not change when the camera turns.
    float r = 0.0f, t = esquinas[0][2], b = esquinas[4][2];
    for (int i = 0; i < 4; i++) {
        const float dx = esquinas[i][0] - pivote[0], dy = esquinas[i][1] - pivote[1];
        r = std::max(r, std::sqrt(dx * dx + dy * dy));
        t = std::max(t, esquinas[i][2]);
        b = std::min(b, esquinas[i + 4][2]);
    }
    // Heights shrink by the cosine of the tilt on screen, and ground depth by its sine.
    const float arriba = std::fabs(t - pivote[2]) * c;
    offsetX = -r;
    offsetY = -(r * s + arriba);
    rect[2] = int32_t(std::trunc(std::clamp(2.0f * r, -2e9f, 2e9f)));
    // With r 100, the top 50 above the pivot and the bottom level with it, the width is 200 and
    // the height 128.6 + 38.3, truncated to 166. The clamp keeps the conversion within 32 bits.
    rect[3] = int32_t(std::trunc(std::clamp(std::fabs(pivote[2] - b) * c + 2.0f * r * s + arriba, -2e9f, 2e9f)));
}

// Moves the rectangle to the projected pivot. The offsets must have been set by
// CalculaRectZoomMaximo, which measures them from the pivot.
void CajaLimite3D::SituaRectZoomMaximo(float px, float py) {
    rect[0] = int32_t(std::trunc(std::clamp(offsetX + px, -2e9f, 2e9f)));
    rect[1] = int32_t(std::trunc(std::clamp(offsetY + py, -2e9f, 2e9f)));
}

// Finds the six outline corners of the projected box. Screen y grows downwards, so the lowest
// corner of the upper face and the highest corner of the lower face fall inside the outline and
// are left out.
void CajaLimite3D::CalculaSilueta(const Vec2 q[8], Vec2 s[6]) {
    int arriba = 0, abajo = 4;
    for (int i = 1; i < 4; i++) {
        if (q[i].y > q[arriba].y || (q[i].y == q[arriba].y && q[i].x > q[arriba].x)) arriba = i;
        if (q[i + 4].y < q[abajo].y || (q[i + 4].y == q[abajo].y && q[i + 4].x < q[abajo].x)) abajo = i + 4;
    }
    // Starting after each skipped corner keeps the outline closed: skipping 2 and 4 gives 3, 0, 1
    // and then 5, 6, 7, with the vertical edges 1-5 and 7-3 joining the halves.
    for (int k = 0; k < 3; k++) {
        s[k] = q[(arriba + 1 + k) % 4];
        s[3 + k] = q[4 + (abajo - 4 + 1 + k) % 4];
    }
}

namespace {

void Cruz(GEAreaDibujo& a, int32_t x, int32_t y, uint16_t color) {
    a.DrawLinea(x + 5, y + 5, x - 5, y - 5, color, DIBUJO_NORMAL);
    a.DrawLinea(x - 5, y + 5, x + 5, y - 5, color, DIBUJO_NORMAL);
}

// View coordinates to screen pixels. The clamp comes before the cast, because a far point at a
// high scale could exceed what an int holds.
int32_t Pixel(float v, float o, float escala) { return int32_t(std::clamp((v - o) * escala, -1e6f, 1e6f)); }

} // namespace

void CajaLimite3D::Dibuja(GEAreaDibujo& area, const GEProyeccion& p, float ox, float oy, float escala, uint16_t claro,
                          uint16_t oscuro, int32_t fila) const {
    if (!valida) {
        area.PrintfSistema(10, fila, oscuro, 0, "LA CAJA LIMITE 3D NO ESTA INICIALIZADA");
        return;
    }
    Vec2 q[8], s[6];
    for (int i = 0; i < 8; i++) p.Proyecta(q[i], Vec3{esquinas[i][0], esquinas[i][1], esquinas[i][2]});
    CalculaSilueta(q, s);
    for (int i = 0; i < 6; i++) {
        const Vec2& a = s[i];
        const Vec2& b = s[(i + 1) % 6];
        area.DrawLinea(Pixel(a.x, ox, escala), Pixel(a.y, oy, escala), Pixel(b.x, ox, escala), Pixel(b.y, oy, escala),
                       oscuro, DIBUJO_NORMAL);
    }
    if (rect[2] < 0 || rect[3] < 0) {
        area.PrintfSistema(10, fila, claro, 0, "NO ESTA CALCULADO EL RECTANGULO LIMITE");
    } else {
        const int32_t x0 = Pixel(float(rect[0]), ox, escala), y0 = Pixel(float(rect[1]), oy, escala);
        const int32_t x1 = Pixel(float(rect[0]) + float(rect[2]), ox, escala);
        const int32_t y1 = Pixel(float(rect[1]) + float(rect[3]), oy, escala);
        area.DrawLinea(x0, y0, x1, y0, claro, DIBUJO_NORMAL);
        area.DrawLinea(x1, y0, x1, y1, claro, DIBUJO_NORMAL);
        area.DrawLinea(x1, y1, x0, y1, claro, DIBUJO_NORMAL);
        area.DrawLinea(x0, y1, x0, y0, claro, DIBUJO_NORMAL);
    }
    for (const Vec2& v : s) Cruz(area, Pixel(v.x, ox, escala), Pixel(v.y, oy, escala), oscuro);
    if (tipoFuente == FUENTE_SECTOR)
        area.PrintfSistema(10, fila, oscuro, 0, "LA CAJA LIMITE 3D ESTA INICIALIZADA A PARTIR DEL MAPA DE SECTORES");
    else if (tipoFuente == FUENTE_COPIA)
        area.PrintfSistema(10, fila, oscuro, 0, "LA CAJA MAX ZOOM 3D ESTA INICIALIZADA A PARTIR DE LA CAJA LIMITE");
}

// ---- 3D limits

float ControlCamara::LimitaZoom3D(float z, int32_t rw, int32_t rh, int32_t w, int32_t h) {
    if (!(z < 1.0f)) return z;
    // Avoids dividing by an empty rectangle.
    if (rw == 0 || rh == 0) return 1.0f;
    const float m = std::min(float(w) / float(rw), float(h) / float(rh));
    if (z < m) z = m;
    // A rectangle smaller than the view gives a minimum above 1.0, so the result is capped there.
    if (z > 1.0f) z = 1.0f;
    return z;
}

// A scenario without a pivot counts as TIENDE_A_POSGIRO. UmbralPivote then returns 0, so a
// positive zoom is always above the threshold and the pull has no effect on moves.
int32_t ControlCamara::TipoPivote() const {
    const Escenario* e = visor ? visor->registroEscenario : nullptr;
    if (!e || !e->limites || !e->limites->pivote) return PivoteCamara3D::TIENDE_A_POSGIRO;
    return e->limites->pivote->tipo;
}

// Reads the pivot's value as a zoom threshold, which holds for this one type only. The viewer must
// have a scenario, as it is not tested here.
float ControlCamara::UmbralPivote() const {
    const Escenario* e = visor->registroEscenario;
    return e->limites && e->limites->pivote && e->limites->pivote->tipo == PivoteCamara3D::TIENDE_A_POSGIRO
               ? e->limites->pivote->valor
               : 0.0f;
}

// Reads the same value as a radius, for the circular type. It too needs a viewer with a scenario.
float ControlCamara::RadioPivote() const {
    const Escenario* e = visor->registroEscenario;
    return e->limites && e->limites->pivote ? e->limites->pivote->valor : 1.0f;
}

// Gives the scenario's turn point in the current projection. On false px and py are untouched, and
// callers rely on that by filling them with a fallback first.
bool ControlCamara::PivoteProyectado(float& px, float& py) const {
    const Escenario* e = visor ? visor->registroEscenario : nullptr;
    if (!e || !visor->vista || !e->TienePosGiro()) return false;
    Vec2 p;
    visor->vista->proyeccion.Proyecta(p, Vec3{e->posGiro[0], e->posGiro[1], e->posGiro[2]});
    px = p.x, py = p.y;
    return true;
}

// Gives the origin of a view centred on the pivot at zoom z. Without a turn point the middle of
// the limit rectangle stands in for it.
void ControlCamara::OrigenPivote(float z, float& ox, float& oy) const {
    float px, py;
    if (!PivoteProyectado(px, py)) {
        px = float(rectLimite[0] + rectLimite[2] / 2);
        py = float(rectLimite[1] + rectLimite[3] / 2);
    }
    Centro(px, py, z, ox, oy);
}

namespace {

// One axis of the centre clamp: o the origin, p the pivot view's origin, e the extent, r0 and rw
// the limit rectangle.
float EjeCentro(float o, float p, float e, float r0, float rw) {
    if (rw > e) {
        // The range is the limit rectangle widened to take in the pivot's own view, which
        // therefore stays reachable. With e 100, r0 0, rw 300 and p 250 it runs from 0 to 350, so
        // an origin of 280 is brought back to 250.
        const float lo = std::min(p, r0), hi = std::max(p + e, r0 + rw);
        const float sinLimite = o;
        if (o < lo) o = lo;
        if (sinLimite + e > hi) o = hi - e;
        return o;
    }
    // The rectangle is no larger than the view. If both its edges lie in the pivot's view, the
    // origin is fixed there. With one edge inside, the origin may range between p and r0: p 0, e
    // 100, r0 60 and rw 80 allow 0 to 60. With neither inside it is left alone.
    const bool a = r0 >= p && r0 <= p + e, b = r0 + rw >= p && r0 + rw <= p + e;
    if (a && b) return p;
    if (a) return o < p ? p : (o > r0 ? r0 : o);
    if (b) return o > p ? p : (o < r0 ? r0 : o);
    return o;
}

// One axis of the move clamp: o the old origin, d the offset.
float EjeMovimiento(float o, float d, float p, float e, float r0, float rw) {
    const float n = o + d;
    if (d == 0.0f) return n;
    if (rw > e) {
        if (d < 0.0f) {
            const float lo = std::min(p, r0);
            // A view already past the limit may not go further out, but it is not pulled back
            // either, so a drag doesn't make it jump. With lo 0, an origin of -20 moved by -5
            // stays, while 10 moved by -30 stops at 0.
            if (o < lo) return o;
            return n < lo ? lo : n;
        }
        const float hi = std::max(p + e, r0 + rw);
        if (o + e > hi) return o;
        return n + e > hi ? hi - e : n;
    }
    const bool l = r0 >= o && r0 <= o + e, r = r0 + rw >= o && r0 + rw <= o + e;
    // Both edges are already in view, so the only move accepted is towards the pivot's origin, and
    // it ends there.
    if (l && r) {
        if (p < o) return d > 0.0f ? o : std::max(n, p);
        if (p > o) return d < 0.0f ? o : std::min(n, p);
        return o;
    }
    // With a single edge in view, only a move towards that edge's side is limited. The opposite
    // direction falls through to the unrestricted result.
    if (l && d < 0.0f) return p > o ? o : std::max(n, p);
    if (r && d > 0.0f) return p < o ? o : std::min(n, p);
    return n;
}

} // namespace

void ControlCamara::LimitaCentro3D(float cx, float cy, float z, float& ox, float& oy) const {
    // The view's extent in projected units: 640 pixels at zoom 2 cover 320. z must not be zero.
    const float ex = float(ancho) / z, ey = float(alto) / z;
    float px, py;
    OrigenPivote(z, px, py);
    ox = EjeCentro(cx - ex / 2.0f, px, ex, float(rectLimite[0]), float(rectLimite[2]));
    oy = EjeCentro(cy - ey / 2.0f, py, ey, float(rectLimite[1]), float(rectLimite[3]));
}

// Clamps an offset instead of a position: each axis is limited on its own, so a move stopped on
// one axis still slides along the other.
void ControlCamara::LimitaMovimiento3D(float ox, float oy, float dx, float dy, float z, float& nx, float& ny) const {
    const float ex = float(ancho) / z, ey = float(alto) / z;
    float px, py;
    OrigenPivote(z, px, py);
    nx = EjeMovimiento(ox, dx, px, ex, float(rectLimite[0]), float(rectLimite[2]));
    ny = EjeMovimiento(oy, dy, py, ey, float(rectLimite[1]), float(rectLimite[3]));
}

// Refuses a zoom in that would push a side of the maximum-zoom box out of a view centred on the
// pivot, returning umbral instead of a value in between. With a view 640 wide and a box reaching
// 200 to one side, zoom 1.5 needs 300 of the 320 available and passes, while 2.0 needs 400 and is
// refused.
float ControlCamara::LimitaZoomMaximo(float z, float umbral, float px, float py) const {
    if (!(umbral > 0.0f) || !cajaZoomMaximo) return z;
    const int32_t* r = cajaZoomMaximo->rect;
    if (r[2] <= 0 || r[3] <= 0) return z;
    // Only a zoom above both the threshold and 1.0 is tested, so zooming out is not held back
    // here.
    if (!(z > umbral && z > 1.0f)) return z;
    const float mw = float(ancho) / 2.0f, mh = float(alto) / 2.0f;
    if (z * (px - float(r[0])) > mw || z * (float(r[0]) + float(r[2]) - px) > mw || z * (py - float(r[1])) > mh ||
        z * (float(r[1]) + float(r[3]) - py) > mh)
        return umbral;
    return z;
}

// Pulls an origin back onto a circle around the pivot's origin, keeping its direction. With radius
// 50 and zr 2 the reach is 100, so an offset of (120, 160), 200 long, becomes (60, 80). zr scales
// the radius separately from z, which places the centre.
void ControlCamara::Circulo(float z, float zr, float& ox, float& oy) const {
    float cx, cy;
    OrigenPivote(z, cx, cy);
    const float r = RadioPivote() * zr;
    const float dx = ox - cx, dy = oy - cy, d = std::sqrt(dx * dx + dy * dy);
    if (d > r && d > 0.0f) {
        ox = cx + dx * r / d;
        oy = cy + dy * r / d;
    }
}

// Projects the pivot's polyline into the caller's array, which must have room for as many points
// as the pivot has. It is false with fewer than two points, when there is no segment to follow.
bool ControlCamara::PolilineaProyectada(Vec2* puntos, int32_t& n) const {
    const Escenario* e = visor->registroEscenario;
    n = 0;
    if (!e->limites || !e->limites->pivote || !visor->vista) return false;
    for (const auto& q : e->limites->pivote->puntos)
        visor->vista->proyeccion.Proyecta(puntos[n++], Vec3{q[0], q[1], q[2]});
    return n >= 2;
}

void ControlCamara::Desplaza3D(float& dx, float& dy, bool aplicaLimites) {
    if (!aplicaLimites || !LimitesActivos()) {
        Aplica(origenX + dx, origenY + dy, zoom);
        return;
    }
    // Limits are on but not those of a 3D box: the current view is applied again and the offset
    // dropped.
    if (tipoLimite != LIMITE_CAJA3D) {
        Aplica(origenX, origenY, zoom);
        return;
    }
    float nx = origenX, ny = origenY;
    switch (TipoPivote()) {
        case PivoteCamara3D::TIENDE_A_POSGIRO:
            // At or below the threshold the view stays where it is, since nx and ny still hold the
            // old origin.
            if (UmbralPivote() < zoom) LimitaMovimiento3D(origenX, origenY, dx, dy, zoom, nx, ny);
            break;
        case PivoteCamara3D::LIMITE_CIRCULAR:
            LimitaMovimiento3D(origenX, origenY, dx, dy, zoom, nx, ny);
            // The circle comes after the box, so it has the last word on the position.
            Circulo(zoom, zoom, nx, ny);
            break;
        case PivoteCamara3D::POLILINEA: {
            std::vector<Vec2> q(visor->registroEscenario->limites->pivote->puntos.size());
            int32_t n = 0;
            Vec2 c;
            if (!PolilineaProyectada(q.data(), n)) break;
            const float ex = float(ancho) / zoom, ey = float(alto) / zoom;
            // The wanted centre is the moved origin plus half the view's extent. It is replaced by
            // the nearest point of the polyline, so the view slides along the line whatever the
            // drag's direction.
            PuntoMasCercanoPolilinea(q.data(), n, origenX + dx + ex / 2.0f, origenY + dy + ey / 2.0f, c);
            Centro(c.x, c.y, zoom, nx, ny);
            break;
        }
        default: LimitaMovimiento3D(origenX, origenY, dx, dy, zoom, nx, ny); break;
    }
    Aplica(nx, ny, zoom);
}

// Handles the cases that need no 3D box and returns true when it has applied a view. Unlimited, it
// takes the point and zoom as they are; with another kind of limit it keeps the current view.
// False tells the caller to go on with the box rules.
bool ControlCamara::ZoomSinCaja3D(float px, float py, float z, bool libre) {
    if (libre) {
        float ox, oy;
        Centro(px, py, z, ox, oy);
        Aplica(ox, oy, z);
        return true;
    }
    if (tipoLimite != LIMITE_CAJA3D) {
        Aplica(origenX, origenY, zoom);
        return true;
    }
    return false;
}

void ControlCamara::SetZoom3D(float px, float py, float z) {
    if (ZoomSinCaja3D(px, py, z, !LimitesActivos())) return;
    const float c = zoom;
    // The requested centre stands in for the pivot when the scenario has no turn point.
    float pvx = px, pvy = py;
    PivoteProyectado(pvx, pvy);
    const int32_t tipo = TipoPivote();
    float b = LimitaZoom3D(z, rectLimite[2], rectLimite[3], ancho, alto);
    // The zoom in use is passed as the threshold, so a refused zoom in comes back as c and ends in
    // the test below.
    if (tipo != PivoteCamara3D::POLILINEA) b = LimitaZoomMaximo(b, c, pvx, pvy);
    // An unchanged zoom keeps the origin too, even if the requested centre differs.
    if (b == c) {
        Aplica(origenX, origenY, zoom);
        return;
    }
    float ox, oy;
    Centro(px, py, b, ox, oy);
    if (tipo == PivoteCamara3D::TIENDE_A_POSGIRO) {
        const float t = UmbralPivote();
        if (b >= c) {
            // Zooming in, the view stays on the pivot until the zoom passes the threshold, and
            // only then follows the requested centre.
            if (!(b > t)) Centro(pvx, pvy, b, ox, oy);
        } else if (c > t && b > t) {
            // Zooming out, the centre is drawn to the pivot by the share of the way to the
            // threshold already covered: from 1.0 to 0.8 with a threshold of 0.5, f is 0.2 / 0.5 =
            // 0.4. It nears 1 at the threshold, where the next branch centres on the pivot, so
            // there is no jump.
            const float f = (c - b) / (c - t);
            float nx, ny;
            LimitaMovimiento3D(ox, oy, (pvx - px) * f, (pvy - py) * f, b, nx, ny);
            ox = nx, oy = ny;
        } else {
            Centro(pvx, pvy, b, ox, oy);
        }
    } else if (tipo == PivoteCamara3D::LIMITE_CIRCULAR) {
        Circulo(b, c, ox, oy);
    }
    Aplica(ox, oy, b);
}

void ControlCamara::SetZoomEnPunto3D(float px, float py, float z, bool ignora) {
    // A secondary viewer counts as unlimited here, as does a caller that asks to ignore the
    // limits.
    if (ZoomSinCaja3D(px, py, z, ignora || visor->secundario || !LimitesActivos())) return;
    float ox, oy;
    const int32_t tipo = TipoPivote();
    if (tipo == PivoteCamara3D::POLILINEA) {
        std::vector<Vec2> q(visor->registroEscenario->limites->pivote->puntos.size());
        int32_t n = 0;
        Vec2 c;
        if (!PolilineaProyectada(q.data(), n)) {
            Aplica(origenX, origenY, zoom);
            return;
        }
        // The centre goes to the nearest point of the line and the zoom is used as given, without
        // the lower bound applied to the other types.
        PuntoMasCercanoPolilinea(q.data(), n, px, py, c);
        Centro(c.x, c.y, z, ox, oy);
        Aplica(ox, oy, z);
        return;
    }
    const float b = LimitaZoom3D(z, rectLimite[2], rectLimite[3], ancho, alto);
    float cx = px, cy = py;
    // At or below the threshold the pivot replaces the requested point. Without a turn point the
    // request stands.
    if (tipo == PivoteCamara3D::TIENDE_A_POSGIRO && !(b > UmbralPivote())) PivoteProyectado(cx, cy);
    LimitaCentro3D(cx, cy, b, ox, oy);
    Aplica(ox, oy, b);
}

// Turns the camera and places it again. The order is essential: the old pivot position is taken
// first, then the angles change, the pending limits are recalculated, and the pivot and the target
// are projected with the new angles.
void ControlCamara::SetVista3D(uint32_t giro, uint32_t inclinacion, const float objetivo[3], float z) {
    float antesX = 0.0f, antesY = 0.0f;
    const bool hayPivote = PivoteProyectado(antesX, antesY);
    if (visor->TomaAngulos(giro, inclinacion)) EsperaMilisegundos(50);
    if (limitesPendientes) CalculaLimites();
    if (!visor->vista) return;
    float pivX = 0.0f, pivY = 0.0f;
    PivoteProyectado(pivX, pivY);
    Vec2 t;
    visor->vista->proyeccion.Proyecta(t, Vec3{objetivo[0], objetivo[1], objetivo[2]});
    if (visor->secundario || !LimitesActivos()) {
        float ox, oy;
        Centro(t.x, t.y, z, ox, oy);
        Aplica(ox, oy, z);
    } else if (tipoLimite != LIMITE_CAJA3D) {
        Aplica(origenX, origenY, zoom);
    } else {
        const int32_t tipo = TipoPivote();
        if (tipo == PivoteCamara3D::POLILINEA) {
            float ox, oy;
            Centro(t.x, t.y, z, ox, oy);
            Aplica(ox, oy, z);
        } else {
            if (tipo == PivoteCamara3D::TIENDE_A_POSGIRO && !(zoom > UmbralPivote())) modoPivote = 1;
            // 0 means undecided. If the old view was centred on the old pivot to within half a
            // unit on both axes, mode 1 keeps turning about the pivot; otherwise mode 2 follows
            // the target. Later turns reuse the choice while the value is not 0.
            if (modoPivote == 0) {
                float ox, oy;
                Centro(antesX, antesY, zoom, ox, oy);
                modoPivote = hayPivote && std::fabs(origenX - ox) <= 0.5f && std::fabs(origenY - oy) <= 0.5f ? 1 : 2;
            }
            // Without a turn point the target serves as the pivot, so both modes centre on it.
            if (!hayPivote) pivX = t.x, pivY = t.y;
            ColocaVista3D(z, pivX, pivY, t.x, t.y, tipo == PivoteCamara3D::LIMITE_CIRCULAR);
        }
    }
    // Left non-zero, so that the next turn recalculates the limits before using them.
    limitesPendientes = 2;
}

// Centres the view on the pivot in mode 1 and on the target otherwise, then applies it at zoom z.
// For a circular pivot the target is first brought within the circle, and the resulting origin is
// checked once more by Circulo.
void ControlCamara::ColocaVista3D(float z, float pivX, float pivY, float objX, float objY, bool circular) {
    char linea[256];
    const bool log = g_GestorEventosInput && g_GestorEventosInput->IsLogActivo();
    if (log) {
        std::snprintf(linea, sizeof linea,
                      "GIRA Tipo Giro %d Pos (%5.2f %5.2f) Zoom %5.2f Limite (%d %d %d %d) Zoom (%5.2f) Center (%5.2f "
                      "%5.2f) \r\n",
                      int(modoPivote), double(origenX), double(origenY), double(zoom), int(rectLimite[0]),
                      int(rectLimite[1]), int(rectLimite[2]), int(rectLimite[3]), double(z), double(pivX),
                      double(pivY));
        g_GestorEventosInput->EscribeLog(linea);
    }
    float cx = modoPivote == 1 ? pivX : objX, cy = modoPivote == 1 ? pivY : objY;
    if (circular && modoPivote != 1) {
        const float r = zoom * RadioPivote();
        const float dx = cx - pivX, dy = cy - pivY, d = std::sqrt(dx * dx + dy * dy);
        if (d > r && d > 0.0f) cx = pivX + dx * r / d, cy = pivY + dy * r / d;
    }
    float ox, oy;
    Centro(cx, cy, z, ox, oy);
    if (circular) Circulo(z, zoom, ox, oy);
    Aplica(ox, oy, z);
    if (log) {
        std::snprintf(linea, sizeof linea, "GIRA %5.2f %5.2f \r\n", double(origenX), double(origenY));
        g_GestorEventosInput->EscribeLog(linea);
    }
}

// ---- developer drawing

void ControlCamara::DibujaLimites(GEAreaDibujo& area) {
    if (!visor || !visor->vista) return;
    const GEVista& v = *visor->vista;
    const float ox = v.origen.x, oy = v.origen.y, es = v.escala;
    const uint16_t rojo = area.GetColor(255, 0, 0);
    if (tipoLimite == LIMITE_MAPA) {
        // The frame lies one unit outside the map on each side, so it does not cover the map's
        // outermost pixels.
        const int32_t x0 = Pixel(-1.0f, ox, es), y0 = Pixel(-1.0f, oy, es);
        const int32_t x1 = Pixel(float(anchoMapa) + 1.0f, ox, es), y1 = Pixel(float(altoMapa) + 1.0f, oy, es);
        area.DrawLinea(x0, y0, x1, y0, rojo, DIBUJO_NORMAL);
        area.DrawLinea(x1, y0, x1, y1, rojo, DIBUJO_NORMAL);
        area.DrawLinea(x1, y1, x0, y1, rojo, DIBUJO_NORMAL);
        area.DrawLinea(x0, y1, x0, y0, rojo, DIBUJO_NORMAL);
    } else if (tipoLimite == LIMITE_CONTORNO && contorno) {
        const int32_t n = contorno->GetNumVertices();
        const Vertice2D* p = contorno->GetVertices();
        for (int32_t i = 0; i < n; i++) {
            const Vertice2D& a = p[i];
            // The remainder joins the last vertex to the first and closes the outline.
            const Vertice2D& b = p[(i + 1) % n];
            area.DrawLinea(Pixel(a.x, ox, es), Pixel(a.y, oy, es), Pixel(b.x, ox, es), Pixel(b.y, oy, es), rojo,
                           DIBUJO_NORMAL);
        }
    } else if (tipoLimite == LIMITE_CAJA3D && visor->registroEscenario) {
        const uint16_t oliva = area.GetColor(128, 128, 0);
        const int32_t tipo = TipoPivote();
        float px, py;
        if (tipo == PivoteCamara3D::LIMITE_CIRCULAR && PivoteProyectado(px, py)) {
            const float r = RadioPivote() * zoom;
            const float cx = (px - ox) * es, cy = (py - oy) * es;
            float x0 = cx, y0 = cy + r;
            // The step is a fortieth of a turn in radians, so the circle is drawn as short chords,
            // each starting where the previous one ended.
            for (float a = 0.15707964f; a < 6.2831855f; a += 0.15707964f) {
                const float x1 = cx + r * std::sin(a), y1 = cy + r * std::cos(a);
                area.DrawLinea(int32_t(x0), int32_t(y0), int32_t(x1), int32_t(y1), oliva, DIBUJO_NORMAL);
                x0 = x1, y0 = y1;
            }
        } else if (tipo == PivoteCamara3D::POLILINEA) {
            std::vector<Vec2> q(visor->registroEscenario->limites->pivote->puntos.size());
            int32_t n = 0;
            PolilineaProyectada(q.data(), n);
            for (int32_t i = 0; i < n; i++) {
                Cruz(area, Pixel(q[size_t(i)].x, ox, es), Pixel(q[size_t(i)].y, oy, es), oliva);
                if (i + 1 < n)
                    area.DrawLinea(Pixel(q[size_t(i)].x, ox, es), Pixel(q[size_t(i)].y, oy, es),
                                   Pixel(q[size_t(i) + 1].x, ox, es), Pixel(q[size_t(i) + 1].y, oy, es), oliva,
                                   DIBUJO_NORMAL);
            }
        }
        // The two boxes print their messages on rows 300 and 312, so the texts do not overlap when
        // both are drawn.
        if (cajaLimite) cajaLimite->Dibuja(area, v.proyeccion, ox, oy, es, rojo, area.GetColor(128, 0, 0), 300);
        if (cajaZoomMaximo)
            cajaZoomMaximo->Dibuja(area, v.proyeccion, ox, oy, es, area.GetColor(0, 255, 0), area.GetColor(0, 128, 0),
                                   312);
    }
    Cruz(area, ancho / 2, alto / 2, area.GetColor(255, 0, 255));
}
