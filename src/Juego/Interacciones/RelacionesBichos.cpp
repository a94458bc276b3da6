// Spatial questions between entities and positions.
#include "Juego/Interacciones/RelacionesBichos.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/Objetivo.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/VolColision.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// No square root is taken, so each limit compared with this must be squared too: 5 units is 25,
// 300 units is 90000.
float Dist2(const float a[3], const float b[3]) {
    float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

// An entity inside another stands where its host stands. One level is followed: a host that is
// itself inside something is taken at its own position.
const float* PosEnEscenario(const Bicho* b) { return b->dentroDe ? b->dentroDe->pos : b->pos; }

// The polygon counterpart of PosEnEscenario. MismoSectorBichos uses it, while the tests against a
// position or a dummy read the entity's own polygon.
const PoligonoSuelo* PoligonoAnfitrion(const Bicho* b) { return b->dentroDe ? b->dentroDe->poligono : b->poligono; }

// The dummy stands for an entity using a passage when it lies in the given scenario.
const Dummy* DummyEnEscenario(const Bicho* b, int32_t escenario) {
    if (!b->GetAccesoEnUso() || !b->dummy || !b->dummy->poligono) return nullptr;
    return GetEscenarioPoligono(b->dummy->poligono) == escenario ? b->dummy : nullptr;
}

// The limit applies to each side of the facing, and the comparison is strict: a limit of 0 refuses
// even a point dead ahead, while one above 0x7FFFFFFF accepts any direction, since
// DiferenciaAngulo never exceeds that value.
bool AnguloDesde(const float origen[2], uint32_t mira, const float punto[2], uint32_t limite) {
    return DiferenciaAngulo(mira, AnguloEntrePuntos(punto[0], punto[1], origen[0], origen[1])) < limite;
}

bool SegmentoMovimiento(const float desde[3], PoligonoSuelo* inicio, const float hasta[3], int32_t tipo,
                        Bicho* excluido = nullptr) {
    // Without a starting polygon and sector there is nothing to walk on, so the way counts as
    // refused.
    if (!inicio || !inicio->GetSector()) return false;
    return inicio->GetSector()->TestSegmentoMovimiento(desde, hasta, inicio, tipo, nullptr, excluido);
}

template <typename F> bool BuscaNino(F&& cuenta) {
    if (!g_Mundo) return false;
    // The list stays locked while the callback runs. A match leaves the loop by break rather than
    // return, so the unlock below is reached on both outcomes.
    g_Mundo->BloqueaNinos();
    bool hallado = false;
    for (Bicho* n : g_Mundo->ninos)
        if (n && cuenta(n)) {
            hallado = true;
            break;
        }
    g_Mundo->DesbloqueaNinos();
    return hallado;
}

} // namespace

int32_t GetEscenarioPoligono(const PoligonoSuelo* p) { return p && p->GetSector() ? p->GetSector()->GetIndice() : -1; }

bool MismoSector(const PoligonoSuelo* a, const PoligonoSuelo* b) {
    // Testing a's sector first keeps two polygons that both lack a sector from counting as being
    // in the same one.
    return a && b && a->GetSector() && a->GetSector() == b->GetSector();
}

bool MismoSectorPosiciones(const PosMundo& a, const PosMundo& b) { return MismoSector(a.poligono, b.poligono); }

bool MismoSectorBichoPos(const Bicho* b, const PosMundo& p) { return b && MismoSector(b->poligono, p.poligono); }

bool MismoSectorBichos(const Bicho* a, const Bicho* b) {
    return a && b && MismoSector(PoligonoAnfitrion(a), PoligonoAnfitrion(b));
}

bool MismoSectorBichoDummy(const Dummy* d, const Bicho* b) { return d && b && MismoSector(b->poligono, d->poligono); }

bool MismoSectorDummyPos(const Dummy* d, const PosMundo& p) { return d && MismoSector(d->poligono, p.poligono); }

bool IsPosicionCerca(const PosMundo& a, const PosMundo& b) {
    return MismoSectorPosiciones(a, b) && Distancia2Posiciones(a, b) <= 25.0f;
}

float Distancia2Posiciones(const PosMundo& a, const PosMundo& b) {
    if (!MismoSectorPosiciones(a, b)) return kDistanciaNoComparable;
    const float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
    return Dist2(pa, pb);
}

float Distancia2BichoPos(const Bicho* b, const PosMundo& p) {
    if (!MismoSectorBichoPos(b, p)) return kDistanciaNoComparable;
    const float pp[3] = {p.x, p.y, p.z};
    return Dist2(b->pos, pp);
}

