// Drawing helpers of the developer overlays.
#include "Desarrollo/DibujoTrazas.h"

#include "EngineGrafico/GEVista.h"
#include "Juego/Geometria/UtilesGeometria.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Pantalla/SupraInterfaz/Visor.h"

#include <cmath>

namespace {

// Draws the developer overlays' marks as pixel lines and ellipses on a drawing area. Helpers for
// world points need a CamaraTraza, a snapshot that GetCamaraTraza takes from a viewer and that has
// to be taken again when the view moves. Their points pass through ProyectaPuntoPantalla, and the
// lines end in Linea, which drops those with an end far off the surface. The polygon and outline
// helpers start from view points, so the pixel transform is enough for them.
constexpr double kRadianesBinario = 6.283185307179586 / 4294967296.0;

// Converting a float that is not finite or does not fit an int32_t is undefined in C++, so such
// values become 0. The rest are cut towards zero: -3.7 gives -3.
int32_t Entero(float v) { return std::isfinite(v) && std::fabs(v) < 1e7f ? int32_t(v) : 0; }

// One end out of range drops the whole segment; nothing is clipped here.
void Linea(GEAreaDibujo& area, const Vec2& a, const Vec2& b, uint16_t color) {
    // Points far off the surface (or not finite) are not drawn rather than wrapped.
    auto fuera = [](const Vec2& p) {
        return !std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 1e6f || std::fabs(p.y) > 1e6f;
    };
    if (fuera(a) || fuera(b)) return;
    area.DrawLinea(Entero(a.x), Entero(a.y), Entero(b.x), Entero(b.y), color, DIBUJO_NORMAL);
}

// A full turn is 2^32, so 0x40000000 is a quarter turn and moves the point d along y. The height
// stays that of the centre.
Vec3 EnAngulo(const Vec3& centro, uint32_t angulo, float d) {
    const double a = double(angulo) * kRadianesBinario;
    return Vec3{centro.x + float(d * std::cos(a)), centro.y + float(d * std::sin(a)), centro.z};
}

} // namespace

// When it returns false, camara is left as it was.
bool GetCamaraTraza(const Visor& visor, CamaraTraza& camara) {
    if (!visor.vista) return false;
    const GEVista& v = *visor.vista;
    camara.proyeccion = v.proyeccion;
    camara.transformacion = TransformacionPixel{v.origen.x, v.origen.y, v.escala};
    camara.giro = v.giro;
    camara.inclinacion = v.inclinacion;
    camara.escenario = visor.escenario;
    return true;
}

Vec2 ProyectaPuntoPantalla(const CamaraTraza& c, const Vec3& p) {
    Vec2 vista, pixel;
    // First from the world to the view plane, then to pixels by the origin and scale. The result
    // stays in floats so that Linea can test its range before rounding.
    c.proyeccion.Proyecta(vista, p);
    return c.transformacion.ProyectaReal(pixel, vista);
}

void DibujaSegmentoTraza(GEAreaDibujo& area, const CamaraTraza& c, const Vec3& a, const Vec3& b, uint16_t color) {
    Linea(area, ProyectaPuntoPantalla(c, a), ProyectaPuntoPantalla(c, b), color);
}

void DibujaRadioTextoTraza(GEAreaDibujo& area, const CamaraTraza& c, const Vec3& centro, uint32_t angulo, float a,
                           float b, uint16_t color, const char* texto) {
    // The line is drawn even without a text. With b greater than a the text stands beyond the
    // line's end.
    DibujaSegmentoTraza(area, c, centro, EnAngulo(centro, angulo, a), color);
    if (!texto) return;
    const Vec2 t = ProyectaPuntoPantalla(c, EnAngulo(centro, angulo, b));
    area.PrintfSistema(Entero(t.x), Entero(t.y), color, 0, "%s", texto);
}

// One straight segment, so a wide arc has to be split by the caller: over a quarter turn with r
// 10, the chord's middle is only 7.07 from the centre.
void DibujaArcoTraza(GEAreaDibujo& area, const CamaraTraza& c, const Vec3& centro, float r, uint32_t angulo0,
                     uint32_t angulo1, uint16_t color) {
    DibujaSegmentoTraza(area, c, EnAngulo(centro, angulo0, r), EnAngulo(centro, angulo1, r), color);
}

