// The motor boat's motor: goal-driven cruising with reversing, braking and creeping toward near
// points, turns to a heading, direct control with sideways creep, pushes along its axis, obstacle
// deflection, automatic transfers, blocks and the crash sound.
#include "Juego/Motores/MotorLanchaMotora.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/MotorZodiac.h"
#include "Juego/Motores/VehiculoComun.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Angles are unsigned 32-bit fractions of a full turn, so 0x40000000 is 90 degrees and sums wrap
// round by themselves.
constexpr uint32_t kCincoGradosLancha = 5 * kUnGrado;
constexpr uint32_t kDiezGradosLancha = 10 * kUnGrado;
constexpr uint32_t kCuarentaYCincoLancha = 0x20000000u;
constexpr uint32_t kNoventaGradosLancha = 0x40000000u;
constexpr uint32_t kCientoVeinteLancha = 0x55555555u;
constexpr uint32_t kMedioGiroLancha = 0x80000000u;
// The factor is 2^32 / 360, the units in one degree, so this is 0.3 degrees. It is a double
// because it is compared with signed differences of turning speeds.
constexpr double kTresDecimasGrado = 0.3 * 11930464.711111112;
constexpr double kDecimaGrado = 0.1 * 11930464.711111112;
// Goal-driven orders end this close (squared).
constexpr float kLlegadaLancha2 = 1600.0f;
// Squared distance: 300 units.
constexpr float kCercaLancha2 = 90000.0f;
constexpr float kDeslizaLateral = 0.025f;

// Replaces zero, negative, infinite and NaN factors with 1, since Tick divides by the result.
float FactorValido(float f) { return std::isfinite(f) && f > 0 ? f : 1.0f; }

constexpr RoceVehiculo kRoceLancha = {1.5f, MotorLanchaMotora::kPausaSonidoDeslizado, 1.7f,
                                      MotorLanchaMotora::kPausaSonidoBloqueado, true};

} // namespace

// Restores the rest state for both Init and loading. The speed factors must start at 1, not 0,
// because Tick divides the last displacement by factorAnterior.
void MotorLanchaMotora::Limpia() {
    estadoMov = estadoGuardado = 0;
    controlDirecto = teclaMarcha = teclaGiro = conducido = segundaPuesta = byteLibre = 0;
    deslizaLado = 0;
    ladoDesliza = 0;
    teclaSegunda = marchaAtras = 0;
    paso = PasoMotor{};
    pasoAnterior = paso;
    rumboObjetivo = velAngularMax = velGiroActual = acelAngular = 0;
    velGiroDeseada = 3 * kUnGrado;
    std::memset(objetivo, 0, sizeof objetivo);
    std::memset(ultimoDesp, 0, sizeof ultimoDesp);
    std::memset(inicio, 0, sizeof inicio);
    velMax = velocidad = acel = 0;
    velocidades[0] = velocidades[1] = 0;
    suavizado = 0;
    std::memset(palabrasLibres, 0, sizeof palabrasLibres);
    factorVelocidad = factorAnterior = 1.0f;
    movido = movido2 = 0;
    transferPendiente = nullptr;
    transferLibre = 1;
    limiteAltura1 = limiteAltura2 = 1.0f;
    ResetVelocidad();
}

