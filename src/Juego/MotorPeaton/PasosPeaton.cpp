// The pedestrian's turning and step geometry: the turn rule, the walking, clipping, falling and
// displacement steps into pasoMov, the polygon filters and the helpers that apply a step.
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/TablaEstadosBicho.h"
#include "Juego/Volumenes/VolColision.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kCanijo = 0x400;
constexpr float kLimiteEscalon = 10.0f;
constexpr float kGravedadPaso = 3.0f;
constexpr uint32_t kSesentaGradosPaso = 0x2AAAAAAA;
constexpr uint32_t kTreintaGradosPaso = 0x15555555;
// Angles are unsigned 32-bit fractions of a turn, so 2^32 is a full circle, 0x40000000 is 90
// degrees and sums wrap around by themselves.
constexpr double kRadianesPorBinario = 2 * 3.14159265358979323846 / 4294967296.0;

// Without a polygon the given z comes back, so callers keep their old height.
float AlturaSuelo(const PoligonoSuelo* p, float x, float y, float z) { return p ? p->GetAlturaEn(x, y) : z; }

Sector* SectorDe(const Bicho* b) { return b && b->poligono ? b->poligono->GetSector() : nullptr; }

} // namespace

// Works out one tick of turning into pasoMov; the owner's angle changes only when
// AplicaAnguloDestino runs.
void MotorPeaton::CalculaGiro() {
    if (!dueno) return;
    const uint32_t h = dueno->angulo;
    const uint32_t t = anguloDestino;
    if (t == h) {
        pasoMov.angulo = t;
        pasoMov.velocidadGiro = 0;
        return;
    }
    // The wrapped difference picks the shorter way round: from 0xF0000000 to 0x10000000 it is
    // 0x20000000, so the turn is positive and passes through zero. Exactly half a turn goes the
    // negative way.
    const uint32_t giro = (t - h) < 0x80000000u ? velAngular : 0u - velAngular;
    const uint32_t nuevo = h + giro;
    pasoMov.angulo = nuevo;
    pasoMov.velocidadGiro = giro;
    // Still 90 degrees or more away: the whole step stands.
    if (DifAngulo(nuevo, t) >= 0x40000000u) return;
    // A change of sign means the target was passed. With 10 degrees to go and a velAngular of 15,
    // the difference goes from -10 to +5, so the angle lands on the target and the turn is
    // recorded as 10. The 90-degree test above is needed because the sign also flips at the point
    // opposite the target.
    const int32_t antes = int32_t(h - t);
    const int32_t despues = int32_t(nuevo - t);
    if (despues == 0 || (antes < 0) != (despues < 0)) {
        pasoMov.angulo = t;
        pasoMov.velocidadGiro = t - h;
    }
}