float Distancia2Bichos(const Bicho* a, const Bicho* b) {
    if (!a || !b) return kDistanciaNoComparable;
    // The scenarios compared are those of the two entities themselves, even when a host supplies
    // the position.
    if (a->escenario == b->escenario) return Dist2(PosEnEscenario(a), PosEnEscenario(b));
    // Across scenarios the dummy replaces the entity using the passage, and b's dummy is tried
    // before a's. The other side is measured from its own position here, not from its host's.
    if (const Dummy* d = DummyEnEscenario(b, a->escenario)) return Dist2(a->pos, d->pos);
    if (const Dummy* d = DummyEnEscenario(a, b->escenario)) return Dist2(d->pos, b->pos);
    return kDistanciaNoComparable;
}

float GetRadioDatos(const Bicho* b) {
    // The word holds the bits of a float, so it is reinterpreted, not converted: 0x42C80000 gives
    // 100.0, not 1120403456.
    return b && b->datosTipo ? std::bit_cast<float>(b->datosTipo->palabras[3]) : 0.0f;
}

float DistanciaCercania(const Bicho* b, const Bicho* objetivo) {
    float d = Distancia2Bichos(b, objetivo);
    float r = GetRadioDatos(objetivo);
    // The 5000 is added to the squared radius, so the margin shrinks as the radius grows: radius 0
    // reaches about 70.7 units, radius 100 about 122.5.
    return d >= r * r + 5000.0f ? kDistanciaNoComparable : d;
}

uint32_t DiferenciaAngulo(uint32_t a, uint32_t b) {
    // Unsigned subtraction wraps, which gives the short way round across zero: 0x10 and 0xFFFFFFF0
    // differ by 0x20 in either order.
    uint32_t d = a - b;
    // Negating 0x80000000 gives the same value again, so the half turn is handled apart to keep
    // the result within 31 bits.
    if (d == 0x80000000u) return 0x7FFFFFFFu;
    return (d & 0x80000000u) ? 0u - d : d;
}

uint32_t AnguloEntrePuntos(float x1, float y1, float x2, float y2) {
    double v = std::atan2(double(y1 - y2), double(x1 - x2)) * kRadianesABinario;
    // Directions below the x axis come out negative. Going through int64_t makes them wrap to the
    // upper half of the range (straight down is close to 0xC0000000), whereas converting a
    // negative double directly to uint32_t is undefined. Coinciding points give angle 0.
    return uint32_t(int64_t(v));
}

uint32_t LimiteGradosBinario(float grados) {
    // Written as a negation so that NaN also ends up as 0.
    if (!(grados > 0)) return 0;
    double v = double(grados) * kGradosABinario;
    // 90 degrees gives 0x40000000, but 360 gives 2^32, which does not fit in 32 bits and is
    // capped.
    return v >= 4294967295.0 ? 0xFFFFFFFFu : uint32_t(v);
}

bool TestAnguloVision(const Bicho* b, const float punto[2], float grados) {
    if (!b || !punto) return false;
    uint32_t limite = LimiteGradosBinario(grados);
    // At a window the view starts from the dummy, turned by its bias once. With no dummy the
    // entity's own position and angle serve instead, unlike in TestAnguloVentana, which then
    // refuses.
    if (b->ventana && b->dummy) return AnguloDesde(b->dummy->pos, b->dummy->angulo + b->dummy->sesgo, punto, limite);
    return AnguloDesde(b->pos, b->angulo, punto, limite);
}

bool TestAnguloObjetivo(const Bicho* b, const Objetivo& objetivo, float grados) {
    return TestAnguloPosicion(b, objetivo.GetPosicion(), grados);
}

bool TestAnguloBicho(const Bicho* b, const Bicho* otro, float grados) {
    return otro && TestAnguloVision(b, otro->pos, grados);
}

bool TestAnguloPosicion(const Bicho* b, const PosMundo& p, float grados) {
    const float punto[2] = {p.x, p.y};
    return TestAnguloVision(b, punto, grados);
}

// Takes a limit that is already binary, and at a window applies the dummy's bias twice where
// TestAnguloVision applies it once.
bool TestAnguloVentana(const Bicho* b, const float punto[2], uint32_t limite) {
    if (!b || !punto) return false;
    if (b->ventana) {
        if (!b->dummy) return false;
        return AnguloDesde(b->dummy->pos, b->dummy->angulo + 2 * b->dummy->sesgo, punto, limite);
    }
    return AnguloDesde(b->pos, b->angulo, punto, limite);
}