// Every change of motion state goes with its flags here: kActivo decides whether Tick computes a
// step, estado reports the order's result, and suavizado tells Suaviza whether to blend in the
// last displacement. States without a case, such as PAUSADO, leave all of these untouched.
void MotorLanchaMotora::SetEstadoMov(int32_t nuevo) {
    estadoMov = nuevo;
    switch (nuevo) {
        case INACTIVO:
            SetModoVelocidad(0);
            ultimoDesp[0] = ultimoDesp[1] = 0;
            paso.dx = paso.dy = 0;
            flags &= ~kActivo;
            break;
        case DESACTIVADO: flags &= ~kActivo; break;
        case EMPUJADO:
            suavizado = 0;
            flags |= kActivo;
            break;
        // The order is already reported as done here while the boat stays active, so it can glide
        // to a halt. Smoothing must be on, or the zero thrust of this state would stop it dead.
        case INERCIA:
            velocidad = 0;
            flags |= kActivo;
            estado = ESTADO_HECHO;
            suavizado = 1;
            break;
        case DIRIGIENDO:
        case FRENANDO:
        case CRUCERO:
        case GIRANDO: flags |= kActivo; break;
        case DIRECTO:
            suavizado = 1;
            flags |= kActivo;
            break;
        case LLEGADO:
            SetModoVelocidad(0);
            ultimoDesp[0] = ultimoDesp[1] = 0;
            paso.dx = paso.dy = 0;
            estado = ESTADO_HECHO;
            flags &= ~kActivo;
            break;
        case FALLIDO:
            SetModoVelocidad(0);
            ultimoDesp[0] = ultimoDesp[1] = 0;
            paso.dx = paso.dy = 0;
            velGiroActual = 0;
            flags &= ~kActivo;
            estado = ESTADO_FALLIDO;
            break;
        default: break;
    }
}

int MotorLanchaMotora::Init(NodoMsb* nodo, Bicho* b) {
    Release();
    Limpia();
    if (InitVehiculo(nodo, b, {1.3f, 0.15f, 4.0f, 1.0f, 1.0f, 1.0f})) return 1;
    SetEstadoMov(INACTIVO);
    tipoMotor = 11;
    filtroPoligono = FiltroAguaZodiac;
    PrecargaSonido(kSonidoRozamiento);
    return 0;
}

// Chooses forward or reverse and the first motion state. For a point bearing 170 degrees off the
// bow, the boat goes in reverse and wants a heading of 350, only 10 degrees away, so it starts in
// DIRIGIENDO.
void MotorLanchaMotora::IrAPunto(const float* punto) {
    if (Desactivado() || !dueno || !punto) return;
    // The starting point is kept so that Llegado can tell when the boat has gone past the goal.
    std::memcpy(inicio, dueno->pos, sizeof inicio);
    if (Dist2PlanoMotor(dueno->pos, punto) <= kLlegadaLancha2) {
        SetEstadoMov(LLEGADO);
        return;
    }
    std::memcpy(objetivo, punto, sizeof objetivo);
    rumboObjetivo = RumboDe(punto[0] - dueno->pos[0], punto[1] - dueno->pos[1]);
    marchaAtras = DifAngulo(rumboObjetivo, dueno->angulo) > kNoventaGradosLancha;
    if (marchaAtras) rumboObjetivo += kMedioGiroLancha;
    const uint32_t dif = DifAngulo(rumboObjetivo, dueno->angulo);
    // Within five degrees the heading is set at once and steering is skipped.
    if (dif <= kCincoGradosLancha) {
        paso.angulo = rumboObjetivo;
        paso.velocidadGiro = 0;
        AplicaGiro(&paso);
        SetEstadoMov(CRUCERO);
    } else {
        const float dz = punto[2] - dueno->pos[2];
        const bool cerca = Dist2PlanoMotor(dueno->pos, punto) + dz * dz < kCercaLancha2;
        // After the reverse choice the difference is at most 90 degrees. A near goal that still
        // needs more than 45 degrees of turn is approached braking, since cruising could carry the
        // boat past it before it has turned.
        SetEstadoMov(cerca && dif > kCuarentaYCincoLancha ? FRENANDO : DIRIGIENDO);
    }
    estado = ESTADO_EN_CURSO;
}

bool MotorLanchaMotora::SetDestino(PoligonoSuelo* pol, const float* punto, uint32_t angulo, int comprueba, int) {
    if (Desactivado() || !dueno || !punto) return false;
    pasoAnterior = paso;
    paso.angulo = angulo;
    std::memcpy(paso.pos, punto, sizeof paso.pos);
    paso.poligono = pol;
    // Unlike ColocaEn, the test is optional here: with comprueba at 0 the boat is put down even on
    // floor or among bodies that would refuse it.
    if (comprueba && (!TestPasoMapa(&paso) || TestColisionBichos(&paso))) {
        SetEstadoMov(FALLIDO);
        return false;
    }
    SetEstadoMov(LLEGADO);
    movido = 1;
    const float p[3] = {punto[0], punto[1], punto[2]};
    dueno->SetPosicionPoligono(p, pol, angulo);
    return true;
}

