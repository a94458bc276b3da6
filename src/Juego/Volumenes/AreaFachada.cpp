// The facade area and its picks.
#include "Juego/Volumenes/AreaFachada.h"

#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/Fachada.h"
#include "utils/TablaCadenas.h"

#include <cmath>

namespace {

// Turns a cursor position into points around a facade. Load builds a Fachada volume over a
// description and GetDesc reads that description back, so the hit test and the picks fail until a
// load has succeeded. GetPuntoSuelo and PickBase start where CruceBase finds the view ray crossing
// the base line, PickRayo at the top edge and the elements on it. Both picks end in SueloBajo,
// which drops the point to the floor, while GetPuntoSuelo keeps the height that the map's
// adjustment gave.
constexpr float kSubidaBusqueda = 9.0f;

Sector* SectorDe(const DescFachada* d) {
    // A negative scene number has to be caught before the cast, which would turn -1 into
    // 4294967295.
    return g_Mundo && d->GetEscenario() >= 0 ? g_Mundo->GetSector(uint32_t(d->GetEscenario())) : nullptr;
}

// The floor polygon just under the point, whose height the point takes.
PoligonoSuelo* SueloBajo(const DescFachada* d, float p[3]) {
    Sector* s = SectorDe(d);
    // Starting 9 above the point also catches floor a little higher than it: a point at z 100
    // searches from 109. When nothing is found, p[2] stays as it was.
    PoligonoSuelo* pol = s ? s->FindPoligonoZ(p[0], p[1], p[2] + kSubidaBusqueda) : nullptr;
    if (pol) p[2] = pol->GetAlturaEn(p[0], p[1]);
    return pol;
}

// Where the view ray crosses the base line: an end of the base beyond it, else the crossing at the
// ray's height (alRayo) or at the base's. False when the ray runs along the base.
bool CruceBase(const DescFachada* d, const GEProyeccion& p, const Vec2& punto, bool alRayo, float out[3]) {
    float o[3], v[3], izq[3], der[3];
    DescFachada::RayoVista(p, punto, o, v);
    d->GetBase3D(izq, der);
    float t = 0, u = 0;
    if (!DescFachada::CortaSegmentoRecta(izq, der, o, v, t, u)) return false;
    // t is 0 at the left end and 1 at the right, so a t of -0.2 gives the left end itself, at the
    // base's height whatever alRayo says.
    const float* extremo = t < 0 ? izq : t > 1 ? der : nullptr;
    if (extremo) {
        for (int k = 0; k < 3; k++) out[k] = extremo[k];
        return true;
    }
    out[0] = izq[0] + t * (der[0] - izq[0]);
    out[1] = izq[1] + t * (der[1] - izq[1]);
    // The ray loses 200 of height per unit of u: from o[2] = 100, a u of 0.5 comes out at height
    // 0.
    out[2] = alRayo ? o[2] - 200.0f * u : izq[2] + t * (der[2] - izq[2]);
    return true;
}

} // namespace

int AreaFachada::Load(DescFachada* d) {
    if (propio) LiberaVolumen();
    if (!d || Reset(d->GetEscenario())) return 1;
    auto* v = static_cast<Fachada*>(RegistroVolumenes::Create("Fachada"));
    if (!v) return 1;
    const int r = v->Init(d);
    // The new volume is not in volumen yet, so it has to be destroyed here by hand.
    if (r) {
        RegistroVolumenes::Destruye(v);
        LiberaVolumen();
        return r;
    }
    volumen = v;
    flags |= kFlagFachada;
    escenario = d->GetEscenario();
    tipo = kTipo;
    return 0;
}

DescFachada* AreaFachada::GetDesc() const {
    const auto* v = dynamic_cast<const Fachada*>(volumen);
    return v ? v->GetDesc() : nullptr;
}

bool AreaFachada::IsPuntoDentro(const GEProyeccion& p, const Vec2& punto) {
    const DescFachada* d = GetDesc();
    if (!d || !(d->flags & FACHADA_ACTIVA)) return false;
    return Area::IsPuntoDentro(p, punto);
}