// Computes a walking step towards puntoDestino into pasoMov. The direction comes from the target,
// optionally blended with the last stride, and the length from velocidad and the facing. The owner
// is not moved here.
void MotorPeaton::PasoAndar(bool sinMezcla) {
    if (!dueno) return;
    const float* o = dueno->pos;
    float v[2] = {puntoDestino[0] - o[0], puntoDestino[1] - o[1]};
    const float d = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    // Standing on the target point there is no direction: a zero step.
    if (d > 0) {
        v[0] *= velocidad / d;
        v[1] *= velocidad / d;
    } else {
        v[0] = v[1] = 0;
    }
    // Only the part along the facing: nothing while facing 90 degrees or more away from the
    // target, whatever the last stride was (a body turning back on the spot must not walk on).
    const double a = double(dueno->angulo) * kRadianesPorBinario;
    const float u[2] = {velocidad * float(std::cos(a)), velocidad * float(std::sin(a))};
    const bool deFrente = u[0] * v[0] + u[1] * v[1] > 0;
    // The blend only bends the direction, 40% new to 60% old, because the length is set again just
    // below.
    if (nuevoPunto && !sinMezcla) {
        v[0] = 0.4f * v[0] + 0.6f * velocidadMov[0];
        v[1] = 0.4f * v[1] + 0.6f * velocidadMov[1];
    }
    const float v2 = v[0] * v[0] + v[1] * v[1];
    // Scaling by k leaves the projection of the facing vector on the step's direction. With
    // velocidad 4 and the target 60 degrees off the facing, k is 8 / 16 and the step is 2 long.
    const float k = v2 > 0 ? (u[0] * v[0] + u[1] * v[1]) / v2 : 0.0f;
    // k is tested as well as deFrente because the blend can turn the step against the facing, and
    // a tiny v2 can make k overflow.
    if (deFrente && k > 0 && std::isfinite(k)) {
        v[0] *= k;
        v[1] *= k;
    } else {
        v[0] = v[1] = 0;
    }
    // On a slope the step keeps its length along the surface.
    const PoligonoSuelo* p = dueno->poligono;
    if (p && !(p->flags & PoligonoSuelo::kPlano) && (v[0] != 0 || v[1] != 0)) {
        // dz is the height change on the current polygon's surface. A step of 3 across with a
        // change of 4 gives f = 3 / 5, so 1.8 across and 2.4 in height, which is 3 along the
        // slope.
        const float dz = o[2] - p->GetAlturaEn(o[0] + v[0], o[1] + v[1]);
        const float l2 = v[0] * v[0] + v[1] * v[1];
        const float f = std::sqrt(l2) / std::sqrt(l2 + dz * dz);
        v[0] *= f;
        v[1] *= f;
    }
    FrenaTrasOtro(v);
    pasoMov.pos[0] = o[0] + v[0];
    pasoMov.pos[1] = o[1] + v[1];
    pasoMov.pos[2] = o[2];
    pasoMov.poligono = nullptr;
    // If the segment test fails, poligono stays null with the position already at the step's end,
    // so the polygon has to be checked before the step is applied.
    if (const Sector* s = SectorDe(dueno)) {
        ResultadoSegmento r;
        if (s->TestSegmento(o, pasoMov.pos, dueno->poligono, kLimiteEscalon, kLimiteEscalon, &r)) {
            pasoMov.poligono = r.poligono;
            pasoMov.pos[2] = AlturaSuelo(r.poligono, pasoMov.pos[0], pasoMov.pos[1], o[2]);
        }
    }
    pasoMov.dx = v[0];
    pasoMov.dy = v[1];
}

// Shortens the step by 8% when another pedestrian is ahead, going much the same way at a similar
// speed. Both need the flag in the row of their state.
void MotorPeaton::FrenaTrasOtro(float* v) {
    if (!dueno || !v || !(GetFila(estadoPeaton).flags & FL_PEATON_FRENA_TRAS_OTRO)) return;
    auto delante = [this](const Bicho* b) {
        if (!b || b == dueno) return false;
        // A body driven by another kind of motor gives a null cast and never slows this one.
        auto* m = dynamic_cast<MotorPeaton*>(b->motor);
        if (!m || !(m->flags & kActivo) || !(GetFila(m->estadoPeaton).flags & FL_PEATON_FRENA_TRAS_OTRO)) return false;
        if (std::fabs(m->GetVelocidadMax() - GetVelocidadMax()) > 1.5f) return false;
        // Two angles must hold: the other lies within 60 degrees of the owner's facing, and its
        // own facing is within 30 degrees of it, so someone coming the opposite way does not
        // count.
        const uint32_t rumbo = RumboDe(b->pos[0] - dueno->pos[0], b->pos[1] - dueno->pos[1]);
        return DifAngulo(rumbo, dueno->angulo) <= kSesentaGradosPaso &&
               DifAngulo(b->angulo, dueno->angulo) <= kTreintaGradosPaso;
    };
    bool lento = false;
    // bichoDelante is consulted only when there are no contacts; otherwise a single contact that
    // qualifies is enough.
    if (contactosA.empty())
        lento = delante(bichoDelante);
    else
        lento = std::any_of(contactosA.begin(), contactosA.end(), delante);
    if (lento) {
        v[0] *= 0.92f;
        v[1] *= 0.92f;
    }
}

// Steps at right angles to the facing: at angle 0, left is +y and right is -y. A false return
// means no polygon was found for the end point, though pasoMov already holds that position.
bool MotorPeaton::PasoLateral(bool izquierda) {
    if (!dueno) return false;
    const double a = double(dueno->angulo) * kRadianesPorBinario;
    const float s = float(std::sin(a)), c = float(std::cos(a));
    const float v[2] = {izquierda ? -velocidad * s : velocidad * s, izquierda ? velocidad * c : -velocidad * c};
    const float* o = dueno->pos;
    pasoMov.pos[0] = o[0] + v[0];
    pasoMov.pos[1] = o[1] + v[1];
    pasoMov.pos[2] = o[2];
    pasoMov.dx = v[0];
    pasoMov.dy = v[1];
    pasoMov.poligono = nullptr;
    const Sector* sector = SectorDe(dueno);
    ResultadoSegmento r;
    if (!sector || !sector->TestSegmento(o, pasoMov.pos, dueno->poligono, kLimiteEscalon, kLimiteEscalon, &r))
        return false;
    pasoMov.poligono = r.poligono;
    pasoMov.pos[2] = AlturaSuelo(r.poligono, pasoMov.pos[0], pasoMov.pos[1], o[2]);
    return r.poligono != nullptr;
}