// Ignores any window: the entity's own position and angle are used even while it is at one.
bool TestAnguloControlador(const Bicho* b, const float punto[2], uint32_t limite) {
    return b && punto && AnguloDesde(b->pos, b->angulo, punto, limite);
}

bool TestAnguloDummy(const Dummy* d, const float punto[2], float grados) {
    return d && punto && AnguloDesde(d->pos, d->angulo + d->sesgo, punto, LimiteGradosBinario(grados));
}

bool TestAnguloDummy2(const Dummy* d, const float punto[2], uint32_t limite) {
    return d && punto && AnguloDesde(d->pos, d->angulo + 2 * d->sesgo, punto, limite);
}

bool TestContactoVolumenes(const Bicho* a, const Bicho* b, int32_t tipoMovimiento) {
    if (!a || !b) return false;
    float ra = a->volumen ? a->volumen->GetRadio() : 0.0f, rb = b->volumen ? b->volumen->GetRadio() : 0.0f;
    // A missing volume counts as radius 0, and 7 units of slack are added: radii 20 and 25 touch
    // below 52 units, a squared distance under 2704.
    float s = ra + rb + 7.0f;
    return Distancia2Bichos(a, b) < s * s && SegmentoMovimiento(a->pos, a->poligono, b->pos, tipoMovimiento);
}

bool IsCaminoBloqueadoPos(const Bicho* b, const float punto[3], int32_t tipoMovimiento) {
    // A start without polygon or sector reads as blocked, but a null entity or point returns
    // false, so false alone does not prove that a way exists.
    return b && punto && !SegmentoMovimiento(b->pos, b->poligono, punto, tipoMovimiento);
}

bool IsCaminoBloqueadoBicho(const Bicho* b, const Bicho* otro, int32_t tipoMovimiento) {
    return otro && IsCaminoBloqueadoPos(b, otro->pos, tipoMovimiento);
}

// The other's own volume, where the segment ends, does not stand in the way to it.
bool TestCercaYVisible(const Bicho* a, const Bicho* b, int32_t tipoMovimiento, float limite2) {
    return a && b && Distancia2Bichos(a, b) < limite2 &&
           SegmentoMovimiento(a->pos, a->poligono, b->pos, tipoMovimiento, const_cast<Bicho*>(b));
}

bool TestCercaYVisiblePos(const Bicho* b, const PosMundo& p, int32_t tipoMovimiento, float limite2) {
    // Needs the same sector, whereas TestCercaYVisible can also measure through a dummy in another
    // scenario.
    if (!b || !MismoSectorBichoPos(b, p)) return false;
    const float punto[3] = {p.x, p.y, p.z};
    return Dist2(b->pos, punto) < limite2 && SegmentoMovimiento(b->pos, b->poligono, punto, tipoMovimiento);
}

bool IsCercaDeDueno(const Bicho* b) {
    if (!b || !b->personaje || !b->personaje->dueno) return false;
    const Bicho* d = b->personaje->dueno;
    // Plain distance between the two own positions: neither hosts nor obstacles are considered.
    return d->escenario == b->escenario && Dist2(d->pos, b->pos) <= 90000.0f;
}

bool HayNinoCerca(const Bicho* b, float distancia, bool saltaNinos, bool saltaMarcados) {
    if (!b) return false;
    // Pairs that cannot be compared come back as 1e8 and drop out only while the distance is under
    // 10000, whose square is that same value. The entity itself is not excluded: if it is in the
    // list and passes the filters, it matches at distance 0.
    float limite = distancia * distancia;
    return BuscaNino([&](const Bicho* n) {
        // The list can hold entities of other types, which still count when this filter is on.
        if (saltaNinos && n->tipo == TPB_NINO) return false;
        if (saltaMarcados && (n->flagsD & 0x2)) return false;
        return Distancia2Bichos(b, n) <= limite;
    });
}

bool HayNinoCercaPos(float x, float y, float z, const PoligonoSuelo* poligono, float distancia, bool saltaNinos,
                     bool saltaMarcados) {
    if (!poligono) return false;
    const float p[3] = {x, y, z};
    float limite = distancia * distancia;
    return BuscaNino([&](const Bicho* n) {
        if (saltaNinos && n->tipo == TPB_NINO) return false;
        if (saltaMarcados && (n->flagsD & 0x2)) return false;
        // Compares own polygons and positions, so a child inside a host is not moved to the host
        // as it is in HayNinoCerca.
        return MismoSector(n->poligono, poligono) && Dist2(n->pos, p) <= limite;
    });
}