// Places the boat as if by one long step: the jump becomes a displacement from the owner, the
// floor is looked up for it, and the usual apply calls commit it. A refusal leaves the owner in
// place.
void MotorLanchaMotora::ColocaEn(const float* punto, uint32_t angulo) {
    if (Desactivado() || !dueno || !punto) return;
    paso.dx = punto[0] - dueno->pos[0];
    paso.dy = punto[1] - dueno->pos[1];
    ColocaPasoEnSuelo(dueno, paso);
    paso.angulo = angulo;
    // A point off the floor cannot be floated on.
    if (!paso.poligono || TestChoqueBichos(&paso)) {
        SetEstadoMov(FALLIDO);
        return;
    }
    AplicaPaso(&paso);
    AplicaGiro(&paso);
    movido = 1;
    SetEstadoMov(LLEGADO);
}

void MotorLanchaMotora::GirarA(uint32_t angulo) {
    if (Desactivado() || !dueno) return;
    if (DifAngulo(angulo, dueno->angulo) > kCincoGradosLancha) {
        rumboObjetivo = angulo;
        SetEstadoMov(GIRANDO);
        estado = ESTADO_EN_CURSO;
    } else {
        SetEstadoMov(LLEGADO);
    }
}

// The last two speeds are ignored, as this boat has two gears. The keys are cleared so that
// nothing pressed earlier acts on the first driven step.
bool MotorLanchaMotora::SetVelocidadVehiculo(uint32_t giro, float v1, float v2, float, float) {
    if (Desactivado() || !dueno || !IniciaControlDirecto()) return false;
    SetVelocidadGiro(giro);
    teclaGiro = teclaMarcha = teclaSegunda = 0;
    velocidades[0] = v1, velocidades[1] = v2;
    rumboObjetivo = dueno->angulo;
    controlDirecto = 1;
    SetEstadoMov(DIRECTO);
    return true;
}

void MotorLanchaMotora::OrdenMarcha(int signo) {
    if (!controlDirecto || Desactivado()) return;
    SetEstadoMov(DIRECTO);
    float& v = Marcha(teclaSegunda);
    // The direction of travel is kept as the sign of the gear's speed. Taking the absolute value
    // first makes repeated orders harmless: -12 becomes 12 on a forward order and stays 12 on the
    // next.
    v = signo > 0 ? std::fabs(v) : -std::fabs(v);
    teclaMarcha = 1;
}

void MotorLanchaMotora::OrdenGiro(int signo) {
    if (!controlDirecto || Desactivado()) return;
    SetEstadoMov(DIRECTO);
    // The limit is a displacement of 0.8 units a tick, squared.
    if (ultimoDesp[0] * ultimoDesp[0] + ultimoDesp[1] * ultimoDesp[1] <= 0.64f) {
        // Too slow to steer: the boat creeps sideways instead.
        deslizaLado = 1;
        ladoDesliza = signo > 0 ? -1 : 1;
        return;
    }
    deslizaLado = 0;
    teclaGiro = 1;
    // Backing up turns the boat the other way for the same key.
    const bool positivo = (Marcha(teclaSegunda) >= 0) == (signo > 0);
    const uint32_t m = uint32_t(AbsGiroMotor(velGiroDeseada));
    // A negative turning speed is stored wrapped: -3 degrees is held as 357 and becomes -3 again
    // when PasoDirecto reads it as a signed value.
    velGiroDeseada = positivo ? m : uint32_t(-int64_t(m));
}

float MotorLanchaMotora::GetVelocidad() {
    return std::sqrt(ultimoDesp[0] * ultimoDesp[0] + ultimoDesp[1] * ultimoDesp[1]);
}

float MotorLanchaMotora::GetVelocidadMax() {
    if (estadoMov == DIRECTO) return conducido ? velocidades[segundaPuesta ? 1 : 0] : 0.0f;
    return velocidad;
}

