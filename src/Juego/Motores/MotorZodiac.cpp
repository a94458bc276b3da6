// The inflatable boat's motor: goal-driven drives with reversing and coasting, turns to a heading,
// direct control with two gears, pushes along its axis, automatic transfers and blocks.
#include "Juego/Motores/MotorZodiac.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/VehiculoComun.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kDosGradosZodiac = 2 * kUnGrado;
constexpr uint32_t kCuatroGradosZodiac = 4 * kUnGrado;
// Angles are unsigned 32-bit fractions of a full turn, so a quarter is 0x40000000 and sums wrap by
// themselves: 0xC0000000 plus half a turn gives 0x40000000.
constexpr uint32_t kNoventaGradosZodiac = 0x40000000u;
constexpr uint32_t kMedioGiroZodiac = 0x80000000u;
// Share of the last displacement kept by a smoothed step; the newly wanted step supplies the other
// 0.18.
constexpr float kInerciaZodiac = 0.82f;

} // namespace

// Runs before both set-up and loading, so neither can inherit state from an earlier use of the
// motor. It writes no motion state through SetEstadoMov, so the activity flag is not touched here.
void MotorZodiac::Limpia() {
    estadoMov = estadoGuardado = 0;
    controlDirecto = teclaMarcha = teclaGiro = conducido = segundaPuesta = marchaPuesta = byteLibre = 0;
    teclaSegunda = marchaAtras = 0;
    paso = PasoMotor{};
    pasoAnterior = paso;
    rumboObjetivo = 3 * kUnGrado;
    velAngularMax = velGiroActual = acelAngular = 0;
    velGiroDeseada = 3 * kUnGrado;
    std::memset(objetivo, 0, sizeof objetivo);
    std::memset(ultimoDesp, 0, sizeof ultimoDesp);
    velMax = velocidad = acel = 0;
    velocidades[0] = velocidades[1] = 0;
    suavizado = 0;
    std::memset(palabrasLibres, 0, sizeof palabrasLibres);
    std::memset(aproximacion, 0, sizeof aproximacion);
    objetivoConocido = movido = movido2 = 0;
    transferPendiente = nullptr;
    transferLibre = 1;
    limiteAltura1 = limiteAltura2 = 1.0f;
    ResetVelocidad();
}

// Besides storing the state, sets what Tick and the goal's owner rely on: kActivo decides whether
// steps are computed at all, and `estado` reports the outcome. States without a case, such as the
// paused one, change only the number.
void MotorZodiac::SetEstadoMov(int32_t nuevo) {
    estadoMov = nuevo;
    switch (nuevo) {
        case INACTIVO:
            velocidad = 0;
            ultimoDesp[0] = ultimoDesp[1] = 0;
            paso.dx = paso.dy = 0;
            flags &= ~kActivo;
            break;
        case DESACTIVADO: flags &= ~kActivo; break;
        case EMPUJADO:
            flags |= kActivo;
            suavizado = 0;
            break;
        // The goal already counts as done here although the boat still drifts. `ultimoDesp` and
        // `paso` are left alone because smoothing needs the last displacement to fade out from,
        // and TomaPaso still applies the current step after entering this state.
        case INERCIA:
            velocidad = 0;
            flags |= kActivo;
            estado = ESTADO_HECHO;
            suavizado = 1;
            break;
        case DIRIGIENDO:
        case RECTO:
        case GIRANDO: flags |= kActivo; break;
        case DIRECTO:
            flags |= kActivo;
            suavizado = 1;
            break;
        case LLEGADO:
            velocidad = 0;
            ultimoDesp[0] = ultimoDesp[1] = 0;
            paso.dx = paso.dy = 0;
            estado = ESTADO_HECHO;
            flags &= ~kActivo;
            break;
        case FALLIDO:
            velocidad = 0;
            ultimoDesp[0] = ultimoDesp[1] = 0;
            paso.dx = paso.dy = 0;
            velGiroActual = 0;
            flags &= ~kActivo;
            estado = ESTADO_FALLIDO;
            break;
        default: break;
    }
}