bool ImpactoActivaExplosivo(const Bicho* explosivo, const MensajeImpacto& impacto) {
    return explosivo && ImpactoActivaExplosivo(explosivo, impacto, GetRadioDatos(explosivo));
}

bool ImpactoActivaExplosivo(const Bicho* explosivo, const MensajeImpacto& impacto, float radio) {
    if (!explosivo || !impacto.plantilla) return false;
    switch (impacto.plantilla->datos.tipo) {
        case 1:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 13: break;
        default: return false;
    }
    const float r = radio + 100.0f;
    // The search looks for a reason not to go off, hence the negation; without a world none is
    // found and the result is true. With radius 150, an unmarked child at 250 units or less
    // prevents it.
    return !BuscaNino([&](const Bicho* n) { return !(n->flagsD & 0x2) && Distancia2Bichos(explosivo, n) <= r * r; });
}

bool ConviertePosEscenario(float out[3], const PosMundo& p) {
    if (!p.poligono || !p.poligono->GetSector()) return false;
    const float q[3] = {p.x, p.y, p.z};
    int32_t i = p.poligono->GetSector()->GetIndice();
    // Sector 0 is the exterior itself, so its points need no correspondence.
    if (i == 0) {
        out[0] = q[0], out[1] = q[1], out[2] = q[2];
        return true;
    }
    const Escenario* e = g_Mundo ? g_Mundo->GetEscenario(i) : nullptr;
    if (!e || !e->correspondencia.IsValida()) return false;
    e->correspondencia.GetPunto(q, out);
    return true;
}

float Distancia2Escenarios(const PosMundo& a, const PosMundo& b) {
    if (MismoSector(a.poligono, b.poligono)) return kDistanciaNoComparable;
    float pa[3], pb[3];
    if (!ConviertePosEscenario(pa, a) || !ConviertePosEscenario(pb, b)) return kDistanciaNoComparable;
    return Dist2(pa, pb);
}

namespace {

// Moves p one unit towards 'hacia' in the plane, or onto it when nearer.
void UnaUnidadHacia(float p[3], const float hacia[3]) {
    float dx = hacia[0] - p[0], dy = hacia[1] - p[1];
    float d = std::sqrt(dx * dx + dy * dy);
    // Besides preventing an overshoot, this keeps the division below away from a zero length. The
    // height is left alone in both cases.
    if (d <= 1.0f) {
        p[0] = hacia[0], p[1] = hacia[1];
        return;
    }
    p[0] += dx / d, p[1] += dy / d;
}

// The polygon holding the point, else the lowest above it; z becomes its height there.
PoligonoSuelo* SueloBajo(const Sector* s, float p[3]) {
    if (!s) return nullptr;
    PoligonoSuelo* pol = s->FindPoligonoZ(p[0], p[1], p[2]);
    if (!pol) pol = s->FindPoligonoEncima(p[0], p[1], p[2]);
    // The height changes only when a polygon was found; otherwise p keeps the one it came with.
    if (pol) p[2] = pol->GetAlturaEn(p[0], p[1]);
    return pol;
}

PosMundo APosMundo(const float p[3], PoligonoSuelo* pol) {
    PosMundo r;
    r.x = p[0], r.y = p[1], r.z = p[2], r.poligono = pol;
    return r;
}

constexpr float kPasoAltura = 10.0f;

} // namespace

PosMundo CalculaPuntoAngulo(const PosMundo& p, uint32_t a, float distancia, uint32_t b) {
    // The sum wraps within 32 bits before conversion: 0xC0000000 plus 0x80000000 is 0x40000000, a
    // quarter turn. The scale here is exactly pi / 2^31, so an angle taken from AnguloEntrePuntos
    // comes back off by at most about 60 binary units.
    const double rad = double(uint32_t(a + b)) * (3.14159265358979323846 / 2147483648.0);
    const float desde[3] = {p.x, p.y, p.z};
    float hasta[3] = {float(p.x + std::cos(rad) * distancia), float(p.y + std::sin(rad) * distancia), p.z};
    const Sector* s = p.poligono ? p.poligono->GetSector() : nullptr;
    // Without a sector no walk can be tested, so the full-distance point is returned with a null
    // polygon.
    if (!s) return APosMundo(hasta, nullptr);
    ResultadoSegmento r;
    if (s->TestSegmento(desde, hasta, p.poligono, kPasoAltura, kPasoAltura, &r)) return APosMundo(hasta, r.poligono);
    float q[3] = {r.punto[0], r.punto[1], r.punto[2]};
    // Stepping back towards the start keeps the result off the very spot where the walk was
    // refused.
    UnaUnidadHacia(q, desde);
    return APosMundo(q, r.poligono);
}

