// The pedestrian's move orders: go, advance and dive toward a point, stop, brake, and the clean-up
// that leaves an activity.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporGancho.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Motores/SecuenciaMotor.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Soldados/VariacionesAndar.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/MotorPeaton/UtilesAndar.h"

#include <cmath>

namespace {

using andar::Dist2;
using andar::kGiroAndar;
using andar::kGiroCorrer;
constexpr uint32_t kGiroBuceoOrden = 3 * kUnGrado;
// 2^32 / 12, thirty degrees; the next value, 2^32 / 8, is forty-five.
constexpr uint32_t kOrden30 = 357913941;
constexpr uint32_t kOrden45 = 0x20000000;
// Slightly over a right angle, so that a goal exactly 90 degrees off does not count as beyond it.
constexpr uint32_t kOrden91 = uint32_t(91.0 * 4294967296.0 / 360.0);
// This bit and the next are tested against capacidades. kPoligonoEscaleras shares the value 0x200
// with kCapFrenadaCorrer but belongs to a polygon's flags, so the two must not be mixed.
constexpr uint32_t kCapArranqueGiro = 0x20;
constexpr uint32_t kCapFrenadaCorrer = 0x200;
constexpr uint32_t kPoligonoEscaleras = 0x200;
// Distances ahead at which ProyectaFrenada places the stopping point, for postura 1 and for a run.
constexpr float kFrenadaNado = 37.2f;
constexpr float kFrenadaCorrer = 55.0f;

PosMundo Punto(const float* p) {
    PosMundo r;
    r.x = p[0], r.y = p[1], r.z = p[2];
    return r;
}

} // namespace

// An index outside the table gives 0, which IrAHacia takes as having no turning animation.
int32_t MotorPeaton::CodigoVariacion(int32_t variacion, int32_t campo) {
    if (variacion < 0 || variacion >= kNumVariacionesAndar || campo < 0 || campo > 6) return 0;
    return TablaVariacionesAndar[variacion][campo];
}

namespace {

// The start shared by the go and advance orders, after their checks.
struct InicioMovimiento {
    // Must run before the order sets its own state: both the animation stop and desdeReposo read
    // the state the pedestrian was in. Bit 1 of f asks for running, refused in postura 5, and bit
    // 2 suppresses transitions.
    static void Aplica(MotorPeaton& m, float vel, uint32_t f) {
        m.corriendo = (f & 1) && m.postura != 5;
        m.esquivarPersonajes = (f & MotorPeaton::MOV_SIN_ESQUIVAR) ? 0 : 1;
        const bool libre = MotorPeaton::GetFila(m.estadoPeaton).flags & MotorPeaton::FL_PEATON_ANIM_LIBRE;
        if ((libre || (m.postura == 1 && m.estadoPeaton != 141)) && !m.desactivado) m.peticionAnim.StopAnim();
        m.SetModoVelocidad(vel);
        m.velAngular = m.corriendo ? kGiroCorrer : kGiroAndar;
        m.desdeReposo = m.estadoPeaton != 141;
        m.sinTransiciones = (f & 2) ? 1 : 0;
        m.giroIniciado = m.frenando = m.pasadoDestino = m.tomandoCurva = 0;
        m.nuevoPunto = 1;
    }
};

} // namespace

// Tells to which side the path bends after puntoDestino: 1 for a positive (counter-clockwise)
// turn, 2 for the other, 0 when nearly straight or when either leg has no length.
int32_t MotorPeaton::LadoCamino(const float* siguiente) const {
    if (!dueno || !siguiente) return 0;
    const float a[2] = {puntoDestino[0] - dueno->pos[0], puntoDestino[1] - dueno->pos[1]};
    const float b[2] = {siguiente[0] - puntoDestino[0], siguiente[1] - puntoDestino[1]};
    const float l = std::sqrt(a[0] * a[0] + a[1] * a[1]) * std::sqrt(b[0] * b[0] + b[1] * b[1]);
    if (!(l > 0)) return 0;
    // Cross product over both lengths, the sine of the bend. Legs (10,0) and (5,5) give 50 / 70.7
    // = 0.71, side 1; (10,0) and (10,1) give about 0.1, under the 15-degree limit, so 0. A full
    // reversal also has sine 0.
    const float sen = (a[0] * b[1] - a[1] * b[0]) / l;
    if (std::fabs(sen) <= 0.25881904f) return 0; // sin 15 degrees
    return sen > 0 ? 1 : 2;
}