bool MotorLanchaMotora::IsMovil() {
    switch (estadoMov) {
        case DIRIGIENDO:
        case FRENANDO:
        case CRUCERO:
        case GIRANDO: return true;
        case DIRECTO: return conducido != 0;
        default: return false;
    }
}

// Pushes are only summed and counted here; the step functions fold the sum into the displacement,
// and TomaPaso uses the count to see when the pushing has ended.
void MotorLanchaMotora::RecibeEmpuje(const EmpujeMotor& e) {
    if (Desactivado() || !dueno) return;
    numEmpujes++;
    SumaEmpujeEje(dueno->angulo, e, sumaEmpuje);
}

bool MotorLanchaMotora::ValidaPaso(PasoMotor* p) {
    if (!p || !dueno) return false;
    p->dx = CombinaEmpuje(p->dx, sumaEmpuje[0]);
    p->dy = CombinaEmpuje(p->dy, sumaEmpuje[1]);
    ColocaPasoEnSuelo(dueno, *p);
    const bool ok = TestPasoMapa(p);
    // When the current collision stamp is the one held in ultimoEmpuje, the other bodies are not
    // tested again and the floor alone decides.
    if (GetEstampaColision() == ultimoEmpuje) return ok;
    return ok && !TestChoqueBichos(p);
}

// Blends the new displacement with the last one; peso is the share of the old. With 0.75, a last
// step of 4 and a new one of 0 give 3, which is how the boat coasts.
void MotorLanchaMotora::Suaviza(float peso) {
    if (!suavizado) return;
    paso.dx = peso * ultimoDesp[0] + (1 - peso) * paso.dx;
    paso.dy = peso * ultimoDesp[1] + (1 - peso) * paso.dy;
}

// Fills in position, polygon and height from the displacement. The factor scales only the
// position, so paso.dx and paso.dy stay unscaled. The floor search starts from the owner even when
// origen differs; if it finds nothing, the polygon is null and the owner's height is kept.
void MotorLanchaMotora::Coloca(const float* origen, PoligonoSuelo* desde, bool conFactor) {
    const float f = conFactor ? factorVelocidad : 1.0f;
    const float x = origen[0] + f * paso.dx, y = origen[1] + f * paso.dy;
    paso.pos[0] = x, paso.pos[1] = y, paso.pos[2] = dueno->pos[2];
    Sector* s = desde ? desde->GetSector() : nullptr;
    paso.poligono = s ? s->FindPoligonoDesde2D(dueno->pos[0], dueno->pos[1], x, y, desde) : nullptr;
    if (paso.poligono) paso.pos[2] = paso.poligono->GetAlturaEn(x, y);
}

// Decides again between forward and reverse while steering, with a wider limit than IrAPunto: a
// point 100 degrees off the bow is taken forward, one at 130 in reverse with a wanted heading of
// 310.
uint32_t MotorLanchaMotora::RumboAlObjetivo() {
    uint32_t meta = RumboDe(objetivo[0] - dueno->pos[0], objetivo[1] - dueno->pos[1]);
    marchaAtras = DifAngulo(meta, dueno->angulo) > kCientoVeinteLancha;
    if (marchaAtras) meta += kMedioGiroLancha;
    return meta;
}

void MotorLanchaMotora::Gobierna(uint32_t meta) {
    const uint32_t rumbo = dueno->angulo;
    if (DifAngulo(meta, rumbo) <= kCincoGradosLancha) {
        paso.angulo = meta;
        paso.velocidadGiro = 0;
        return;
    }
    const bool positivo = int32_t(meta - rumbo) > 0;
    // Sixty-four bits, because the difference of two signed 32-bit speeds may not fit in 32.
    const int64_t w = int32_t(velGiroActual);
    const int64_t r = positivo ? AbsGiroMotor(velGiroDeseada) : -AbsGiroMotor(velGiroDeseada);
    int64_t nuevo;
    // Once within 0.3 degrees a tick the wanted speed is taken exactly, so 2.8 goes straight to 3.
    if (double(std::llabs(r - w)) <= kTresDecimasGrado)
        nuevo = r;
    else
        nuevo = positivo ? w + int64_t(acelAngular) : w - int64_t(acelAngular);
    paso.velocidadGiro = uint32_t(int32_t(nuevo));
    paso.angulo = rumbo + paso.velocidadGiro;
}