int MotorZodiac::Init(NodoMsb* nodo, Bicho* b) {
    Release();
    Limpia();
    // Must follow Limpia, which would wipe the values read from the node. The defaults are a 4
    // degree turn rate, 0.15 degrees of turn acceleration, top speed 3.2, acceleration 0.8 and
    // both height limits at 1.
    if (InitVehiculo(nodo, b, {4.0f, 0.15f, 3.2f, 0.8f, 1.0f, 1.0f})) return 1;
    SetEstadoMov(INACTIVO);
    tipoMotor = 3;
    filtroPoligono = FiltroAguaZodiac;
    return 0;
}

// Starts a drive to a point. A goal within 2 units (squared distance 4) is reached at once;
// otherwise the boat first steers, or goes straight if it already faces the goal within 2 degrees.
void MotorZodiac::IrAPunto(const float* punto) {
    if (Desactivado() || !dueno || !punto) return;
    objetivoConocido = 0;
    if (Dist2PlanoMotor(dueno->pos, punto) <= 4) {
        SetEstadoMov(LLEGADO);
        return;
    }
    objetivoConocido = 1;
    std::memcpy(objetivo, punto, sizeof objetivo);
    // The line from start to goal is kept so that ObjetivoPasado can tell when the boat has
    // crossed the goal, even if it never comes within 2 units of it.
    for (int i = 0; i < 3; i++) aproximacion[i] = punto[i] - dueno->pos[i];
    const uint32_t meta = RumboDe(punto[0] - dueno->pos[0], punto[1] - dueno->pos[1]);
    const uint32_t dif = DifAngulo(meta, dueno->angulo);
    // A goal more than 90 degrees off the bow is reached in reverse. With one straight behind, the
    // difference is 180 degrees: the drive starts as DIRIGIENDO, and TomaPaso, comparing with the
    // opposite heading, can pass to RECTO on the first step.
    marchaAtras = dif > kNoventaGradosZodiac;
    if (dif > kDosGradosZodiac) {
        rumboObjetivo = meta;
        SetEstadoMov(DIRIGIENDO);
    } else {
        SetEstadoMov(RECTO);
    }
    estado = ESTADO_EN_CURSO;
}

// Places the owner directly, without travelling. `paso` is overwritten before the checks, so a
// refused placement leaves the rejected place in it and the motor failed, while the owner is not
// moved.
bool MotorZodiac::SetDestino(PoligonoSuelo* pol, const float* punto, uint32_t angulo, int comprueba, int) {
    if (Desactivado() || !dueno || !punto) return false;
    pasoAnterior = paso;
    objetivoConocido = 0;
    paso.angulo = angulo;
    std::memcpy(paso.pos, punto, sizeof paso.pos);
    paso.poligono = pol;
    if (comprueba && (!TestPasoMapa(&paso) || TestColisionBichos(&paso))) {
        SetEstadoMov(FALLIDO);
        return false;
    }
    SetEstadoMov(LLEGADO);
    movido = 1;
    // Taken as a copy so that the argument stays intact if `punto` points at the owner's own
    // position.
    const float p[3] = {punto[0], punto[1], punto[2]};
    dueno->SetPosicionPoligono(p, pol, angulo);
    return true;
}

// Expresses the placement as one step from the owner's place, so it goes through the same floor
// placement and application as a normal move.
void MotorZodiac::ColocaEn(const float* punto, uint32_t angulo) {
    if (Desactivado() || !dueno || !punto) return;
    objetivoConocido = 0;
    paso.dx = punto[0] - dueno->pos[0];
    paso.dy = punto[1] - dueno->pos[1];
    ColocaPasoEnSuelo(dueno, paso);
    paso.angulo = angulo;
    // A point off the floor cannot be floated on.
    if (!paso.poligono || TestChoqueBichos(&paso)) {
        SetEstadoMov(FALLIDO);
        return;
    }
    // The step has to be applied before the state changes, because LLEGADO zeroes paso.dx and
    // paso.dy.
    AplicaPaso(&paso);
    AplicaGiro(&paso);
    SetEstadoMov(LLEGADO);
}

