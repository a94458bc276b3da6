// Climbable walls and line areas.
#include "Juego/Volumenes/AreaLinea.h"
#include "Juego/Volumenes/MuroEncaramable.h"

#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/Esfera.h"
#include "utils/StreamGrabacion.h"
#include "utils/TablaCadenas.h"

#include <cmath>
#include <cstring>

// Loads and names climbable walls, and answers hits and ground points for areas along a line. Such
// an area points at its line, given by Set or found again by Serializa, and without one both
// queries fail. IsPuntoDentro tests a projected strip on the screen, while GetPuntoSuelo crosses
// the cursor's ray with the line as seen from above.
int MuroEncaramable::Load(const NodoMsb* nodo) {
    flags |= 0x200;
    return Muro::Load(nodo);
}

const char* MuroEncaramable::GetNombre() {
    return g_TablaCadenas ? g_TablaCadenas->GetCadena(uint32_t(EmpaquetaIdTexto("MENC"))) : nullptr;
}

namespace {

LineaArea* BuscaLineaMundo(int32_t id) { return g_Mundo ? g_Mundo->FindLinea(id) : nullptr; }

} // namespace

// Being a plain pointer, the lookup can be replaced before loading; this default gives null while
// there is no world.
LineaArea* (*AreaLinea::buscaLinea)(int32_t) = BuscaLineaMundo;

int AreaLinea::Set(const char* identificador, LineaArea* l) {
    LiberaVolumen();
    habilitada = 1;
    linea = nullptr;
    if (Reset(0) != 0) return 1;
    std::memset(nombre, 0, sizeof nombre);
    // Copying one byte less than the array keeps memset's last zero, so a long identifier is cut
    // but still terminated.
    if (identificador) std::strncpy(nombre, identificador, sizeof nombre - 1);
    linea = l;
    tipo = 6;
    return 0;
}

namespace {

// Which side of a -> b the point lies on.
float Lado(const Vec2& a, const Vec2& b, const Vec2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

} // namespace

bool AreaLinea::IsPuntoDentro(const GEProyeccion& proyeccion, const Vec2& punto) {
    if (!habilitada || !linea) return false;
    const float* a = linea->extremos[0];
    const float* b = linea->extremos[1];
    float dx = b[0] - a[0], dy = b[1] - a[1];
    float l = std::sqrt(dx * dx + dy * dy);
    // A vertical line has no direction in plan, so it is widened along y. A line along x at y 0
    // gives a strip from y -8 to 8.
    float nx = 0, ny = kSemiAncho;
    if (l > 0) {
        nx = -dy / l * kSemiAncho;
        ny = dx / l * kSemiAncho;
    }
    Vec2 q[4];
    proyeccion.Proyecta(q[0], Vec3{a[0] + nx, a[1] + ny, a[2]});
    proyeccion.Proyecta(q[1], Vec3{b[0] + nx, b[1] + ny, b[2]});
    proyeccion.Proyecta(q[2], Vec3{b[0] - nx, b[1] - ny, b[2]});
    proyeccion.Proyecta(q[3], Vec3{a[0] - nx, a[1] - ny, a[2]});
    // Inside a convex quadrilateral: the same side of every edge, whichever its winding.
    bool positivo = false, negativo = false;
    for (int i = 0; i < 4; i++) {
        float d = Lado(q[i], q[(i + 1) % 4], punto);
        if (d > 0) positivo = true;
        if (d < 0) negativo = true;
    }
    // A point exactly on an edge sets neither flag there, so it counts as inside.
    return !(positivo && negativo);
}

bool AreaLinea::GetPuntoSuelo(const GEProyeccion& proyeccion, const Vec2& punto, float suelo[3],
                              PoligonoSuelo** poligono) {
    if (poligono) *poligono = nullptr;
    if (!linea) return false;
    Vec3 r0, r1;
    proyeccion.Desproyecta(r0, punto, 100.0f);
    proyeccion.Desproyecta(r1, punto, -100.0f);
    const float* a = linea->extremos[0];
    const float* b = linea->extremos[1];
    float lx = b[0] - a[0], ly = b[1] - a[1];
    float rx = r1.x - r0.x, ry = r1.y - r0.y;
    float den = lx * ry - ly * rx;
    float t = 0.5f;
    if (std::fabs(den) > 1e-6f) {
        // For a line from (0, 0) to (100, 0) and a ray through (25, -50) and (25, 50), den is
        // 10000 and t is 0.25. Parallel ones have no crossing and keep the middle, 0.5.
        t = ((r0.x - a[0]) * ry - (r0.y - a[1]) * rx) / den;
        if (!(t >= 0.0f)) t = 0.0f;
        if (t > 1.0f) t = 1.0f;
    }
    for (int i = 0; i < 3; i++) suelo[i] = a[i] + (b[i] - a[i]) * t;
    return true;
}

int AreaLinea::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        linea = nullptr;
        habilitada = 1;
    }
    if (const int r = SerializaBase(grabar, s)) return r;
    s->SerializaUint8(grabar, habilitada);
    int32_t id = grabar && linea ? linea->id : -1;
    s->SerializaInt32(grabar, id);
    if (s->HayError()) {
        if (!grabar) {
            BorraVolumen();
            propio = 0;
        }
        return 1;
    }
    // An identifier that the lookup does not find leaves the area without a line, and the load
    // still returns 0.
    if (!grabar) linea = id >= 0 && buscaLinea ? buscaLinea(id) : nullptr;
    return 0;
}