PosMundo ProyectaHaciaPunto(const PosMundo& desde, const PosMundo& hacia, float distancia) {
    const float base[3] = {hacia.x, hacia.y, hacia.z};
    float dx = hacia.x - desde.x, dy = hacia.y - desde.y;
    float d = std::sqrt(dx * dx + dy * dy);
    float q[3] = {base[0], base[1], base[2]};
    // From (0, 0) through (30, 40) with distance 10 the result is (36, 48). When both points
    // coincide in the plane there is no direction, and the point stays at 'hacia'.
    if (d > 0) q[0] += dx / d * distancia, q[1] += dy / d * distancia;
    const Sector* s = hacia.poligono ? hacia.poligono->GetSector() : nullptr;
    // Done before the walk because it also sets q's height, which the walk then aims for. A null
    // sector is accepted and leaves q unchanged.
    PoligonoSuelo* pol = SueloBajo(s, q);
    if (!s) return APosMundo(q, nullptr);
    ResultadoSegmento r;
    if (s->TestSegmento(base, q, hacia.poligono, kPasoAltura, kPasoAltura, &r)) return APosMundo(q, pol);
    q[0] = r.punto[0], q[1] = r.punto[1], q[2] = r.punto[2];
    UnaUnidadHacia(q, base);
    // The floor is looked up again, since the point one unit back may lie over another polygon or
    // at another height.
    pol = SueloBajo(s, q);
    return APosMundo(q, pol);
}

bool GetPosicionAdmisibleOpciones(const PosMundo& p, Bicho* b, int32_t modo, uint32_t opciones, PosMundo& out) {
    if (!p.poligono || !b) return false;
    // A position that is already admissible is returned untouched, height included; the search for
    // another one runs only after a refusal. On failure 'out' is not written.
    if (PoligonoSuelo::AdmiteBicho(p.poligono, b, modo, opciones)) {
        out = p;
        return true;
    }
    const float x[3] = {p.x, p.y, p.z};
    float q[3];
    PoligonoSuelo* pol = nullptr;
    if (!PoligonoSuelo::AjustaPosicionBicho(x, p.poligono, b, &pol, q, modo, opciones) || !pol) return false;
    out = APosMundo(q, pol);
    return true;
}

bool GetPosicionAdmisible(const PosMundo& p, Bicho* b, PosMundo& out) {
    return GetPosicionAdmisibleOpciones(p, b, 0, 0, out);
}

bool ProyectaSobreSegmento(const float punto[3], const SegmentoSuelo& s, float distancia, int32_t tipoMovimiento,
                           PosMundo& out) {
    if (!punto || !s.poligono || !s.poligono->GetSector()) return false;
    float ux = s.fin[0] - s.inicio[0], uy = s.fin[1] - s.inicio[1];
    float l2 = ux * ux + uy * uy;
    float t = l2 > 0 ? ((punto[0] - s.inicio[0]) * ux + (punto[1] - s.inicio[1]) * uy) / l2 : 0.0f;
    // Keeps the foot of the perpendicular between the ends. For a segment from (0, 0) to (10, 0),
    // a point at (4, 7) gives t = 0.4 and (4, 0), and one at (-3, 7) gives the start. A segment of
    // no length also uses its start.
    t = std::clamp(t, 0.0f, 1.0f);
    float m[3] = {s.inicio[0] + ux * t, s.inicio[1] + uy * t, 0};
    // Moved before the height is read, so that the height belongs to the final x and y.
    s.poligono->AcercaPuntoAlCentro(m[0], m[1]);
    m[2] = s.poligono->GetAlturaEn(m[0], m[1]);
    float l = std::sqrt(l2);
    float q[3] = {m[0], m[1], m[2]};
    // (-uy, ux) is the segment's direction turned a quarter to the left: along +x, a distance of 5
    // adds 5 to y, and a negative distance goes to the right. A segment of no length has no side,
    // so no offset is applied.
    if (l > 0) q[0] -= uy / l * distancia, q[1] += ux / l * distancia;
    ResultadoSegmento r;
    // The walk must also report the polygon it ended on, because the final height is read from it.
    if (!s.poligono->GetSector()->TestSegmentoMovimiento(m, q, s.poligono, tipoMovimiento, nullptr, nullptr, &r) ||
        !r.poligono)
        return false;
    q[2] = r.poligono->GetAlturaEn(q[0], q[1]);
    out = APosMundo(q, r.poligono);
    return true;
}