// Turns in place. A heading within 2 degrees counts as reached and is not corrected, so the final
// angle may differ from the one asked by that much.
void MotorZodiac::GirarA(uint32_t angulo) {
    if (Desactivado() || !dueno) return;
    if (DifAngulo(angulo, dueno->angulo) > kDosGradosZodiac) {
        rumboObjetivo = angulo;
        std::memcpy(paso.pos, dueno->pos, sizeof paso.pos);
        paso.poligono = dueno->poligono;
        SetEstadoMov(GIRANDO);
        estado = ESTADO_EN_CURSO;
    } else {
        SetEstadoMov(LLEGADO);
    }
}

// Hands the boat to the keys: `v1` and `v2` become the speeds of first and second gear. Until this
// has set `controlDirecto`, the march and turn orders are ignored.
bool MotorZodiac::SetVelocidadVehiculo(uint32_t giro, float v1, float v2, float, float) {
    if (Desactivado() || !dueno || !IniciaControlDirecto()) return false;
    objetivoConocido = 0;
    SetVelocidadGiro(giro);
    teclaGiro = teclaMarcha = teclaSegunda = 0;
    velocidades[0] = v1, velocidades[1] = v2;
    rumboObjetivo = dueno->angulo;
    controlDirecto = 1;
    suavizado = 1;
    SetEstadoMov(DIRECTO);
    return true;
}

// The direction is stored as the sign of the gear's speed, which PasoDirecto reads. Tick clears
// the keys after each direct step, so the order must be repeated to keep driving, with second gear
// chosen before it.
void MotorZodiac::OrdenMarcha(int signo) {
    if (!controlDirecto || Desactivado()) return;
    SetEstadoMov(DIRECTO);
    segundaPuesta = teclaSegunda;
    float& v = Marcha(teclaSegunda);
    v = signo > 0 ? std::fabs(v) : -std::fabs(v);
    teclaMarcha = 1;
}

void MotorZodiac::OrdenGiro(int signo) {
    if (!controlDirecto || Desactivado()) return;
    SetEstadoMov(DIRECTO);
    teclaGiro = 1;
    // Backing up turns the boat the other way for the same key.
    const bool positivo = (Marcha(teclaSegunda) >= 0) == (signo > 0);
    const uint32_t m = uint32_t(AbsGiroMotor(velGiroDeseada));
    // The rate is kept as a two's complement value in an unsigned word; readers cast it to int32_t
    // to recover the sign.
    velGiroDeseada = positivo ? m : uint32_t(-int64_t(m));
}

// Measures the displacement really made, not the commanded speed; negative means a goal drive in
// reverse.
float MotorZodiac::GetVelocidad() {
    const float v = std::sqrt(ultimoDesp[0] * ultimoDesp[0] + ultimoDesp[1] * ultimoDesp[1]);
    return marchaAtras ? -v : v;
}

float MotorZodiac::GetVelocidadMax() {
    if (estadoMov == DIRECTO) return marchaPuesta ? velocidades[segundaPuesta ? 1 : 0] : 0.0f;
    return marchaAtras ? -velocidad : velocidad;
}

// Being pushed or drifting does not count as moving under its own power, and direct control counts
// only when the last step had a march or turn key.
bool MotorZodiac::IsMovil() {
    switch (estadoMov) {
        case DIRIGIENDO:
        case RECTO:
        case GIRANDO: return true;
        case DIRECTO: return conducido != 0;
        default: return false;
    }
}