bool AreaFachada::GetPuntoSuelo(const GEProyeccion& p, const Vec2& punto, float suelo[3], PoligonoSuelo** poligono) {
    const DescFachada* d = GetDesc();
    if (!d || !suelo || !d->GetMapa()) return false;
    float c[3], frente[3], ajustado[3];
    if (!CruceBase(d, p, punto, true, c)) return false;
    d->DesplazaAlFrente(c, frente);
    d->GetMapa()->AjustaPunto(frente, ajustado, nullptr, false);
    Sector* s = SectorDe(d);
    PoligonoSuelo* pol = s ? s->FindPoligonoZ(ajustado[0], ajustado[1], ajustado[2]) : nullptr;
    if (!pol) return false;
    for (int k = 0; k < 3; k++) suelo[k] = ajustado[k];
    if (poligono) *poligono = pol;
    return true;
}

const char* AreaFachada::GetNombre() {
    return g_TablaCadenas ? g_TablaCadenas->GetCadena(uint32_t(EmpaquetaIdTexto("FACH"))) : nullptr;
}

bool AreaFachada::PickRayo(const Vec2& punto, const GEProyeccion& p, float salida[3], const void** objeto,
                           int32_t* tipoElemento, PoligonoSuelo** poligono) {
    const DescFachada* d = GetDesc();
    if (!d || !salida || d->GetNumElementos() == 0) return false;
    if (objeto) *objeto = nullptr;
    if (tipoElemento) *tipoElemento = 0;
    float o[3], v[3], cruce[3];
    DescFachada::RayoVista(p, punto, o, v);
    const int32_t arista = d->PrimerBordeCruzado(o, v, cruce);
    if (arista < 0) return false;
    const ElementoSobreFachada* e = d->GetPrimerElemento(arista);
    const int32_t n = d->GetNumPuntos();
    // The crossed edge is bare, so the nearest end point of an edge that carries something is
    // taken. Edge i - 2 runs from point i to point i + 1: with n = 5, edges 0 and 1 cover points 2
    // to 4.
    if (!e && n >= 4) {
        float mejorD = 0;
        // Distances are measured from the ray's own crossing, which cruce stops holding once a
        // candidate is taken.
        const float origen[3] = {cruce[0], cruce[1], cruce[2]};
        for (int32_t i = 2; i <= n - 2; i++) {
            const ElementoSobreFachada* c = d->GetPrimerElemento(i - 2);
            if (!c) continue;
            const float* extremos[2] = {c->GetObjeto() ? d->GetPunto(i) : nullptr, d->GetPunto(i + 1)};
            for (const float* q : extremos) {
                if (!q) continue;
                const float dx = q[0] - origen[0], dy = q[1] - origen[1], dz = q[2] - origen[2];
                const float dd = dx * dx + dy * dy + dz * dz;
                if (!e || dd < mejorD) {
                    e = c;
                    mejorD = dd;
                    for (int k = 0; k < 3; k++) cruce[k] = q[k];
                }
            }
        }
    }
    for (int k = 0; k < 3; k++) salida[k] = cruce[k];
    if (e) {
        if (objeto) *objeto = e->GetObjeto();
        if (tipoElemento) *tipoElemento = e->tipo;
        const float fondo = e->tipo == ELEMENTO_VALLA     ? kFondoValla
                            : e->tipo == ELEMENTO_SALIDA  ? kFondoSalida
                            : e->tipo == ELEMENTO_CANALON ? kFondoCanalon
                                                          : 0.0f;
        // Only x and y move, as SueloBajo sets the height next. A fence with a back normal of (0,
        // 1) shifts y by 22.15.
        salida[0] += d->GetNormalDorso()[0] * fondo;
        salida[1] += d->GetNormalDorso()[1] * fondo;
    }
    PoligonoSuelo* pol = SueloBajo(d, salida);
    if (poligono) *poligono = pol;
    // The point, object and kind are already filled in, so they hold the pick even when this is
    // false.
    return pol != nullptr;
}

bool AreaFachada::PickBase(const Vec2& punto, const GEProyeccion& p, float salida[3], PoligonoSuelo** poligono) {
    const DescFachada* d = GetDesc();
    if (!d || !salida || !d->GetMapa()) return false;
    float c[3];
    if (!CruceBase(d, p, punto, false, c)) return false;
    d->ProyectaPunto(c, salida, true);
    PoligonoSuelo* pol = SueloBajo(d, salida);
    if (poligono) *poligono = pol;
    return pol && !(d->flags & FACHADA_BASE_INACCESIBLE);
}