// The gentler steering of the cruise. It keeps the earlier marchaAtras instead of choosing again,
// so the boat does not flip direction near the goal. The 0.6 damps the turn: from rest with
// acceleration a the speed goes 0.6a, 0.96a and levels off near 1.5a while the goal stays on the
// same side.
void MotorLanchaMotora::GobiernaAmortiguado() {
    uint32_t meta = RumboDe(objetivo[0] - dueno->pos[0], objetivo[1] - dueno->pos[1]);
    if (marchaAtras) meta += kMedioGiroLancha;
    const bool positivo = int32_t(meta - dueno->angulo) > 0;
    const int64_t w = int32_t(pasoAnterior.velocidadGiro);
    const int64_t nuevo = positivo ? w + int64_t(acelAngular) : w - int64_t(acelAngular);
    paso.velocidadGiro = uint32_t(int32_t(0.6 * double(nuevo)));
    paso.angulo = dueno->angulo + paso.velocidadGiro;
}

void MotorLanchaMotora::PasoCrucero() {
    double cx, cy;
    // Thrust follows the heading from before this tick's turn; in reverse it points out of the
    // stern.
    VectorRumbo(dueno->angulo + (marchaAtras ? kMedioGiroLancha : 0u), cx, cy);
    paso.dx = CombinaEmpuje(float(velocidad * cx), sumaEmpuje[0]);
    paso.dy = CombinaEmpuje(float(velocidad * cy), sumaEmpuje[1]);
    Suaviza(0.75f);
    Coloca(dueno->pos, dueno->poligono, true);
}

void MotorLanchaMotora::PasoFrenando() {
    const double dx = double(objetivo[0]) - dueno->pos[0], dy = double(objetivo[1]) - dueno->pos[1];
    const double dd = dx * dx + dy * dy;
    double vx, vy;
    // The limit is 0.3 units a tick, squared, the same speed as the creep in the other branch.
    if (ultimoDesp[0] * ultimoDesp[0] + ultimoDesp[1] * ultimoDesp[1] > 0.09f) {
        // Still too fast: thrust against the bow.
        double cx, cy;
        VectorRumbo(dueno->angulo, cx, cy);
        const double signo = marchaAtras ? 0.5 : -0.5;
        vx = signo * cx + pasoAnterior.dx, vy = signo * cy + pasoAnterior.dy;
    } else {
        const double d = std::sqrt(dd);
        vx = d > 0 ? 0.3 * dx / d : 0.0, vy = d > 0 ? 0.3 * dy / d : 0.0;
    }
    const double vd = vx * dx + vy * dy;
    // Projects the wanted displacement onto the line to the goal, so sideways motion is dropped. A
    // result pointing away from the goal becomes zero going forward and is mirrored toward the
    // goal in reverse.
    double f = vd != 0 && dd > 0 ? vd / dd : 0.0;
    if (!std::isfinite(f)) f = 0;
    if (marchaAtras && f < 0) f = -f;
    paso.dx = f > 0 ? float(f * dx) : 0.0f;
    paso.dy = f > 0 ? float(f * dy) : 0.0f;
    paso.dx = CombinaEmpuje(paso.dx, sumaEmpuje[0]);
    paso.dy = CombinaEmpuje(paso.dy, sumaEmpuje[1]);
    Suaviza(0.97f);
    Coloca(dueno->pos, dueno->poligono, true);
}