// A push takes over from whatever the motor was doing, unless it is disabled, so a drive in
// progress is abandoned. Once a step is taken with no push left, the boat passes to drifting.
void MotorZodiac::RecibeEmpuje(const EmpujeMotor& e) {
    if (Desactivado() || !dueno) return;
    numEmpujes++;
    SumaEmpujeEje(dueno->angulo, e, sumaEmpuje);
    SetEstadoMov(EMPUJADO);
}

// Modifies the step it is given: pushes and smoothing are added before testing, so the caller gets
// back the step that was judged. When the collision stamp matches `ultimoEmpuje`, only the map
// decides and the creature test is skipped.
bool MotorZodiac::ValidaPaso(PasoMotor* p) {
    if (!p || !dueno) return false;
    p->dx = CombinaEmpuje(p->dx, sumaEmpuje[0]);
    p->dy = CombinaEmpuje(p->dy, sumaEmpuje[1]);
    Termina(*p);
    const bool ok = TestPasoMapa(p);
    if (GetEstampaColision() == ultimoEmpuje) return ok;
    return ok && !TestChoqueBichos(p);
}

// Last stage of a moving step: smooths it, then settles it on the floor. With a last displacement
// of 2 and a wanted step of 0, the result is 1.64. Pushes must be combined earlier so that they
// are smoothed as well.
void MotorZodiac::Termina(PasoMotor& p) {
    if (suavizado) {
        p.dx = kInerciaZodiac * ultimoDesp[0] + (1 - kInerciaZodiac) * p.dx;
        p.dy = kInerciaZodiac * ultimoDesp[1] + (1 - kInerciaZodiac) * p.dy;
    }
    if (dueno) ColocaPasoEnSuelo(dueno, p);
}

bool MotorZodiac::ObjetivoPasado(const PasoMotor& p) const {
    const float ox = p.pos[0] - objetivo[0], oy = p.pos[1] - objetivo[1];
    // Passed when the offset from the goal points along the approach. For an approach of (10, 0),
    // a place 1 unit beyond gives 1 * 10, negated to -10, hence true; exactly on the goal gives
    // false.
    if (objetivoConocido) return -(ox * aproximacion[0] + oy * aproximacion[1]) < 0;
    // With no approach line, the step itself is the reference: it has passed once it leads away
    // from the goal. A step of zero length also counts as passed.
    return ox * (p.pos[0] - dueno->pos[0]) + oy * (p.pos[1] - dueno->pos[1]) >= 0;
}

// Chooses this tick's heading and turn rate towards `meta`. It only fills `paso`; the owner turns
// when TomaPaso applies it.
void MotorZodiac::Gobierna(uint32_t meta) {
    const uint32_t rumbo = dueno->angulo;
    const int64_t w = int32_t(velGiroActual);
    // Lands exactly on the heading when the rest of the turn is within reach. With 3.1 degrees
    // left, a rate of 3 and an acceleration of 0.15, the remainder 0.1 fits, so the turn ends
    // without overshooting.
    if (int64_t(DifAngulo(meta, rumbo)) - std::llabs(w) <= int64_t(acelAngular)) {
        paso.angulo = meta;
        paso.velocidadGiro = 0;
        return;
    }
    // The wrapped difference read as signed gives the shorter way round: from 350 to 10 degrees it
    // is +20, not -340.
    const bool positivo = int32_t(meta - rumbo) > 0;
    const int64_t r = positivo ? AbsGiroMotor(velGiroDeseada) : -AbsGiroMotor(velGiroDeseada);
    int64_t nuevo;
    // A wanted rate within 4 degrees of the current one is taken at once; only larger changes
    // build up by `acelAngular` each tick. From rest, a rate of 3 degrees therefore applies
    // immediately.
    if (std::llabs(r - w) <= int64_t(kCuatroGradosZodiac))
        nuevo = r;
    else
        nuevo = positivo ? w + int64_t(acelAngular) : w - int64_t(acelAngular);
    paso.velocidadGiro = uint32_t(int32_t(nuevo));
    paso.angulo = rumbo + paso.velocidadGiro;
}