void DibujaPoligonoRegularTraza(GEAreaDibujo& area, const TransformacionPixel& t, const Vec2& centro, float r,
                                int32_t n, uint16_t color) {
    if (n < 2) return;
    Vec2 anterior, primero;
    for (int32_t i = 0; i < n; i++) {
        const double a = 6.283185307179586 * i / n;
        Vec2 p, q{centro.x + float(r * std::cos(a)), centro.y + float(r * std::sin(a))};
        t.ProyectaReal(p, q);
        // The first vertex has no predecessor; it is kept to close the figure after the loop.
        if (i == 0)
            primero = p;
        else
            Linea(area, anterior, p, color);
        anterior = p;
    }
    Linea(area, anterior, primero, color);
}

void DibujaContornoTraza(GEAreaDibujo& area, const TransformacionPixel& t, const Vec2* puntos, int32_t n,
                         uint16_t color) {
    if (!puntos || n < 2) return;
    Vec2 a, b;
    for (int32_t i = 0; i < n; i++) {
        t.ProyectaReal(a, puntos[i]);
        // The remainder closes the outline: with n 4, the last pass joins point 3 to point 0.
        t.ProyectaReal(b, puntos[(i + 1) % n]);
        Linea(area, a, b, color);
    }
}

void DibujaCruzTraza(GEAreaDibujo& area, const CamaraTraza& c, const Vec3& p, int32_t escenario, uint16_t color) {
    if (escenario != c.escenario) return;
    const Vec2 q = ProyectaPuntoPantalla(c, p);
    // The offsets are in pixels, so the cross keeps its size at any zoom.
    Linea(area, Vec2{q.x - 5, q.y + 5}, Vec2{q.x + 5, q.y - 5}, color);
    Linea(area, Vec2{q.x + 5, q.y + 5}, Vec2{q.x - 5, q.y - 5}, color);
}

void DibujaFlechaTraza(GEAreaDibujo& area, const CamaraTraza& c, const Vec3& a, const Vec3& b, uint16_t color) {
    DibujaSegmentoTraza(area, c, a, b, color);
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Written this way round, the test also stops a NaN length, besides the zero one that would
    // divide by zero.
    if (!(d > 0)) return;
    // Points from the tip b back towards a, 5 units long. For a level arrow from (0,0) to (10,0)
    // it is (-5,0), and the strokes end near (6.46, 3.54) and (6.46, -3.54).
    const Vec3 v{dx * 5 / d, dy * 5 / d, dz * 5 / d};
    const float k = 0.70710678f;
    for (float s : {k, -k}) {
        Vec3 punta;
        RotaTraslada(punta, b, v, k, s);
        DibujaSegmentoTraza(area, c, b, punta, color);
    }
}

void DibujaCilindroTraza(GEAreaDibujo& area, const CamaraTraza& c, const Vec3& p, float r, float h, uint32_t angulo,
                         uint16_t color, uint16_t segundo) {
    const Vec2 centro = ProyectaPuntoPantalla(c, p);
    const float escala = c.transformacion.escala;
    // The vertical extents follow the projection: a radius seen along the view's depth and the
    // height seen upright.
    const Vec2 base = ProyectaPuntoPantalla(c, Vec3{p.x, p.y, p.z});
    const Vec2 fondo = ProyectaPuntoPantalla(c, Vec3{p.x, p.y + r, p.z});
    const Vec2 fondoX = ProyectaPuntoPantalla(c, Vec3{p.x + r, p.y, p.z});
    const Vec2 alto = ProyectaPuntoPantalla(c, Vec3{p.x, p.y, p.z + h});
    // How much a step along x or along y shows as screen height depends on the view's turn, so the
    // larger of the two is taken.
    const float ry = std::fmax(std::fabs(fondo.y - base.y), std::fabs(fondoX.y - base.y));
    const int32_t rx = Entero(r * escala), rv = Entero(ry), hv = Entero(std::fabs(alto.y - base.y));
    if (segundo)
        area.DrawElipse(Entero(centro.x), Entero(centro.y), rx, rv, hv, segundo, color, color, DIBUJO_NORMAL);
    else
        area.DrawCirculo(Entero(centro.x), Entero(centro.y), rx, rv, hv, color, DIBUJO_NORMAL);
    DibujaSegmentoTraza(area, c, p, EnAngulo(p, angulo, 3 * r), color);
}