// The transition into swimming is added only in postura 1, from rest, and when no animation is
// applied already.
void MotorPeaton::PlayArranque() {
    PlayAvancePostura();
    PlayAvanceAnimalAgua();
    if (postura == 1 && desdeReposo && peticionAnim.animAplicada < 0 && !desactivado)
        PlayAnim(GetIdAnimPeaton(ANP_QUIETO_NADAR_A_NADAR), -1);
}

// v[0] is the point's address, v[1] holds the speed's float packed in an integer word and v[2] the
// flag bits.
intptr_t MotorPeaton::IrA(const ArgsMotor& a) {
    IrA(reinterpret_cast<const float*>(a.v[0]), SecuenciaMotor::FloatDePalabra(a.v[1]), uint32_t(a.v[2]));
    return estado;
}

intptr_t MotorPeaton::AvanzarA(const ArgsMotor& a) {
    AvanzarA(reinterpret_cast<const float*>(a.v[0]), SecuenciaMotor::FloatDePalabra(a.v[1]), uint32_t(a.v[2]));
    return estado;
}

// Goes to a point inside the owner's own polygon; a point the sector search places elsewhere
// aborts. A null point leaves p null and ends in the same abort. The Ext variants below accept
// another end polygon.
void MotorPeaton::IrA(const float* punto, float vel, uint32_t f) {
    if (desactivado) return;
    abortoPendiente = 0;
    const Sector* s = andar::SectorDueno(dueno);
    const PoligonoSuelo* p = s && punto ? s->FindPoligonoDesde(dueno->pos, punto, dueno->poligono) : nullptr;
    if (!dueno || actividad != 0 || !(vel > 0) || !p || p != dueno->poligono) return Abortar();
    IrAHacia(punto, dueno->poligono, vel, nullptr, f, true);
}

// Passes conDestino false, which skips EsquivaEnDestino and selects states 36 and 38 instead of 35
// and 37.
void MotorPeaton::IrAExt(const float* punto, PoligonoSuelo* fin, float vel, const float* siguiente, uint32_t f) {
    IrAHacia(punto, fin, vel, siguiente, f, false);
}

void MotorPeaton::IrAExtTramo(const float* punto, PoligonoSuelo* fin, AristaPoligono* finTramo, float vel,
                              const float* siguiente, uint32_t f) {
    IrAHacia(punto, fin, vel, siguiente, f, false, finTramo);
}

// Records the end polygon and edge of the leg. Returns 0 when the order should go on, 1 when the
// owner already stood on the edge and was stepped across, and -1 when that step is not valid;
// callers abort on -1.
int32_t MotorPeaton::TomaTramo(PoligonoSuelo* fin, AristaPoligono* finTramo, bool alinea) {
    tramo = fin;
    // The end edge is kept as the side that belongs to the end polygon.
    if (finTramo && finTramo->GetPoligono() != fin)
        finTramo = finTramo->gemela && finTramo->gemela->GetPoligono() == fin ? finTramo->gemela : nullptr;
    aristaTramo = finTramo;
    pararEnObjetivo = 0;
    if (!alinea || !dueno || !finTramo || !finTramo->v0 || !finTramo->v1) return 0;
    // Already on the end edge: one step across it, at the owner's own place along it.
    const float a[2] = {finTramo->v0->x, finTramo->v0->y}, b[2] = {finTramo->v1->x, finTramo->v1->y};
    float t = 0;
    if (!EnSegmento(dueno->pos, a, b, &t)) return 0;
    // Fills pasoMov, which the next test reads; the owner is not moved until the step has proved
    // valid.
    PasoPuntoTramo(t, a, b, fin);
    if (!PasoValido(pasoMov)) return -1;
    AplicaPosicionDestino();
    SetEstadoQuieto();
    return 1;
}