void MotorZodiac::PasoDirigido() {
    const float dx = objetivo[0] - dueno->pos[0], dy = objetivo[1] - dueno->pos[1];
    const float dd = dx * dx + dy * dy;
    const float s = velocidad;
    const float ultimo2 = ultimoDesp[0] * ultimoDesp[0] + ultimoDesp[1] * ultimoDesp[1];
    // Still ahead, judged from the previous step's place.
    const bool delante = !ObjetivoPasado(pasoAnterior);
    // At or above the commanded speed, or while the goal lay ahead of the previous step, the step
    // has length `s` and points straight at the goal, whatever the bow's heading.
    if (s * s <= ultimo2 || delante) {
        const float k = dd > 0 ? s / std::sqrt(dd) : 0.0f;
        paso.dx = k * dx, paso.dy = k * dy;
    } else {
        double cx, cy;
        VectorRumbo(dueno->angulo, cx, cy);
        const double signo = marchaAtras ? -1.0 : 1.0;
        const double vx = signo * acel * cx + pasoAnterior.dx, vy = signo * acel * cy + pasoAnterior.dy;
        const double vd = vx * dx + vy * dy;
        // Scales the goal vector to the projection of the accelerated motion on it, dropping
        // sideways motion. For motion (1, 1) and goal offset (10, 0), f is 10 / 100 and the step
        // is (1, 0). On the goal itself f stays 0.
        double f = vd != 0 && dd > 0 ? vd / dd : 0.0;
        if (!std::isfinite(f)) f = 0;
        if (f > 0) {
            paso.dx = float(f * dx), paso.dy = float(f * dy);
        } else if (marchaAtras) {
            paso.dx = float(-f * dx), paso.dy = float(-f * dy);
        } else {
            paso.dx = paso.dy = 0;
        }
    }
    if (numEmpujes) {
        paso.dx = CombinaEmpuje(paso.dx, sumaEmpuje[0]);
        paso.dy = CombinaEmpuje(paso.dy, sumaEmpuje[1]);
    }
    Termina(paso);
}

// Computes the step from the keys held. It must run before Tick calls TomaTeclas, which clears
// them.
void MotorZodiac::PasoDirecto() {
    const uint32_t rumbo = dueno->angulo;
    if (teclaGiro) {
        const int64_t w = int32_t(velGiroActual), r = int32_t(velGiroDeseada);
        int64_t nuevo;
        if (std::llabs(r - w) <= int64_t(kCuatroGradosZodiac))
            nuevo = r;
        else
            nuevo = r - w >= 0 ? w + int64_t(acelAngular) : w - int64_t(acelAngular);
        paso.velocidadGiro = uint32_t(int32_t(nuevo));
    } else {
        // With no turn key the rate fades by a quarter each tick: 4 degrees, then 3, then 2.25.
        // The cast to int32_t keeps a negative rate from being read as a huge positive one.
        paso.velocidadGiro = uint32_t(int32_t(0.75 * double(int32_t(pasoAnterior.velocidadGiro))));
    }
    paso.angulo = rumbo + paso.velocidadGiro;
    if (teclaMarcha) {
        const float s = velocidades[segundaPuesta ? 1 : 0];
        double cx, cy;
        VectorRumbo(rumbo, cx, cy);
        const double empuje = s < 0 ? -acel : acel;
        double sx = empuje * cx + ultimoDesp[0], sy = empuje * cy + ultimoDesp[1];
        const double largo = std::sqrt(sx * sx + sy * sy), tope = std::fabs(s);
        // Caps the speed at the gear's. From 3 along the bow with acceleration 0.8 and a gear of
        // 3.2, 3.8 is cut to 3.2, and smoothing then yields 3.036. Dividing is sound because
        // `largo` exceeds a limit that is at least 0.
        if (largo > tope) sx *= tope / largo, sy *= tope / largo;
        // Only along the boat's own axis.
        const double eje = sx * cx + sy * cy;
        paso.dx = float(eje * cx), paso.dy = float(eje * cy);
    } else {
        paso.dx = 0.5f * pasoAnterior.dx, paso.dy = 0.5f * pasoAnterior.dy;
    }
    paso.dx = CombinaEmpuje(paso.dx, sumaEmpuje[0]);
    paso.dy = CombinaEmpuje(paso.dy, sumaEmpuje[1]);
    Termina(paso);
}

