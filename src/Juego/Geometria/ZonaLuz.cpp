// The lit area of a dynamic light: ellipse set-up, point tests, shadow direction and outline.
#include "Juego/Geometria/ZonaLuz.h"

#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Geometria/LuzDinamica.h"
#include "utils/Poligono2D.h"

#include <algorithm>
#include <cmath>

namespace {

// A truncated binary angle, wrapping like the 32-bit word it is.
uint32_t ABinario(double radianes) { return uint32_t(int64_t(radianes * ZonaLuz::kRadianesABinario)); }

// The word is read as signed, so values from 0x80000000 up become negative angles. Cono relies on
// this to tell the two halves of the outline apart.
double ARadianes(uint32_t binario) { return double(int32_t(binario)) / ZonaLuz::kRadianesABinario; }

double AGrados(uint32_t binario) { return double(int32_t(binario)) * ZonaLuz::kBinarioAGrados; }

uint32_t GradosABinario(double grados) { return uint32_t(int64_t(grados / ZonaLuz::kBinarioAGrados)); }

// The ellipses are computed on first use and kept. Code that changes the light's position, target
// or radius must clear zonaValida, or the old area stays in use.
void Prepara(LuzDinamica& luz) {
    if (!luz.zonaValida) ZonaLuz::CalculaElipses(luz);
}

// Here m is the long half-axis and f the distance from centre to focus. A point is inside when its
// distances to both foci add up to at most 2m: with m = 5 and f = 3, the point (0, 4) gives 5 + 5
// = 10 and is just in. The circle of radius m discards distant points before the turn into the
// ellipse's axes.
bool Contiene(LuzDinamica& luz, float x, float y, float z, float m, float f) {
    if (!luz.encendida) return false;
    if (luz.posicion[2] < z) return false;
    const double dx = double(x) - luz.centro[0], dy = double(y) - luz.centro[1];
    if (std::hypot(dx, dy) > m) return false;
    const double ang = ARadianes(luz.angulo);
    const double c = std::cos(ang), s = std::sin(ang);
    const double u = dx * c + dy * s, v = -dx * s + dy * c;
    return std::hypot(u - f, v) + std::hypot(u + f, v) <= 2.0 * m;
}

void Cono(LuzDinamica& luz, const GEProyeccion& p, Poligono2D& contorno, float m, float n) {
    Prepara(luz);
    // A nonzero result from SetNumVertices abandons the outline before any vertex is written.
    if (contorno.SetNumVertices(ZonaLuz::kPuntosCono)) return;
    const double ang = ARadianes(luz.angulo);
    const double c = std::cos(ang), s = std::sin(ang);
    for (int i = 0; i < ZonaLuz::kPuntosCono; i++) {
        const uint32_t binario = uint32_t(uint64_t(i) * 0x100000000ull / ZonaLuz::kPuntosCono);
        const double phi = ARadianes(binario);
        const double cp = std::cos(phi);
        // The root gives the sine without its sign, which is restored from phi; fabs keeps
        // rounding from putting a negative number under the root.
        double yl = n * std::sqrt(std::fabs(1.0 - cp * cp));
        if (phi < 0) yl = -yl;
        const double xl = m * cp;
        const Vec3 punto{float(luz.centro[0] + xl * c - yl * s), float(luz.centro[1] + xl * s + yl * c),
                         luz.objetivo[2]};
        Vec2 pantalla;
        p.Proyecta(pantalla, punto);
        contorno.GetVertices()[i] = Vertice2D{pantalla.x, pantalla.y};
    }
}

} // namespace