// Common body of the go orders. It checks the order, resets the movement flags, handles an owner
// already on the end edge or at the point, plans any dodging, and then starts either a turn on the
// spot or the walk. Requests to peticionAnim are gathered along the way and applied at the end.
void MotorPeaton::IrAHacia(const float* punto, PoligonoSuelo* fin, float vel, const float* siguiente, uint32_t f,
                           bool conDestino, AristaPoligono* finTramo) {
    if (desactivado) return;
    abortoPendiente = 0;
    if (!dueno || !punto || actividad != 0 || !(vel > 0) || !fin || !dueno->poligono) return Abortar();
    // Toward another polygon the straight line must reach the point over the floor.
    if (fin != dueno->poligono) {
        const Sector* s = andar::SectorDueno(dueno);
        if (!s || !s->FindPoligonoDesde(dueno->pos, punto, dueno->poligono)) return Abortar();
    }
    InicioMovimiento::Aplica(*this, vel, f);
    // A door charge survives a new order only from state 0 or while the object in use reports 3;
    // AvanzarA drops it without asking about the object.
    if (estadoPeaton != 0) {
        uint32_t uso = 0;
        if (!dueno->GetObjetoEnUso(&uso) || uso != 3) cargaPuerta = 0;
    }
    switch (TomaTramo(fin, finTramo)) {
        case -1: return Abortar();
        case 1: return peticionAnim.Aplica();
        default: break;
    }
    if (Dist2(dueno->pos, punto) <= 4) {
        SetEstadoQuieto();
        peticionAnim.Aplica();
        return;
    }
    puntoDestino[0] = punto[0], puntoDestino[1] = punto[1], puntoDestino[2] = punto[2];
    // The route begins as the goal alone, so a size of two or more further down means that dodging
    // has added a detour.
    puntosCamino.clear();
    puntosCamino.push_back(Punto(punto));
    personajeEnDestino() = personajeEnCamino() = nullptr;
    if (EsquivaActiva()) {
        // The dodging calls get a heading toward the original goal; it is worked out again below
        // from puntoDestino as they leave it.
        anguloDestino = RumboDe(puntoDestino[0] - dueno->pos[0], puntoDestino[1] - dueno->pos[1]);
        if (conDestino) EsquivaEnDestino();
        const bool desvio = aristaTramo ? EsquivaEnTramo() : EsquivaEnCamino();
        cuentaRevision = desvio ? 4 : 1;
    }
    // With a detour the bend is measured to the second point of the route; the caller's siguiente
    // counts only when the route is direct.
    if (puntosCamino.size() >= 2) {
        const PosMundo& q = puntosCamino[1];
        const float tras[3] = {q.x, q.y, q.z};
        ladoCamino = LadoCamino(tras);
    } else {
        ladoCamino = LadoCamino(siguiente);
    }
    anguloDestino = RumboDe(puntoDestino[0] - dueno->pos[0], puntoDestino[1] - dueno->pos[1]);
    const uint32_t d = DifAngulo(anguloDestino, dueno->angulo);
    // Someone walking may turn first; someone running does so only with bit 4 and when starting
    // from rest.
    const bool puedeGirar = ((f & 4) && desdeReposo) || !corriendo;
    bool girar = false;
    // For a walker, a goal 120 degrees off turns on the spot in any postura. At 60 degrees,
    // without bit 2, it depends on the postura and on a turning animation being available; at 30
    // he sets off at once.
    if (d > kOrden91 && puedeGirar) {
        girar = true;
        if (postura != 3 && corriendo) velAngular = kGiroCorrer;
        PlayGiro(anguloDestino);
    } else if (!(f & 2) && d > kOrden45 && puedeGirar) {
        if (postura == 3) {
            PlayGiro(anguloDestino);
            // In postura 3 the turn holds only if PlayGiro left an animation in animGiro;
            // otherwise the walk starts directly.
            girar = animGiro != 0;
        } else if (postura == 2 && (capacidades & kCapArranqueGiro)) {
            const int32_t codigo = CodigoVariacion(variacionAndar, 3);
            if (codigo) {
                // The difference goes in signed, so that it carries the direction as well: 300
                // degrees becomes -60.
                peticionAnim.SetGiro(codigo, int32_t(anguloDestino - dueno->angulo));
                girar = true;
            } else {
                peticionAnim.SetAvance(CodigoVariacion(variacionAndar, 0));
                peticionAnim.SetGiro(0, 0);
            }
        }
        // The advance is cleared so that no walking animation is requested together with the turn.
        if (girar) peticionAnim.SetAvance(0);
    }
    if (girar) {
        SetEstado(conDestino ? 35 : 36);
        // The step is pinned to the owner's present place, since he must not travel while turning.
        pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1], pasoMov.pos[2] = dueno->pos[2];
        pasoMov.poligono = dueno->poligono;
        PlayAvanceAnimalAgua();
    } else {
        nuevoPunto = 1;
        SetEstado(conDestino ? 37 : 38);
        PlayArranque();
    }
    // Leaving still water from rest: the quiet swimming animation is replaced by its transition
    // into swimming, and a transition running the opposite way is cut short.
    if (postura == 1 && desdeReposo && dueno->animador) {
        const int32_t actual = peticionAnim.animAplicada;
        if (actual == GetIdAnimPeaton(ANP_QUIETO_NADAR)) {
            peticionAnim.SetAvance(41);
            if (!desactivado) peticionAnim.SetAnim(GetIdAnimPeaton(ANP_QUIETO_NADAR_A_NADAR));
        } else if (actual == GetIdAnimPeaton(ANP_NADAR_A_QUIETO_NADAR)) {
            StopAnim();
        }
    }
    peticionAnim.Aplica();
    estado = ESTADO_EN_CURSO;
}

