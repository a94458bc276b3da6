// The wall area over a floor edge and the floor points on either side of it under the cursor.
#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/Area.h"
#include "Juego/Volumenes/VolumenesMapa.h"

#include <algorithm>
#include <cmath>

// Places a Pared volume over a floor edge and, for a screen point, finds one floor point on each
// side of that edge. GetPuntosLados turns the point into a view ray, reduces it to a fraction
// along the edge, and hands the resulting foot to PuntoLado once per side, which keeps each step
// within its polygon. Load destroys a volume whose Init fails, but returns 0 without a volume when
// none could be created.
int Muro::Load(int32_t indice, AristaPoligono* arista) {
    if (propio) LiberaVolumen();
    Reset(indice);
    auto* v = static_cast<Pared*>(RegistroVolumenes::Create("Pared"));
    if (!v) return 0;
    if (v->Init(arista) == 0) {
        volumen = v;
        return 0;
    }
    RegistroVolumenes::Destruye(v);
    LiberaVolumen();
    return 1;
}

namespace {

// The point "distancia" along n from the foot inside the polygon: a walk that leaves it stops at its
// border. The foot has been brought toward the polygon's centre.
void PuntoLado(const Sector* s, PoligonoSuelo* pol, const float pie[3], float nx, float ny, float distancia,
               float out[3]) {
    const float dx = nx * distancia, dy = ny * distancia;
    out[0] = pie[0] + dx, out[1] = pie[1] + dy, out[2] = pie[2];
    // Without a sector there is no walk to check, so the full step is kept.
    PoligonoSuelo* llegada = s ? s->FindPoligonoDesde(pie, out, pol) : pol;
    if (llegada != pol) {
        AristaPoligono* salida = nullptr;
        // The fraction t is where the step crosses the border: a step of 12 with t = 0.25 stops 3
        // units from the foot. The point is then nudged toward the centre so that it does not lie
        // on the border.
        const float t = pol->FindAristaSalida(pie[0], pie[1], dx, dy, &salida);
        if (salida && t >= 0 && t <= 1) {
            out[0] = pie[0] + dx * t, out[1] = pie[1] + dy * t;
            pol->AcercaPuntoAlCentro(out[0], out[1]);
        }
    }
    // The height is taken last because x and y may have been pulled back.
    out[2] = pol->GetAlturaEn(out[0], out[1]);
}

} // namespace

bool Muro::GetPuntosLados(const GEProyeccion& p, const Vec2& punto, float cerca[3], PoligonoSuelo** poligonoCerca,
                          float lejos[3], PoligonoSuelo** poligonoLejos) {
    const auto* pared = dynamic_cast<const Pared*>(volumen);
    const AristaPoligono* e = pared ? pared->arista : nullptr;
    // From here the vertices, the near polygon and the normal all come from the twin, which may be
    // null and is therefore checked afterwards.
    if (e && (e->flags & AristaPoligono::kOtroLadoMasBajo)) e = e->gemela;
    if (!e || !e->v0 || !e->v1 || !e->poligono || !cerca || !lejos) return false;
    PoligonoSuelo* propioPol = e->poligono;
    const Vertice2D &v1 = *e->v0, &v2 = *e->v1;
    const float ex = v2.x - v1.x, ey = v2.y - v1.y, l2 = ex * ex + ey * ey, l = std::sqrt(l2);
    float o[3], d[3];
    DescFachada::RayoVista(p, punto, o, d);
    // The middle of the edge serves when the ray and the edge line give no crossing.
    float s = 0.5f;
    if (ex * p.m[0] + ey * p.m[1] >= 0) {
        // A surface through the edge, across it level, along it rising as the floor beyond does.
        PoligonoSuelo* otro = e->gemela ? e->gemela->poligono : e->vecino;
        const float z1 = otro ? otro->GetAlturaEn(v1.x, v1.y) : propioPol->GetAlturaEn(v1.x, v1.y);
        const float dh = otro ? otro->GetAlturaEn(v2.x, v2.y) - z1 : 0.0f;
        s = 0;
        if (l2 > 0) {
            const float k = dh / l2;
            // Solves the ray against z = z1 + k * (offset along the edge). For an edge from (0,0)
            // to (10,0) with no rise and z1 = 0, a ray from (4,-10,100) along (0,5,-50) gives den
            // = 50, u = 2, the point (4,0) and s = 0.4.
            const float den = k * (d[0] * ex + d[1] * ey) - d[2];
            const float u = den != 0 ? (o[2] - z1 - k * ((o[0] - v1.x) * ex + (o[1] - v1.y) * ey)) / den : 0.0f;
            const float mx = o[0] + u * d[0], my = o[1] + u * d[1];
            s = std::clamp(((mx - v1.x) * ex + (my - v1.y) * ey) / l2, 0.0f, 1.0f);
        }
    } else {
        const float a[2] = {v1.x, v1.y}, b[2] = {v2.x, v2.y};
        float t = 0, u = 0;
        if (DescFachada::CortaSegmentoRecta(a, b, o, d, t, u)) s = std::clamp(t, 0.0f, 1.0f);
    }
    float pie[3] = {v1.x + s * ex, v1.y + s * ey, 0};
    pie[2] = propioPol->GetAlturaEn(pie[0], pie[1]);
    // For an edge along +x the normal is (0, 1): the near point goes 12 toward +y and the far one
    // 10 toward -y. A zero-length edge gives no direction, so neither point steps away.
    const float nx = l > 0 ? -ey / l : 0, ny = l > 0 ? ex / l : 0;
    const Sector* sector = g_Mundo && escenario >= 0 ? g_Mundo->GetSector(uint32_t(escenario)) : nullptr;

    float base[3] = {pie[0], pie[1], pie[2]};
    propioPol->AcercaPuntoAlCentro(base[0], base[1]);
    PuntoLado(sector, propioPol, base, nx, ny, 12.0f, cerca);
    if (poligonoCerca) *poligonoCerca = propioPol;

    PoligonoSuelo* otro = e->gemela ? e->gemela->poligono : nullptr;
    // A false result can still come with cerca and poligonoCerca filled in; lejos is untouched
    // then.
    if (!otro) return false;
    float baseLejos[3] = {pie[0], pie[1], otro->GetAlturaEn(pie[0], pie[1])};
    otro->AcercaPuntoAlCentro(baseLejos[0], baseLejos[1]);
    PuntoLado(sector, otro, baseLejos, -nx, -ny, 10.0f, lejos);
    if (poligonoLejos) *poligonoLejos = otro;
    return true;
}