// Only proposes a step in `paso`; Tick tests it before anything reaches the owner. States not
// handled here leave the old step in place.
void MotorZodiac::CalculaPaso() {
    if (!dueno) return;
    const uint32_t rumbo = dueno->angulo;
    switch (estadoMov) {
        case EMPUJADO:
            paso.angulo = rumbo;
            paso.dx = CombinaEmpuje(paso.dx, sumaEmpuje[0]);
            paso.dy = CombinaEmpuje(paso.dy, sumaEmpuje[1]);
            Termina(paso);
            // Set after Termina so that the push of this tick acts undamped, while a following
            // step without a new push is smoothed.
            suavizado = 1;
            break;
        case INERCIA:
            paso.velocidadGiro = uint32_t(int32_t(0.75 * double(int32_t(pasoAnterior.velocidadGiro))));
            paso.angulo = rumbo + paso.velocidadGiro;
            // Wants no motion of its own, so without pushes Termina leaves 82 percent of the last
            // displacement each tick.
            paso.dx = CombinaEmpuje(0, sumaEmpuje[0]);
            paso.dy = CombinaEmpuje(0, sumaEmpuje[1]);
            Termina(paso);
            break;
        case DIRIGIENDO:
        case RECTO: {
            uint32_t meta = RumboDe(objetivo[0] - dueno->pos[0], objetivo[1] - dueno->pos[1]);
            // In reverse the stern must face the goal, so the bow is steered to the opposite
            // heading.
            if (marchaAtras) meta += kMedioGiroZodiac;
            Gobierna(meta);
            PasoDirigido();
            break;
        }
        case DIRECTO: PasoDirecto(); break;
        case GIRANDO:
            Gobierna(rumboObjetivo);
            paso.dx = paso.dy = 0;
            std::memcpy(paso.pos, dueno->pos, sizeof paso.pos);
            paso.poligono = dueno->poligono;
            break;
        default: break;
    }
}

// Applies a step that Tick has found free and decides the next state. Distances are judged from
// paso.pos, the place about to be taken, not from where the owner still is.
void MotorZodiac::TomaPaso() {
    movido = 1;
    switch (estadoMov) {
        case EMPUJADO:
            if (numEmpujes == 0) SetEstadoMov(INERCIA);
            AplicaPaso(&paso);
            suavizado = 1;
            break;
        case INERCIA:
            // The absolute value matters because GetVelocidad is negative in reverse. Becoming
            // INACTIVO zeroes the displacement in `paso` before it is applied below.
            if (std::fabs(GetVelocidad()) < 0.5f && int32_t(velGiroActual) < int32_t(0.3 * kUnGrado)) {
                SetEstadoMov(INACTIVO);
                suavizado = 0;
            }
            AplicaPaso(&paso);
            AplicaGiro(&paso);
            break;
        case DIRIGIENDO: {
            if (Dist2PlanoMotor(paso.pos, objetivo) < 4 || ObjetivoPasado(paso)) {
                // Reaching or crossing the goal leads to drifting, not to a dead stop, so the boat
                // glides on a little after the goal is reported done.
                SetEstadoMov(INERCIA);
            } else {
                const uint32_t meta = marchaAtras ? rumboObjetivo + kMedioGiroZodiac : rumboObjetivo;
                if (DifAngulo(meta, paso.angulo) <= kDosGradosZodiac) SetEstadoMov(RECTO);
            }
            AplicaGiro(&paso);
            AplicaPaso(&paso);
            break;
        }
        case RECTO:
            if (Dist2PlanoMotor(paso.pos, objetivo) < 4 || ObjetivoPasado(paso)) SetEstadoMov(INERCIA);
            AplicaPaso(&paso);
            AplicaGiro(&paso);
            break;
        case DIRECTO:
            AplicaPaso(&paso);
            AplicaGiro(&paso);
            break;
        case GIRANDO:
            if (DifAngulo(paso.angulo, rumboObjetivo) <= kDosGradosZodiac) SetEstadoMov(INERCIA);
            AplicaGiro(&paso);
            break;
        default: break;
    }
}