// Puts the step on the stretch from a to b at parameter c, then nudges it into fin so that it does
// not rest on the shared border.
void MotorPeaton::PasoPuntoTramo(float c, const float* a, const float* b, PoligonoSuelo* fin) {
    if (!dueno || !a || !b) return;
    const float t = ParametroTramo(c);
    float p[2] = {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])};
    if (fin) {
        const float d[2] = {fin->cx - p[0], fin->cy - p[1]};
        const float d2 = d[0] * d[0] + d[1] * d[1];
        if (d2 > 0) {
            // The nudge is at most 0.2 and shrinks when close, so it cannot overshoot: with d2 =
            // 0.1 the distance is about 0.32 and the nudge 0.05.
            const float paso = d2 >= 0.2f ? 0.2f : 0.5f * d2;
            const float l = std::sqrt(d2);
            p[0] += paso * d[0] / l;
            p[1] += paso * d[1] / l;
        }
    }
    pasoMov.pos[0] = p[0];
    pasoMov.pos[1] = p[1];
    pasoMov.pos[2] = AlturaSuelo(fin, p[0], p[1], dueno->pos[2]);
    pasoMov.poligono = fin;
    pasoMov.dx = p[0] - dueno->pos[0];
    pasoMov.dy = p[1] - dueno->pos[1];
}

// Holds a step that would leave the owner's polygon inside it, by going half the way to the exit
// edge. A step of 4 that meets the edge at t = 0.5 becomes 1. With kSinCorte the owner stays in
// place.
void MotorPeaton::RecortaPasoPoligono() {
    if (!dueno || !dueno->poligono || pasoMov.poligono == dueno->poligono) return;
    const float* o = dueno->pos;
    const float d[2] = {pasoMov.pos[0] - o[0], pasoMov.pos[1] - o[1]};
    float t = dueno->poligono->FindAristaSalida(o[0], o[1], d[0], d[1], nullptr);
    t = t == kSinCorte ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    pasoMov.pos[0] = o[0] + 0.5f * t * d[0];
    pasoMov.pos[1] = o[1] + 0.5f * t * d[1];
    pasoMov.pos[2] = dueno->poligono->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
    pasoMov.poligono = dueno->poligono;
}

void MotorPeaton::RecortaPasoLlegada() {
    if (!dueno) return;
    const float* o = dueno->pos;
    const float d[2] = {pasoMov.pos[0] - o[0], pasoMov.pos[1] - o[1]};
    const float l2 = d[0] * d[0] + d[1] * d[1];
    if (l2 <= 0) return;
    // s is the target's foot on the step, as a fraction of it. For a step of 4 with the target 3
    // ahead, s is 0.75 and the step is cut to 3; a target behind or beyond the end leaves it
    // whole.
    const float s = ((puntoDestino[0] - o[0]) * d[0] + (puntoDestino[1] - o[1]) * d[1]) / l2;
    if (!(s > 0 && s < 1)) return;
    pasoMov.pos[0] = o[0] + s * d[0];
    pasoMov.pos[1] = o[1] + s * d[1];
    pasoMov.pos[2] = AlturaSuelo(pasoMov.poligono, pasoMov.pos[0], pasoMov.pos[1], pasoMov.pos[2]);
}

// One tick of airborne movement, carrying on with the last applied stride.
void MotorPeaton::PasoLento(bool completo) {
    if (!dueno) return;
    // Without completo the stride fades: dx and dy go back into velocidadMov through
    // AplicaPosicionDestino, so 10 becomes 8, then 6.4.
    const float f = completo ? 1.0f : 0.8f;
    pasoMov.dx = f * velocidadMov[0];
    pasoMov.dy = f * velocidadMov[1];
    pasoMov.pos[0] = dueno->pos[0] + pasoMov.dx;
    pasoMov.pos[1] = dueno->pos[1] + pasoMov.dy;
    pasoMov.pos[2] = dueno->pos[2] + velVertical;
    const Sector* s = SectorDe(dueno);
    PoligonoSuelo* p = s ? s->FindPoligonoZ(pasoMov.pos[0], pasoMov.pos[1], pasoMov.pos[2]) : nullptr;
    // A complete step takes any polygon except poligonoAterrizaje, transitable or not. Otherwise
    // the polygon must be transitable and, if poligonoAterrizaje is set, be that very one.
    const bool admite = completo ? p && p != poligonoAterrizaje
                                 : p && p->IsTransitable() && (!poligonoAterrizaje || p == poligonoAterrizaje);
    if (admite) {
        pasoMov.poligono = p;
    } else {
        // A straight drop.
        pasoMov.pos[0] = dueno->pos[0];
        pasoMov.pos[1] = dueno->pos[1];
        pasoMov.poligono = dueno->poligono;
    }
    // Lowered after use: starting from 0, the first tick keeps its height, the second drops 3 and
    // the third 6.
    velVertical -= kGravedadPaso;
}