// The flatter the light falls, the longer the ellipse. A level beam has dz = 0, so k = 4 and a =
// 3b; pointing straight down from 99 gives k = 0.04 and a = 1.02b. The 1 added to largo avoids
// dividing by zero when light and target coincide.
void ZonaLuz::CalculaElipses(LuzDinamica& luz) {
    const double dx = double(luz.objetivo[0]) - luz.posicion[0];
    const double dy = double(luz.objetivo[1]) - luz.posicion[1];
    const double dz = double(luz.objetivo[2]) - luz.posicion[2];
    luz.angulo = ABinario(std::atan2(dy, dx));
    const double largo = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double k = 4.0 * (1.0 + dz / (largo + 1.0));
    const double b = luz.radio;
    const double a = b + k * b / 2.0;
    const double l = std::sqrt(std::max(0.0, a * a - b * b));
    const double ang = ARadianes(luz.angulo);
    luz.a = float(a);
    luz.b = float(b);
    luz.l = float(l);
    // Moving the centre forward by a - b leaves the near end of the ellipse b behind the target,
    // however long it grows.
    luz.centro[0] = float(luz.objetivo[0] + (a - b) * std::cos(ang));
    luz.centro[1] = float(luz.objetivo[1] + (a - b) * std::sin(ang));
    const double a2 = a + LuzDinamica::kMargenExterior;
    luz.a2 = float(a2);
    luz.l2 = float(l);
    // The outer ellipse shares its foci with the inner one, so its short half-axis follows from a2
    // and l. Calcula needs this to measure the band between them with one sum of distances.
    luz.b2 = float(std::sqrt(std::max(0.0, a2 * a2 - l * l)));
    luz.centro2[0] = luz.centro[0];
    luz.centro2[1] = luz.centro[1];
    luz.desplazamiento = float(b - a);
    luz.zonaValida = 1;
}

bool ZonaLuz::ContienePunto(LuzDinamica& luz, float x, float y, float z) {
    // The axes are read as arguments of the next call, so they must be ready before it.
    Prepara(luz);
    return Contiene(luz, x, y, z, luz.a, luz.l);
}

bool ZonaLuz::ContienePunto2(LuzDinamica& luz, float x, float y, float z) {
    Prepara(luz);
    return Contiene(luz, x, y, z, luz.a2, luz.l2);
}

// Gives the shadow's direction in degrees and its length per unit of height. With mezcla, angulo
// and elong must come in holding another shadow to blend with; otherwise their old values are
// ignored.
void ZonaLuz::Calcula(LuzDinamica& luz, const float p[3], float& angulo, float& elong, bool mezcla) {
    Prepara(luz);
    const double dx = double(p[0]) - luz.posicion[0], dy = double(p[1]) - luz.posicion[1];
    const uint32_t binario = ABinario(std::atan2(dy, dx));
    const double h = double(luz.posicion[2]) - p[2];
    // A light 60 above the point and 30 away gives 0.5. One level with the point or below it gives
    // the maximum, 2, without a division.
    double e = h >= 0.001 ? std::min(std::hypot(dx, dy), double(luz.radio)) / h : 2.0;
    double grados = AGrados(binario);
    if (mezcla) {
        const double ang = ARadianes(luz.angulo);
        const double fx = luz.l * std::cos(ang), fy = luz.l * std::sin(ang);
        const double px = double(p[0]) - luz.centro[0], py = double(p[1]) - luz.centro[1];
        const double suma = std::hypot(px - fx, py - fy) + std::hypot(px + fx, py + fy);
        const double banda = 2.0 * luz.a2 - 2.0 * luz.a;
        // The weight is 0 on the inner ellipse and 1 on the outer. With a = 300, a2 = 320 and a
        // sum of 620 it is 20 / 40 = 0.5.
        const double t = banda != 0 ? (suma - 2.0 * luz.a) / banda : 0.0;
        const double sigma = ARadianes(GradosABinario(angulo));
        const double phi = ARadianes(binario);
        // Blending the shadows as vectors avoids the jump at a full turn: equal shadows at 350 and
        // 10 degrees meet at 0, not at 180.
        const double x = t * elong * std::cos(sigma) + (1.0 - t) * e * std::cos(phi);
        const double y = t * elong * std::sin(sigma) + (1.0 - t) * e * std::sin(phi);
        const uint32_t mezclado = ABinario(std::atan2(y, x));
        grados = AGrados(mezclado);
        const double c = std::cos(ARadianes(mezclado));
        e = c != 0 ? x / c : std::hypot(x, y);
    }
    angulo = float(grados);
    elong = float(std::min(e, 2.0));
}

void ZonaLuz::DibujaCono(LuzDinamica& luz, const GEProyeccion& p, Poligono2D& contorno) {
    // Cono prepares the light too, but a and b are read before it runs, so this call must come
    // first.
    Prepara(luz);
    Cono(luz, p, contorno, luz.a, luz.b);
}

void ZonaLuz::DibujaCono2(LuzDinamica& luz, const GEProyeccion& p, Poligono2D& contorno) {
    Prepara(luz);
    Cono(luz, p, contorno, luz.a2, luz.b2);
}