// Turning and thrust each respond to their own key and fade without it: the turning speed keeps 70
// percent a tick and the displacement half.
void MotorLanchaMotora::PasoDirecto() {
    const uint32_t rumbo = dueno->angulo;
    if (teclaGiro) {
        const int64_t w = int32_t(velGiroActual), r = int32_t(velGiroDeseada);
        int64_t nuevo;
        if (double(std::llabs(r - w)) <= kTresDecimasGrado)
            nuevo = r;
        else
            nuevo = r - w >= 0 ? w + int64_t(acelAngular) : w - int64_t(acelAngular);
        paso.velocidadGiro = uint32_t(int32_t(nuevo));
    } else {
        paso.velocidadGiro = uint32_t(int32_t(0.7 * double(int32_t(pasoAnterior.velocidadGiro))));
    }
    paso.angulo = rumbo + paso.velocidadGiro;
    if (teclaMarcha) {
        const float s = velocidades[segundaPuesta ? 1 : 0];
        double cx, cy;
        VectorRumbo(rumbo, cx, cy);
        const double empuje = s < 0 ? -acel : acel;
        double sx = empuje * cx + ultimoDesp[0], sy = empuje * cy + ultimoDesp[1];
        const double largo = std::sqrt(sx * sx + sy * sy), tope = std::fabs(s);
        // Acceleration adds to the last displacement, then the length is capped at the gear's
        // speed: 9.5 plus 1 with a limit of 10 gives 10.
        if (largo > tope) sx *= tope / largo, sy *= tope / largo;
        // Only along the boat's own axis.
        const double eje = sx * cx + sy * cy;
        paso.dx = float(eje * cx), paso.dy = float(eje * cy);
    } else {
        paso.dx = 0.5f * pasoAnterior.dx, paso.dy = 0.5f * pasoAnterior.dy;
    }
    paso.dx = CombinaEmpuje(paso.dx, sumaEmpuje[0]);
    paso.dy = CombinaEmpuje(paso.dy, sumaEmpuje[1]);
    Suaviza(0.75f);
    // Starts from paso.pos instead of the owner's position, because Tick may already have shifted
    // it by the sideways creep, which would otherwise be lost.
    const float origen[3] = {paso.pos[0], paso.pos[1], paso.pos[2]};
    Coloca(origen, dueno->poligono, true);
}

void MotorLanchaMotora::CalculaPaso() {
    if (!dueno) return;
    switch (estadoMov) {
        case EMPUJADO:
            // The displacement is not reset here, so a push carries on from the previous step. The
            // speed factor is left out as well.
            paso.angulo = dueno->angulo;
            paso.dx = CombinaEmpuje(paso.dx, sumaEmpuje[0]);
            paso.dy = CombinaEmpuje(paso.dy, sumaEmpuje[1]);
            Suaviza(0.75f);
            Coloca(dueno->pos, dueno->poligono, false);
            suavizado = 1;
            break;
        case INERCIA:
            // The spin drops to 30 percent a tick, 10 degrees becoming 3 and then 0.9, while
            // Suaviza fades the displacement by a quarter.
            paso.velocidadGiro = uint32_t(int32_t(0.3 * double(int32_t(paso.velocidadGiro))));
            paso.angulo = dueno->angulo + paso.velocidadGiro;
            paso.dx = CombinaEmpuje(0, sumaEmpuje[0]);
            paso.dy = CombinaEmpuje(0, sumaEmpuje[1]);
            Suaviza(0.75f);
            Coloca(dueno->pos, dueno->poligono, true);
            break;
        case DIRIGIENDO:
        case FRENANDO:
            rumboObjetivo = RumboAlObjetivo();
            Gobierna(rumboObjetivo);
            if (estadoMov == DIRIGIENDO)
                PasoCrucero();
            else
                PasoFrenando();
            break;
        case CRUCERO:
            GobiernaAmortiguado();
            PasoCrucero();
            break;
        case GIRANDO:
            Gobierna(rumboObjetivo);
            paso.dx = paso.dy = 0;
            break;
        case DIRECTO: PasoDirecto(); break;
        default: break;
    }
}