// Like IrA it stays inside the owner's polygon, but the route comes from PlanificaAvance through
// ArrancaAvance rather than from the dodging used by IrAHacia.
void MotorPeaton::AvanzarA(const float* punto, float vel, uint32_t f) {
    if (desactivado) return;
    abortoPendiente = 0;
    const Sector* s = andar::SectorDueno(dueno);
    const PoligonoSuelo* p = s && punto ? s->FindPoligonoDesde(dueno->pos, punto, dueno->poligono) : nullptr;
    if (!dueno || actividad != 0 || !(vel > 0) || !p || p != dueno->poligono) return Abortar();
    InicioMovimiento::Aplica(*this, vel, f);
    if (estadoPeaton != 0) cargaPuerta = 0;
    ArrancaAvance(punto, f, false);
}

// The bend of a straight advance is only that of its detour: the point after is not read.
void MotorPeaton::AvanzarAExt(const float* punto, PoligonoSuelo* fin, AristaPoligono* finTramo, float vel,
                              const float* /*siguiente*/, uint32_t f) {
    if (desactivado) return;
    abortoPendiente = 0;
    if (!dueno || !punto || actividad != 0 || !(vel > 0) || !fin || !dueno->poligono) return Abortar();
    const Sector* s = andar::SectorDueno(dueno);
    // Within the same polygon no search is made; toward another one the straight line must find a
    // polygon at the point.
    if (fin != dueno->poligono && (!s || !s->FindPoligonoDesde(dueno->pos, punto, dueno->poligono))) return Abortar();
    InicioMovimiento::Aplica(*this, vel, f);
    if (estadoPeaton != 0) cargaPuerta = 0;
    switch (TomaTramo(fin, finTramo)) {
        case -1: return Abortar();
        case 1: return peticionAnim.Aplica();
        default: ArrancaAvance(punto, f, true); break;
    }
}

// Shared start of both advance orders, run after InicioMovimiento, whose desdeReposo and corriendo
// it reads. enTramo selects states 43 and 45 instead of 42 and 44.
void MotorPeaton::ArrancaAvance(const float* punto, uint32_t f, bool enTramo) {
    // Running widens the arrival radius: a point 3 units away is already reached for a runner,
    // while a walker still sets off.
    const float radio = (f & 1) ? 4.0f : 2.0f;
    if (Dist2(dueno->pos, punto) <= radio * radio) {
        SetEstadoQuieto();
        peticionAnim.Aplica();
        return;
    }
    puntoDestino[0] = punto[0], puntoDestino[1] = punto[1], puntoDestino[2] = punto[2];
    obstaculoDesvio = Ocupante{};
    puntosAvance.clear();
    puntosAvance.push_back(Punto(punto));
    // The old obstacle and route are cleared before planning, and the heading is taken after it,
    // from puntoDestino as the planning leaves it.
    PlanificaAvance();
    ladoCamino = 0;
    anguloDestino = RumboDe(puntoDestino[0] - dueno->pos[0], puntoDestino[1] - dueno->pos[1]);
    const bool puedeGirar = ((f & 4) && desdeReposo) || !corriendo;
    // Unlike IrAHacia, there is no intermediate turn from 45 degrees, and the capability bit is
    // required whatever the postura.
    if ((capacidades & kCapArranqueGiro) && DifAngulo(anguloDestino, dueno->angulo) > kOrden91 && puedeGirar) {
        EntraEstado42();
        // EntraEstado42 has done the set-up that both turning states need; here only the state
        // number is replaced.
        if (enTramo) SetEstado(43);
        PlayGiro(anguloDestino);
    } else {
        SetEstado(enTramo ? 45 : 44);
        PlayArranque();
    }
    peticionAnim.Aplica();
    estado = ESTADO_EN_CURSO;
}