// Here dx and dy are input, set by the caller beforehand. On the ground a null poligono afterwards
// tells that the step was refused.
void MotorPeaton::PasoDesplazamiento(bool caida) {
    if (!dueno) return;
    const float* o = dueno->pos;
    pasoMov.pos[0] = o[0] + pasoMov.dx;
    pasoMov.pos[1] = o[1] + pasoMov.dy;
    pasoMov.pos[2] = o[2];
    pasoMov.poligono = nullptr;
    const Sector* s = SectorDe(dueno);
    if (!s) return;
    ResultadoSegmento r;
    if (!caida) {
        if (s->TestSegmento(o, pasoMov.pos, dueno->poligono, kLimiteEscalon, kLimiteEscalon, &r) && r.poligono &&
            r.poligono->IsTransitable()) {
            pasoMov.poligono = r.poligono;
            pasoMov.pos[2] = r.poligono->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
        }
        return;
    }
    const float hasta[3] = {pasoMov.pos[0], pasoMov.pos[1], o[2] + velVertical};
    s->TestLineaVision(o, hasta, dueno->poligono, &r);
    velVertical -= kGravedadPaso;
    pasoMov.poligono = r.poligono;
    // velVertical has already been lowered, so the drop is 3 deeper than the line just tested, but
    // never below the floor found. Without a polygon a falling body stays at its present height.
    pasoMov.pos[2] = std::max(AlturaSuelo(r.poligono, pasoMov.pos[0], pasoMov.pos[1], o[2]), o[2] + velVertical);
}

// Keeps a parameter off the ends of a stretch: 0 gives 0.02 and 1 gives 0.98, while values
// strictly between pass unchanged, even 0.99. The negated tests also send a NaN to 0.98.
float MotorPeaton::ParametroTramo(float c) {
    if (!(c < 1)) return 0.98f;
    if (!(c > 0)) return 0.02f;
    return c;
}

// Whether the point is less than 2 from the stretch, measured to the nearer end when its foot
// falls outside. t receives the unclamped parameter even when the answer is false.
bool MotorPeaton::EnSegmento(const float* punto, const float* a, const float* b, float* t) {
    const float d[2] = {b[0] - a[0], b[1] - a[1]};
    const float p[2] = {punto[0] - a[0], punto[1] - a[1]};
    const float l2 = d[0] * d[0] + d[1] * d[1];
    const float u = l2 > 0 ? (p[0] * d[0] + p[1] * d[1]) / l2 : 0.0f;
    if (t) *t = u;
    auto cerca = [punto](const float* e) {
        const float x = punto[0] - e[0], y = punto[1] - e[1];
        return x * x + y * y < 4.0f;
    };
    if (u < 0) return cerca(a);
    if (u > 1) return cerca(b);
    // A stretch of zero length has u = 0 and gets past both tests above, so it must be caught
    // before the division by its length.
    if (l2 <= 0) return cerca(a);
    const float f = (d[0] * p[1] - d[1] * p[0]) / std::sqrt(l2);
    return std::fabs(f) < 2.0f;
}

void MotorPeaton::SetAlturaDestino() {
    if (dueno) pasoMov.pos[2] = dueno->pos[2] + velVertical;
}

void MotorPeaton::AplicaAnguloDestino() {
    if (!dueno) return;
    giroActual = pasoMov.velocidadGiro;
    dueno->angulo = pasoMov.angulo;
    dueno->flagsEstado |= kMovidoPeaton;
}

// Also stores the stride in velocidadMov, which PasoAndar blends in and PasoLento carries on;
// AplicaPosicionYAngulo leaves that stride alone.
void MotorPeaton::AplicaPosicionDestino() {
    if (!dueno) return;
    velocidadMov[0] = pasoMov.dx;
    velocidadMov[1] = pasoMov.dy;
    SetPosicionBicho(pasoMov.pos, pasoMov.poligono);
}