bool MotorLanchaMotora::Llegado() const {
    if (Dist2PlanoMotor(paso.pos, objetivo) < kLlegadaLancha2) return true;
    const float ax = inicio[0] - objetivo[0], ay = inicio[1] - objetivo[1];
    // A negative product means the step has crossed the line through the goal at right angles to
    // the route. From (0,0) to (100,0), a step at (105,60) gives -500 and counts as arrived,
    // though it is over 60 units away. Without this a boat that missed the 40 unit circle would go
    // on past.
    return ax * (paso.pos[0] - objetivo[0]) + ay * (paso.pos[1] - objetivo[1]) < 0;
}

void MotorLanchaMotora::TomaPaso() {
    movido = 1;
    switch (estadoMov) {
        case EMPUJADO:
            // No push this tick ends the pushed state, but the step already computed is still
            // applied.
            if (numEmpujes == 0) SetEstadoMov(INERCIA);
            AplicaPaso(&paso);
            suavizado = 1;
            break;
        case INERCIA:
            if (GetVelocidad() < 0.01f && double(int32_t(velGiroActual)) < kDecimaGrado) {
                SetEstadoMov(INACTIVO);
                suavizado = 0;
            }
            AplicaPaso(&paso);
            AplicaGiro(&paso);
            break;
        case DIRIGIENDO:
        case FRENANDO: {
            if (Llegado()) {
                SetEstadoMov(INERCIA);
            } else {
                // Braking hands over to cruising at ten degrees, twice the tolerance of normal
                // steering.
                const uint32_t tolerancia = estadoMov == DIRIGIENDO ? kCincoGradosLancha : kDiezGradosLancha;
                if (DifAngulo(rumboObjetivo, paso.angulo) <= tolerancia) SetEstadoMov(CRUCERO);
            }
            AplicaGiro(&paso);
            AplicaPaso(&paso);
            break;
        }
        case CRUCERO:
            if (Llegado()) SetEstadoMov(INERCIA);
            AplicaPaso(&paso);
            AplicaGiro(&paso);
            break;
        case GIRANDO:
            // Goes through INERCIA, which reports the turn as done and lets the remaining spin die
            // away.
            if (DifAngulo(paso.angulo, rumboObjetivo) <= kCincoGradosLancha) SetEstadoMov(INERCIA);
            AplicaGiro(&paso);
            break;
        case DIRECTO:
            AplicaPaso(&paso);
            AplicaGiro(&paso);
            break;
        default: break;
    }
}

void MotorLanchaMotora::Tick() {
    factorAnterior = FactorValido(factorAnterior);
    // Undoes the scaling from the end of the last tick so that smoothing works on the full
    // displacement: 4 stored as 2 under a factor of 0.5 becomes 4 again.
    ultimoDesp[0] /= factorAnterior;
    ultimoDesp[1] /= factorAnterior;
    movido = movido2 = 0;
    // Comes before paso is refilled from the owner, so the step starts from wherever the transfer
    // left it.
    TomaTransferPendiente();
    if (dueno) {
        paso.angulo = dueno->angulo;
        std::memcpy(paso.pos, dueno->pos, sizeof paso.pos);
        paso.poligono = dueno->poligono;
    }
    RecogeEmpujes(true);
    // A paused boat stands still whatever it was doing.
    if ((flags & kActivo) && estadoMov != PAUSADO && dueno) {
        // At this point paso has the owner's current place but still the displacement and turning
        // speed of the last step, which the coasting and damping formulas read from pasoAnterior.
        pasoAnterior = paso;
        if (deslizaLado) {
            double cx, cy;
            // Adding 90 degrees or subtracting them, by unsigned wrap, gives the two sides of the
            // boat.
            VectorRumbo(dueno->angulo + (ladoDesliza < 0 ? kNoventaGradosLancha : 0u - kNoventaGradosLancha), cx, cy);
            paso.pos[0] = float(dueno->pos[0] + kDeslizaLateral * cx);
            paso.pos[1] = float(dueno->pos[1] + kDeslizaLateral * cy);
            Sector* s = dueno->poligono ? dueno->poligono->GetSector() : nullptr;
            paso.poligono =
                s ? s->FindPoligonoDesde2D(dueno->pos[0], dueno->pos[1], paso.pos[0], paso.pos[1], dueno->poligono)
                  : nullptr;
        }
        CalculaPaso();
        // Runs after CalculaPaso, which needs the key marks as the orders left them.
        if (estadoMov == DIRECTO) TomaTeclas();
        AvanzaEstampaColision();
        // Deflection needs a direction of travel, and a step that stays in place has none.
        if (paso.pos[0] != dueno->pos[0] || paso.pos[1] != dueno->pos[1] || paso.pos[2] != dueno->pos[2])
            DesviaObstaculos(&paso, RumboDe(paso.pos[0] - dueno->pos[0], paso.pos[1] - dueno->pos[1]), &rumboObjetivo);
        if (TestPasoMapa(&paso) && !TestChoqueBichos(&paso))
            TomaPaso();
        else
            ManejaBloqueo(&kRoceLancha, true);
    }
    ResetVelocidad();
    // The creep lasts one tick, so it goes on only while OrdenGiro keeps being called.
    deslizaLado = 0;
    ladoDesliza = 0;
    Motor::Tick();
    // A reduced factor recovers by a tenth a tick up to 1: 0.5, 0.55, 0.605, and full speed after
    // eight ticks.
    factorVelocidad = std::min(1.0f, FactorValido(factorVelocidad) * 1.1f);
    factorAnterior = factorVelocidad;
    ultimoDesp[0] *= factorVelocidad;
    ultimoDesp[1] *= factorVelocidad;
}