// Pushes are gathered first because they can change the state that the step is computed for.
// Motor::Tick runs last, even when the boat is paused or inactive.
void MotorZodiac::Tick() {
    movido = movido2 = 0;
    TomaTransferPendiente();
    RecogeEmpujes(true);
    // A paused boat stands still whatever it was doing.
    if ((flags & kActivo) && estadoMov != PAUSADO && dueno) {
        // Saved before computing, since the fading of turn and speed and the passed-goal test read
        // the previous step.
        pasoAnterior = paso;
        CalculaPaso();
        if (estadoMov == DIRECTO) {
            // Must precede TomaTeclas, which clears `teclaMarcha`; GetVelocidadMax needs to know
            // later whether the march key was held.
            marchaPuesta = teclaMarcha;
            TomaTeclas();
        }
        AvanzaEstampaColision();
        if (TestPasoMapa(&paso) && !TestChoqueBichos(&paso))
            TomaPaso();
        else
            ManejaBloqueo(nullptr, true);
    }
    ResetVelocidad();
    Motor::Tick();
}

// Saves when `grabar` is set and loads otherwise, through one sequence of calls. That order is the
// block's layout, so moving, adding or dropping a field, even an unused one, makes existing blocks
// unreadable. Failures after the base part release the motor and return 1.
int MotorZodiac::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) Limpia();
    if (Motor::Serializa(grabar, s)) return 1;
    if (!cargado) return 0;
    auto falla = [this] {
        Release();
        return 1;
    };
    s->SerializaInt32(grabar, estadoMov);
    s->SerializaInt32(grabar, estadoGuardado);
    for (uint8_t* b : {&controlDirecto, &teclaMarcha, &teclaGiro, &conducido, &segundaPuesta, &marchaPuesta, &byteLibre,
                       &teclaSegunda, &marchaAtras})
        s->SerializaUint8(grabar, *b);
    if (SerializaPasos(grabar, s)) return falla();
    for (float* v : {&objetivo[0], &objetivo[1], &objetivo[2], &ultimoDesp[0], &ultimoDesp[1], &velMax, &velocidades[0],
                     &velocidades[1], &velocidad, &acel})
        s->SerializaFloat(grabar, *v);
    SerializaEmpujes(grabar, s);
    for (int32_t& v : palabrasLibres) s->SerializaInt32(grabar, v);
    for (float& v : aproximacion) s->SerializaFloat(grabar, v);
    s->SerializaUint8(grabar, objetivoConocido);
    if (SerializaTransfer(grabar, s)) return falla();
    if (s->HayError()) return falla();
    if (!grabar) {
        // Values that no motion rule could have left.
        if (EstadosImposibles() || !std::isfinite(velocidad) || !std::isfinite(velMax)) {
            s->MarcaError("boat motor state out of range");
            return falla();
        }
        // The filter is a function pointer and is not part of the block, so it is set again after
        // loading.
        filtroPoligono = FiltroAguaZodiac;
    }
    return 0;
}