void MotorPeaton::AplicaPosicionYAngulo() {
    if (!dueno) return;
    AplicaAnguloDestino();
    SetPosicionBicho(pasoMov.pos, pasoMov.poligono);
}

void MotorPeaton::SetPosicionBicho(const float* punto, PoligonoSuelo* poligono) {
    if (!dueno || !punto) return;
    // Saved before the position is overwritten, so two calls in a row leave the height of the
    // first one here.
    alturaPrevia = dueno->pos[2];
    if (dueno->animador) dueno->animador->UpdateSector(poligono);
    dueno->poligono = poligono;
    std::memcpy(dueno->pos, punto, sizeof dueno->pos);
    dueno->flagsEstado |= kMovidoPeaton;
}

void MotorPeaton::SetFiltroPoligonos(int32_t modo) {
    // An unknown mode is ignored and the previous filter stays in force.
    if (modo >= 0 && modo < kNumFiltrosPoligonos) modoFiltroPoligonos = modo;
}

bool MotorPeaton::AdmiteFiltroPoligonos(int32_t modo, const PoligonoSuelo* p) {
    if (!p || !p->IsTransitable()) return false;
    const bool agua = p->tipoSuelo == 2 || p->tipoSuelo == 3 || p->tipoSuelo == 4;
    const bool hondo = p->IsAguaProfunda();
    const uint32_t f = p->flags;
    // Modes 1 and 4 admit only water, deep or not; the rest refuse deep water and differ in which
    // restricted polygons they let through. One marked kSoloAgachado passes modes 2 and 3 but not
    // 5 or the default.
    switch (modo) {
        case 1:
        case 4: return agua;
        case 2: return !hondo && !(f & PoligonoSuelo::kSoloMotorEspecial);
        case 3: return !hondo;
        case 5: return !hondo && !(f & PoligonoSuelo::kSoloAgachado);
        default: return !hondo && !(f & (PoligonoSuelo::kSoloAgachado | PoligonoSuelo::kSoloMotorEspecial));
    }
}

bool MotorPeaton::PuedeAtravesar(const PoligonoSuelo* p) const {
    return p && (!(p->flags & kPoligonoSoloCanijos) || (dueno && (dueno->flagsEstado & kCanijo)));
}

// The chosen filter counts only in activities 0, 10 and 18. Activity 13 with tipoSalto 1 asks just
// for a transitable polygon, and other activities accept whatever PuedeAtravesar lets by.
bool MotorPeaton::PuedeEntrarPoligono(const PoligonoSuelo* p) const {
    if (!PuedeAtravesar(p)) return false;
    if (actividad == 0 || actividad == 10 || actividad == 18) return AdmiteFiltroPoligonos(modoFiltroPoligonos, p);
    if (actividad == 13 && tipoSalto == 1) return p->IsTransitable();
    return true;
}

uint32_t MotorPeaton::ClampInclinacion(float v) {
    const double c = std::clamp(double(v), -2.0, 2.0);
    // The sine eases towards the limits: 1 gives about 49.5 degrees, 2 gives the full 70 and
    // larger values stay there.
    const double grados = std::sin(c * 3.14159265358979323846 / 4) * 70.0;
    return GradosAAnguloMotor(grados);
}

void MotorPeaton::AplicaMedidasCuerpo(float altura, float alturaCorte, bool charco) {
    if (!dueno) return;
    if (dueno->volumen) dueno->volumen->altura = altura;
    dueno->SetAlturaCorte(alturaCorte);
    if (charco)
        dueno->SetZonaSeleccionCharco(30);
    else
        dueno->SetZonaSeleccionMedidas(10.0f, altura);
}

// Looks the row up by index and uses its height as it stands, unlike AplicaMedidasEstado.
void MotorPeaton::AplicaMedidasFila(int32_t indice) {
    const EntradaEstadoBicho& e = TablaEstadosBicho::Get().GetEntradaIndice(indice);
    AplicaMedidasCuerpo(e.altura, e.alturaCorte, e.zonaCharco != 0);
}

void MotorPeaton::AplicaMedidasEstado(int32_t codigo) {
    const EntradaEstadoBicho& e = TablaEstadosBicho::Get().GetEntrada(codigo);
    // A table height of exactly 50 gives way to this pedestrian's own height.
    const float altura = e.altura == 50.0f ? alturaPropia : e.altura;
    AplicaMedidasCuerpo(altura, e.alturaCorte, e.zonaCharco != 0);
}