int MotorLanchaMotora::Serializa(int grabar, StreamGrabacion* s) {
    // Loading starts from a clean state, so fields outside the stream do not keep values from
    // before.
    if (!grabar) Limpia();
    if (Motor::Serializa(grabar, s)) return 1;
    if (!cargado) return 0;
    auto falla = [this] {
        Release();
        return 1;
    };
    s->SerializaInt32(grabar, estadoMov);
    s->SerializaInt32(grabar, estadoGuardado);
    // Fills the eighth byte of the group: written as 0, and on loading read and dropped. Removing
    // it would shift the fields that follow.
    uint8_t cero = 0;
    for (uint8_t* b :
         {&controlDirecto, &teclaMarcha, &teclaGiro, &conducido, &segundaPuesta, &byteLibre, &deslizaLado, &cero})
        s->SerializaUint8(grabar, *b);
    s->SerializaInt32(grabar, ladoDesliza);
    s->SerializaUint8(grabar, teclaSegunda);
    s->SerializaUint8(grabar, marchaAtras);
    if (SerializaPasos(grabar, s)) return falla();
    for (float* v : {&objetivo[0], &objetivo[1], &objetivo[2], &ultimoDesp[0], &ultimoDesp[1], &inicio[0], &inicio[1],
                     &inicio[2], &velMax, &velocidades[0], &velocidades[1], &velocidad, &acel})
        s->SerializaFloat(grabar, *v);
    SerializaEmpujes(grabar, s);
    for (int32_t& v : palabrasLibres) s->SerializaInt32(grabar, v);
    s->SerializaFloat(grabar, factorVelocidad);
    s->SerializaFloat(grabar, factorAnterior);
    if (SerializaTransfer(grabar, s)) return falla();
    // The two factors occupy the stream twice, and on loading the second pair is the one that
    // stays. Both pairs are part of the layout.
    s->SerializaFloat(grabar, factorVelocidad);
    s->SerializaFloat(grabar, factorAnterior);
    if (s->HayError()) return falla();
    if (!grabar) {
        // Values that no motion rule could have left.
        if (EstadosImposibles() || ladoDesliza < -1 || ladoDesliza > 1 || !std::isfinite(velocidad) ||
            !std::isfinite(velMax)) {
            s->MarcaError("motor boat state out of range");
            return falla();
        }
        // A factor of 0 or less would stop the boat for good and divide by zero.
        factorVelocidad = FactorValido(factorVelocidad);
        factorAnterior = FactorValido(factorAnterior);
        // A function pointer cannot be saved, so the water filter is set again after loading.
        filtroPoligono = FiltroAguaZodiac;
    }
    return 0;
}
