// Facade queries under the cursor: the view ray against the facade's top edges and its base.
#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Geometria/DescFachada.h"

// Turns a cursor position into a ray and tests it against the facade seen from above. The step
// runs from depth 100 to depth -100 and is not normalised, so a ray parameter of 1 means that
// whole span. The type queries look up the element on the first top edge crossed, while the pick
// intersects the base and has the facade map accept the point.
void DescFachada::RayoVista(const GEProyeccion& p, const Vec2& punto, float origen[3], float paso[3]) {
    Vec3 a, b;
    p.Desproyecta(a, punto, 100.0f);
    p.Desproyecta(b, punto, -100.0f);
    origen[0] = a.x, origen[1] = a.y, origen[2] = a.z;
    paso[0] = b.x - a.x, paso[1] = b.y - a.y, paso[2] = b.z - a.z;
}

// Solves a + t·(b - a) = o + u·d in x and y. With a=(0,0), b=(10,0), o=(4,5), d=(0,-1), den is 10,
// t is 0.4 and u is 5. Neither value is range-checked here, and both stay unwritten when the lines
// are parallel.
bool DescFachada::CortaSegmentoRecta(const float* a, const float* b, const float* o, const float* d, float& t,
                                     float& u) {
    const float ex = b[0] - a[0], ey = b[1] - a[1];
    const float den = d[0] * ey - d[1] * ex;
    if (den == 0) return false;
    const float wx = o[0] - a[0], wy = o[1] - a[1];
    t = (d[0] * wy - d[1] * wx) / den;
    u = (ex * wy - ey * wx) / den;
    return true;
}

int32_t DescFachada::PrimerBordeCruzado(const float* o, const float* d, float* cruce) const {
    const int32_t n = GetNumPuntos();
    // Points 0 and 1 are the base and the sides join it to the top, so top edges start at point 2.
    // Four points give one edge, number 0.
    for (int32_t i = 2; i <= n - 2; i++) {
        const float* a = GetPunto(i);
        const float* b = GetPunto(i + 1);
        float t = 0, u = 0;
        if (!CortaSegmentoRecta(a, b, o, d, t, u) || t < 0 || t > 1) continue;
        if (cruce)
            for (int k = 0; k < 3; k++) cruce[k] = a[k] + t * (b[k] - a[k]);
        return i - 2;
    }
    return -1;
}

namespace {

bool TipoBajoCursor(const DescFachada& f, const Vec2& punto, const GEProyeccion& p, int32_t tipo) {
    if (f.GetNumElementos() == 0) return false;
    float o[3], d[3];
    DescFachada::RayoVista(p, punto, o, d);
    const int32_t arista = f.PrimerBordeCruzado(o, d, nullptr);
    const ElementoSobreFachada* e = arista < 0 ? nullptr : f.GetPrimerElemento(arista);
    return e && e->tipo == tipo;
}

} // namespace

bool DescFachada::IsSalidaBajoCursor(const Vec2& punto, const GEProyeccion& p) const {
    return TipoBajoCursor(*this, punto, p, ELEMENTO_SALIDA);
}

bool DescFachada::IsVallaBajoCursor(const Vec2& punto, const GEProyeccion& p) const {
    return TipoBajoCursor(*this, punto, p, ELEMENTO_VALLA);
}

bool DescFachada::PickSobreFachada(const Vec2& punto, const GEProyeccion& p, float* salida) const {
    if (!salida || !mapa_ || GetNumPuntos() < 2) return false;
    float o[3], d[3], izq[2], der[2];
    RayoVista(p, punto, o, d);
    GetBase2D(izq, der);
    float t = 0, u = 0;
    if (!CortaSegmentoRecta(izq, der, o, d, t, u) || t < 0 || t > 1) return false;
    // Height falls by 200 per unit of u, the gap between the two depths used in RayoVista.
    const float candidato[3] = {o[0] + u * d[0], o[1] + u * d[1], o[2] - 200.0f * u};
    if (!mapa_->IsSobreFachada(candidato)) return false;
    for (int k = 0; k < 3; k++) salida[k] = candidato[k];
    return true;
}