void MotorPeaton::EntraEstado42() {
    SetEstado(42);
    if (!dueno) return;
    pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1], pasoMov.pos[2] = dueno->pos[2];
    pasoMov.poligono = dueno->poligono;
    anguloDestino = RumboDe(puntoDestino[0] - dueno->pos[0], puntoDestino[1] - dueno->pos[1]);
    velAngular = corriendo ? kGiroCorrer : kGiroAndar;
    PlayAvanceAnimalAgua();
}

// The overload test comes before the checks on activity and point, so an overloaded pedestrian
// enters state 33 even if the order would otherwise abort.
void MotorPeaton::BucearA(const float* punto, float vel) {
    if (desactivado) return;
    abortoPendiente = 0;
    if (IsSobrecargado()) return EntraEstado33();
    if (!dueno || !punto || actividad != 10 || !(vel > 0)) return Abortar();
    BucearHacia(punto, vel, 31);
}

void MotorPeaton::BucearAExt(const float* punto, PoligonoSuelo* fin, AristaPoligono* finTramo, float vel) {
    if (desactivado) return;
    abortoPendiente = 0;
    if (IsSobrecargado()) return EntraEstado33();
    if (!dueno || !punto || actividad != 10 || !(vel > 0) || !fin) return Abortar();
    // Kept because stepping across the edge can rewrite the owner's height; it is put back below
    // so that he stays at his depth.
    const float alto = dueno->pos[2];
    // Only at the target's height is the diver stepped across an edge it lies on.
    switch (TomaTramo(fin, finTramo, std::fabs(punto[2] - alto) <= 1)) {
        case -1: return Abortar();
        case 1:
            if (dueno) dueno->pos[2] = alto;
            return peticionAnim.Aplica();
        default: break;
    }
    BucearHacia(punto, vel, 32);
}

// Starts the dive in state e, 31 or 32. Arrival is judged in three dimensions: 1 unit off in the
// plane and 3 in height gives 10, over the limit of 4, so the dive goes on. The caller has already
// checked owner and point.
void MotorPeaton::BucearHacia(const float* punto, float vel, int32_t e) {
    if ((GetFila(estadoPeaton).flags & FL_PEATON_ANIM_LIBRE) && !desactivado) peticionAnim.StopAnim();
    velocidad = vel;
    velAngular = kGiroBuceoOrden;
    const float dz = punto[2] - dueno->pos[2];
    if (Dist2(dueno->pos, punto) + dz * dz <= 4) {
        SetEstadoQuieto();
    } else {
        puntoDestino[0] = punto[0], puntoDestino[1] = punto[1], puntoDestino[2] = punto[2];
        nuevoPunto = 0;
        // Starting height and distance in the plane are recorded together, before the diver moves.
        alturaInicioBuceo = dueno->pos[2];
        distanciaBuceo = std::sqrt(Dist2(dueno->pos, punto));
        anguloDestino = RumboDe(punto[0] - dueno->pos[0], punto[1] - dueno->pos[1]);
        SetEstado(e);
        peticionAnim.SetGiro(0, 0);
        peticionAnim.SetQuieto(0);
        PlayAvanceSegunVelocidad();
        PlayAvanceAnimalAgua();
        estado = ESTADO_EN_CURSO;
    }
    // Done even when the point was already reached, so the torso still follows the new target.
    if (tipoTorsion == 1 || tipoTorsion == 2) ApuntaTorsion(punto);
}

// estado becomes done only if DejaActividad could leave the activity; otherwise it keeps its
// value.
void MotorPeaton::Stop() {
    if (desactivado) return;
    abortoPendiente = 0;
    TerminaTransicion();
    if (DejaActividad()) estado = ESTADO_HECHO;
    peticionAnim.Aplica();
}

// Takes the speed squared: 9 is a speed of 3 in postura 1, and 30.25 is 5.5 for a run. A run also
// needs variation 0, the capability bit, movement within 30 degrees of the goal, a polygon without
// kPoligonoEscaleras and no door charge.
bool MotorPeaton::NecesitaFrenada(float vel2, bool alFinal) const {
    if (alFinal && sinTransiciones) return false;
    if (frenando || !pasoMov.poligono) return false;
    if (postura == 1) return vel2 >= 9.0f;
    if (postura != 2) return false;
    return variacionAndar == 0 && corriendo && (capacidades & kCapFrenadaCorrer) && vel2 >= 30.25f &&
           !(pasoMov.poligono->flags & kPoligonoEscaleras) &&
           DifAngulo(RumboDe(pasoMov.dx, pasoMov.dy), anguloDestino) <= kOrden30 && !cargaPuerta;
}

// Works out where braking along v should end. The result starts as the owner's own place and stays
// so if v is zero or no polygon is found there.
void MotorPeaton::ProyectaFrenada(const float* v) {
    if (!dueno) return;
    posicionFinal = Punto(dueno->pos);
    posicionFinal.poligono = dueno->poligono;
    const float l = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    if (!(l > 0)) return;
    const float d = postura == 1 ? kFrenadaNado : kFrenadaCorrer;
    // For a run with v = (3,4), length 5, the point lies (33,44) ahead, 55 units along the
    // direction of movement.
    const float fin[3] = {dueno->pos[0] + v[0] * d / l, dueno->pos[1] + v[1] * d / l, dueno->pos[2]};
    const Sector* s = andar::SectorDueno(dueno);
    PoligonoSuelo* p = s ? s->FindPoligonoDesde(dueno->pos, fin, dueno->poligono) : nullptr;
    if (!p) return;
    posicionFinal.x = fin[0], posicionFinal.y = fin[1];
    posicionFinal.z = p->GetAlturaEn(fin[0], fin[1]);
    posicionFinal.poligono = p;
}

void MotorPeaton::EntraFrenadaCorrer(const float* v, int32_t e) {
    SetEstado(e);
    peticionAnim.SetAvance(0);
    peticionAnim.SetQuieto(CodigoQuietoDePie());
    const float l = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    // Only the direction of v is kept, so every run brakes from the same 4.27: (6,0) becomes
    // (4.27,0). A zero vector gives no movement.
    vecFrenada[0] = l > 0 ? v[0] / l : 0;
    vecFrenada[1] = l > 0 ? v[1] / l : 0;
    velocidadMov[0] = pasoMov.dx = 4.27f * vecFrenada[0];
    velocidadMov[1] = pasoMov.dy = 4.27f * vecFrenada[1];
    if (!desactivado) peticionAnim.SetAnim(GetIdAnimPeaton(ANP_CORRER_FRENADA));
    ticksFrenada = 20;
}

// The direction comes from pasoMov rather than an argument, so the caller must have loaded dx and
// dy first, as Frenar does.
void MotorPeaton::EntraFrenadaNado() {
    SetEstado(41);
    const float l = std::sqrt(pasoMov.dx * pasoMov.dx + pasoMov.dy * pasoMov.dy);
    vecFrenada[0] = l > 0 ? pasoMov.dx / l : 0;
    vecFrenada[1] = l > 0 ? pasoMov.dy / l : 0;
    pasoMov.dx = 3.0f * vecFrenada[0];
    pasoMov.dy = 3.0f * vecFrenada[1];
    ticksFrenada = 20;
}

// True means the order was taken, whether it ended in a braking state or in an immediate stop.
// False is for a disabled motor, an activity other than 0 or no owner.
bool MotorPeaton::Frenar() {
    if (desactivado) return false;
    abortoPendiente = 0;
    TerminaTransicion();
    if (actividad != 0 || !dueno) return false;
    // NecesitaFrenada reads the polygon and direction from pasoMov, so the step is filled from the
    // current movement before it is asked.
    pasoMov.dx = velocidadMov[0], pasoMov.dy = velocidadMov[1];
    pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1], pasoMov.pos[2] = dueno->pos[2];
    pasoMov.poligono = dueno->poligono;
    const float v2 = velocidadMov[0] * velocidadMov[0] + velocidadMov[1] * velocidadMov[1];
    if (!NecesitaFrenada(v2, false)) {
        if (DejaActividad()) estado = ESTADO_HECHO;
        return true;
    }
    ProyectaFrenada(velocidadMov);
    if (postura == 1)
        EntraFrenadaNado();
    else
        EntraFrenadaCorrer(velocidadMov, 39);
    estado = ESTADO_EN_CURSO;
    return true;
}

void MotorPeaton::ResetOrden() {
    velocidad = 0;
    velocidadMov[0] = velocidadMov[1] = 0;
    SetEstadoReposo();
    estado = ESTADO_INACTIVO;
}

// Brings the current activity to its resting or leaving state and tells whether that was possible.
// Some cases merely begin the exit, such as 7 with state 131.
bool MotorPeaton::DejaActividad() {
    // The cases below change estadoPeaton, while the rope and bar branches and the final animation
    // stop need the state being left.
    const int32_t anterior = estadoPeaton;
    bool hecho = true;
    switch (actividad) {
        case 0:
        case 18: {
            velocidad = velVertical = 0;
            giroActual = 0;
            velocidadMov[0] = velocidadMov[1] = pasoMov.dx = pasoMov.dy = 0;
            SetEstadoReposo();
            // If a swimming advance, 41 or 42, was the one applied, the stop passes through the
            // transition to quiet swimming.
            const int32_t avance = peticionAnim.avanceAplicado;
            if ((avance == 41 || avance == 42) && tieneNadoQuieto && !desactivado)
                peticionAnim.SetAnim(GetIdAnimPeaton(ANP_NADAR_A_QUIETO_NADAR));
            if (actividad == 18) {
                StopAnim();
                SetEstado(141);
                estado = ESTADO_HECHO;
                peticionAnim.SetQuieto(32);
                postura = 2;
                peticionAnim.Aplica();
                SetEstadoReposo();
            }
            break;
        }
        case 1:
            velocidad = 0;
            velocidadMov[0] = velocidadMov[1] = pasoMov.dx = pasoMov.dy = 0;
            SetEstadoReposo();
            break;
        case 16: SetEstadoReposo(); break;
        // Activity 12 needs no change and still counts as left.
        case 12: break;
        case 7:
            SetEstado(131);
            listo = 0;
            peticionAnim.SetAvance(0);
            peticionAnim.SetQuieto(6);
            estadoFisico = estadoBicho = 13;
            break;
        case 10:
            SetEstado(30);
            peticionAnim.SetGiro(0, 0);
            if (dueno) dueno->SetArticulacion6(0);
            peticionAnim.SetQuieto(0);
            if (modoNado == 1) peticionAnim.SetAvance(velocidad > 3.0f ? 44 : 43);
            break;
        case 11:
            CambiaEstadoBicho();
            SetEstadoReposo();
            break;
        case 4: {
            // The record may be missing, hence the null pointer. encaramarse chooses the climbing
            // or descending counter, and it is lowered only while above zero.
            RegistroGancho* r = RegistroCuerda();
            int32_t* lado = r ? (encaramarse ? &r->Subiendo() : &r->Bajando()) : nullptr;
            switch (anterior) {
                case 67:
                case 79:
                    if (lado && *lado > 0) --*lado;
                    SueltaGancho();
                    actividad = 0;
                    UpdateTerreno();
                    PlayQuietoPostura();
                    SetEstadoQuieto();
                    break;
                case 70:
                case 71: EntraEstado72(lado); break;
                case 72:
                case 143: break;
                // In the other rope states he cannot stop here; false makes Stop leave estado as
                // it was.
                default: hecho = false; break;
            }
            break;
        }
        case 5:
            if (anterior == 97 || anterior == 98)
                ParaEnBarra(true);
            else
                hecho = false;
            break;
        case 9: EntraEstado85(); break;
        case 3: hecho = ParaEnEscala(); break;
        case 15: hecho = ParaEnFachada(); break;
        default: hecho = false; break;
    }
    // Judged by the state that was left, since the new state's row says nothing about the
    // animation still playing.
    if (hecho && (GetFila(anterior).flags & FL_PEATON_ANIM_LIBRE) && !desactivado) peticionAnim.StopAnim();
    return hecho;
}
