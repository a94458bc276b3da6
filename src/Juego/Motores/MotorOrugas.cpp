// The tracked motor: turns on the spot, backing toward targets behind, the projected drive step,
// averaged pushes, and the amphibious vehicle's shore points and sinking.
#include "Juego/Motores/MotorOrugas.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/VehiculoComun.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Drives a tracked vehicle one tick at a time from a motion state. Orders such as IrAPunto or
// OrdenMarcha choose the state; Tick then has CalculaPaso build a proposed step in paso, tests it
// against the map and the other creatures, and either TomaPaso applies it or ManejaBloqueo handles
// the obstacle. SetEstadoMov keeps the active flag and the reported result in line with the state,
// so state changes go through it. Angles and turning speeds are 32-bit fractions of a full turn
// that wrap around, with negative speeds in two's complement. After the movement, Agua works out
// the sinking from the distance really covered.
constexpr uint32_t kDosGradosOrugas = 2 * kUnGrado;
constexpr uint32_t kNoventaGradosOrugas = 0x40000000u;
constexpr uint32_t kMedioGiroOrugas = 0x80000000u;

// The turning speed moved toward the wanted one by the acceleration, or the wanted one itself
// within a degree.
uint32_t AcercaGiro(uint32_t actual, uint32_t deseada, uint32_t acel, bool porSigno) {
    // The snap to the wanted speed ends the approach, since adding whole steps of acel would
    // seldom land on it exactly. Past it, porSigno takes the direction from the sign of the wanted
    // speed alone; otherwise the signed, wrapped difference decides.
    if (DifAngulo(deseada, actual) <= kUnGrado) return deseada;
    const bool sube = porSigno ? int32_t(deseada) >= 0 : int32_t(deseada - actual) > 0;
    return sube ? actual + acel : actual - acel;
}

} // namespace

// Runs before both Init and a load, so neither inherits orders, keys or pushes from an earlier use
// of the motor.
void MotorOrugas::Limpia() {
    estadoMov = estadoGuardado = 0;
    anfibio = 0;
    // Far-off values stand for a shore not met yet. Agua later fills in x and y and leaves the
    // third coordinate alone.
    orillaA[0] = orillaA[1] = orillaA[2] = 1e8f;
    orillaB[0] = 1e8f, orillaB[1] = -1e8f, orillaB[2] = 1e8f;
    hundimiento = 0;
    enAgua = controlDirecto = teclaMarcha = teclaGiro = conducido = segundaPuesta = byteCero = 0;
    teclaSegunda = retrocediendo = 0;
    paso = pasoAnterior = PasoMotor{};
    rumboObjetivo = velAngularMax = velGiroDeseada = velGiroActual = acelAngular = 0;
    std::memset(objetivo, 0, sizeof objetivo);
    std::memset(ultimoDesp, 0, sizeof ultimoDesp);
    velMax = velocidad = acel = 0;
    velocidades[0] = velocidades[1] = 0;
    suavizado = 0;
    sumaEmpuje[0] = sumaEmpuje[1] = 0;
    numEmpujes = 0;
    palabraLibre = 0;
    movido = movido2 = 0;
    transferPendiente = nullptr;
    transferLibre = 1;
    limiteAltura1 = 15.0f;
    limiteAltura2 = 20.0f;
}

// Tick moves the vehicle only while kActivo is set. INERCIA and PAUSADO fall to the default and
// keep the flag as it was, which is why Tick has to test for PAUSADO separately.
void MotorOrugas::SetEstadoMov(int32_t nuevo) {
    estadoMov = nuevo;
    switch (nuevo) {
        case EMPUJADO:
        case GIRA_LEJOS:
        case GIRA_SITIO:
        case RECTO:
        case DIRECTO:
        case GIRANDO: flags |= kActivo; break;
        case INACTIVO:
        case DESACTIVADO:
        case LLEGADO:
        case FALLIDO: flags &= ~kActivo; break;
        default: break;
    }
    if (nuevo == EMPUJADO) suavizado = 0;
    // A stop also wipes the last displacement; otherwise the smoothing would carry the old
    // movement into the next order. The position and heading in paso stay, so a final step can
    // still be applied after this call.
    if (nuevo == INACTIVO || nuevo == LLEGADO || nuevo == FALLIDO) {
        velocidad = 0;
        ultimoDesp[0] = ultimoDesp[1] = 0;
        paso.dx = paso.dy = 0;
        paso.velocidadGiro = velGiroActual = 0;
    }
    if (nuevo == RECTO) paso.velocidadGiro = velGiroActual = 0;
    if (nuevo == DESACTIVADO || nuevo == LLEGADO) estado = ESTADO_HECHO;
    // DIRECTO is left out of the range: driving by keys has no end to report, so the result of the
    // earlier order stands.
    if (nuevo >= GIRA_LEJOS && nuevo <= GIRANDO && nuevo != DIRECTO) estado = ESTADO_EN_CURSO;
    if (nuevo == FALLIDO) estado = ESTADO_FALLIDO;
}

// Returns 1 on failure and 0 on success. The floor filter depends on anfibio, so the tag has to be
// read before the filter is chosen.
int MotorOrugas::Init(NodoMsb* nodo, Bicho* b) {
    Limpia();
    if (InitVehiculo(nodo, b, {4.0f, 0.5f, 7.0f, 0.5f, 15.0f, 20.0f})) return 1;
    if (nodo && nodo->GetIntTag("ATROPELLA_SIEMPRE", 0) == 1) atropellaSiempre = 1;
    anfibio = nodo && nodo->GetIntTag("ANFIBIO", 0) == 1;
    tipoMotor = 1;
    filtroPoligono = anfibio ? FiltroSueloAnfibio : FiltroSueloOrugas;
    SetEstadoMov(INACTIVO);
    PrecargaSonido(kSonidoRozamiento);
    return 0;
}

// Picks the way to a point: already there within 50 units (2500 squared), straight on when the
// heading is within two degrees, else a turn. Beyond 150 units (22500 squared) it turns while
// driving, nearer it turns on the spot. A point 100 units away at 120 degrees to the heading gives
// GIRA_SITIO with retrocediendo set.
void MotorOrugas::IrAPunto(const float* punto) {
    if (Desactivado() || !dueno || !punto) return;
    const float d2 = Dist2PlanoMotor(dueno->pos, punto);
    if (d2 <= 2500) {
        SetEstadoMov(LLEGADO);
        return;
    }
    std::memcpy(objetivo, punto, sizeof objetivo);
    const uint32_t meta = RumboDe(punto[0] - dueno->pos[0], punto[1] - dueno->pos[1]);
    const uint32_t dif = DifAngulo(meta, dueno->angulo);
    retrocediendo = dif > kNoventaGradosOrugas;
    // The sign of the speed carries the direction of travel, so PasoMarcha needs no separate case
    // for backing.
    velocidad = retrocediendo ? -std::fabs(velocidad) : std::fabs(velocidad);
    if (dif <= kDosGradosOrugas) {
        paso.angulo = meta;
        paso.velocidadGiro = 0;
        AplicaGiro(&paso);
        SetEstadoMov(RECTO);
    } else {
        // Keeps the heading of the target itself even when backing; Gira adds the half turn.
        rumboObjetivo = meta;
        SetEstadoMov(d2 > 22500 ? GIRA_LEJOS : GIRA_SITIO);
    }
    // Each new order starts its turn from rest, not from the rate left by the one before.
    velGiroActual = 0;
    estado = ESTADO_EN_CURSO;
}

void MotorOrugas::ColocaEn(const float* punto, uint32_t angulo) {
    if (Desactivado() || !dueno || !punto) return;
    // The jump is written as an ordinary step so that the floor search and the collision tests can
    // judge it before the vehicle moves. If they refuse it, the vehicle stays where it was.
    paso.dx = punto[0] - dueno->pos[0];
    paso.dy = punto[1] - dueno->pos[1];
    ColocaPasoEnSuelo(dueno, paso);
    paso.angulo = angulo;
    // A point off the floor cannot be stood on.
    if (!paso.poligono || TestChoqueBichos(&paso)) {
        SetEstadoMov(FALLIDO);
        return;
    }
    AplicaPaso(&paso);
    AplicaGiro(&paso);
    // Coming after the step is applied, this also clears the displacement of the jump, which would
    // otherwise count as speed in later smoothing.
    SetEstadoMov(LLEGADO);
}

// Enters direct control with two driving speeds, of which teclaSegunda later picks one. Returns
// false and changes none of the settings below when the motor is disabled, has no owner or
// IniciaControlDirecto refuses.
bool MotorOrugas::SetVelocidadVehiculo(uint32_t giro, float v1, float v2, float, float) {
    if (Desactivado() || !dueno || !IniciaControlDirecto()) return false;
    SetVelocidadGiro(giro);
    teclaMarcha = teclaGiro = teclaSegunda = 0;
    velocidades[0] = v1, velocidades[1] = v2;
    rumboObjetivo = dueno->angulo;
    controlDirecto = 1;
    suavizado = 1;
    SetEstadoMov(DIRECTO);
    return true;
}

void MotorOrugas::OrdenMarcha(int signo) {
    if (!controlDirecto || Desactivado()) return;
    SetEstadoMov(DIRECTO);
    // The slot is fixed at the moment of the order, and VelocidadMarcha reads the same one. Just
    // that slot changes sign; the other keeps the direction it had.
    segundaPuesta = teclaSegunda;
    float& v = velocidades[segundaPuesta ? 1 : 0];
    v = signo > 0 ? std::fabs(v) : -std::fabs(v);
    teclaMarcha = 1;
}

void MotorOrugas::OrdenGiro(int signo) {
    if (!controlDirecto || Desactivado()) return;
    SetEstadoMov(DIRECTO);
    teclaGiro = 1;
    bool positivo = signo > 0;
    // Backing with the reverse key held, the tracks turn the other way.
    if (VelocidadMarcha() < 0 && (EsRetroceder() || EraRetroceder() || IsGiroSostenido())) positivo = !positivo;
    // The size of the rate is taken first and the sign put on afterwards, so repeating an order in
    // the same direction does not flip or add to the turn.
    const uint32_t modulo = int32_t(velGiroDeseada) < 0 ? 0u - velGiroDeseada : velGiroDeseada;
    velGiroDeseada = positivo ? modulo : 0u - modulo;
}

// Being pushed or coasting does not count as moving by itself, and direct control counts only
// while conducido is set.
bool MotorOrugas::IsMovil() {
    switch (estadoMov) {
        case GIRA_LEJOS:
        case GIRA_SITIO:
        case RECTO:
        case GIRANDO: return true;
        case DIRECTO: return conducido != 0;
        default: return false;
    }
}

void MotorOrugas::Suaviza(PasoMotor& p) {
    if (!suavizado) return;
    // Blends 40 percent of the new step with 60 percent of the last one: a new 10 after a 5 gives
    // 4 + 3 = 7.
    p.dx = 0.4f * p.dx + 0.6f * ultimoDesp[0];
    p.dy = 0.4f * p.dy + 0.6f * ultimoDesp[1];
}

// Entering EMPUJADO clears suavizado, so the first step takes the combined push whole. CalculaPaso
// then sets the flag, and later steps keep 95 percent of the last displacement, which makes the
// vehicle feel heavy.
void MotorOrugas::PasoEmpuje(PasoMotor& p) {
    p.dx = CombinaEmpuje(p.dx, sumaEmpuje[0]);
    p.dy = CombinaEmpuje(p.dy, sumaEmpuje[1]);
    if (suavizado) {
        p.dx = 0.05f * p.dx + 0.95f * ultimoDesp[0];
        p.dy = 0.05f * p.dy + 0.95f * ultimoDesp[1];
    }
    if (dueno) ColocaPasoEnSuelo(dueno, p);
}

// Rewrites the step it is given: the pushes are added and the floor looked up before the tests.
// When the collision stamp equals ultimoEmpuje the creature test is skipped and the map alone
// decides.
bool MotorOrugas::ValidaPaso(PasoMotor* p) {
    if (!p || !dueno) return false;
    PasoEmpuje(*p);
    if (GetEstampaColision() == ultimoEmpuje) return TestPasoMapa(p);
    return TestPasoMapa(p) && !TestChoqueBichos(p);
}

void MotorOrugas::Resincroniza() {
    if (!cargado || !dueno) return;
    dueno->tipoMotor = 1;
    // If the step cannot be placed on the owner, the turning speed and the previous step stay as
    // loaded.
    if (!ColocaPasoEnDueno(dueno, paso)) return;
    velGiroActual = 0;
    pasoAnterior = paso;
}

// A step without a floor polygon fails. With a volume its whole shape is tested; without one, just
// the kind of floor under it.
bool MotorOrugas::TestPasoMapa(PasoMotor* p) {
    if (!p || !p->poligono) return false;
    if (dueno && dueno->volumen) return TestVolumenMapa(dueno->volumen, p->pos, p->poligono, p->angulo);
    return anfibio ? FiltroSueloAnfibio(p->poligono) : FiltroSueloOrugas(p->poligono);
}

// Both branches use the same limits and differ in the floor filter alone, so a change to one
// belongs in the other too.
bool MotorOrugas::TestVolumenMapa(VolColision* v, const float* pos, PoligonoSuelo* pol, uint32_t angulo) {
    if (anfibio)
        return VolColision::TestMapa(
            v, pos, pol, angulo, [](PoligonoSuelo* q) { return FiltroSueloAnfibio(q); }, 15.0f, 0);
    return VolColision::TestMapa(
        v, pos, pol, angulo, [](PoligonoSuelo* q) { return FiltroSueloOrugas(q); }, 15.0f, 0);
}

bool MotorOrugas::IsPoligonoTransitable(PoligonoSuelo* p) {
    return anfibio ? FiltroSueloAnfibio(p) : FiltroSueloOrugas(p);
}

// Missing floor or volume data counts as no collision, and so does standing in different sectors.
// The owner is tested at the proposed step, the other creature at the place and heading passed in.
bool MotorOrugas::TestColisionBicho(PasoMotor* p, Bicho* e, const float* pos, uint32_t angulo) {
    if (!p || !e || !pos || !dueno || !dueno->poligono || !dueno->volumen || !e->poligono || !e->volumen) return false;
    if (dueno->poligono->GetSector() != e->poligono->GetSector()) return false;
    return VolColision::Intersecta(dueno->volumen, p->pos, p->angulo, e->volumen, pos, angulo);
}

// Turns one tick toward the goal heading. When backing, the rear must face the target: with the
// body at 0 and the target at 170 degrees the goal is 350, a turn of 10 degrees the other way
// instead of 170.
void MotorOrugas::Gira() {
    const uint32_t rumbo = dueno->angulo;
    // A turn to a heading aims at the heading itself, whatever an earlier order left.
    const uint32_t meta = retrocediendo && estadoMov != GIRANDO ? rumboObjetivo + kMedioGiroOrugas : rumboObjetivo;
    // Within two degrees the heading snaps to the goal, so the turn ends exactly and does not
    // swing around it.
    if (DifAngulo(meta, rumbo) <= kDosGradosOrugas) {
        paso.angulo = meta;
        paso.velocidadGiro = 0;
        return;
    }
    const uint32_t modulo = int32_t(velGiroDeseada) < 0 ? 0u - velGiroDeseada : velGiroDeseada;
    // The wrapped difference read as signed gives the shorter way round, so the rate takes a fresh
    // sign each tick.
    velGiroDeseada = int32_t(meta - rumbo) > 0 ? modulo : 0u - modulo;
    paso.velocidadGiro = AcercaGiro(velGiroActual, velGiroDeseada, acelAngular, true);
    paso.angulo = rumbo + paso.velocidadGiro;
}

// Moves along the body's heading by the part of the speed that points at the target: a speed of 5
// with the target 60 degrees off gives a step of 2.5. The step therefore shrinks to nothing as the
// target comes abreast of the vehicle.
void MotorOrugas::PasoMarcha() {
    double x, y;
    VectorRumbo(dueno->angulo, x, y);
    const double vx = velocidad * x, vy = velocidad * y;
    const double dx = double(objetivo[0]) - dueno->pos[0], dy = double(objetivo[1]) - dueno->pos[1];
    const double d = std::sqrt(dx * dx + dy * dy), v = std::sqrt(vx * vx + vy * vy);
    double largo = 0;
    // At zero distance the direction is undefined, so the length stays 0 and no division happens.
    if (d > 0) largo = std::fabs(vx * dx + vy * dy) / d;
    paso.dx = v > 0 ? float(vx / v * largo) : 0.0f;
    paso.dy = v > 0 ? float(vy / v * largo) : 0.0f;
    paso.dx = CombinaEmpuje(paso.dx, sumaEmpuje[0]);
    paso.dy = CombinaEmpuje(paso.dy, sumaEmpuje[1]);
    Suaviza(paso);
}

void MotorOrugas::PasoDirecto() {
    const uint32_t rumbo = dueno->angulo;
    uint32_t giro;
    if (teclaGiro)
        giro = AcercaGiro(velGiroActual, velGiroDeseada, acelAngular, false);
    else
        giro = uint32_t(int32_t(0.6 * double(int32_t(paso.velocidadGiro))));
    paso.velocidadGiro = giro;
    paso.angulo = rumbo + giro;
    double x, y;
    VectorRumbo(rumbo, x, y);
    if (teclaMarcha) {
        const float s = VelocidadMarcha();
        const double m = std::fabs(double(s)), signo = s < 0 ? -1.0 : 1.0;
        // The speed is added to the last displacement, cut to the speed's size and projected on
        // the heading, which removes sideways drift. With speed 10 along x and a last step of (0,
        // 10), the sum (10, 10) is cut to about (7.07, 7.07) and leaves 7.07 along x, so a sharp
        // change of heading costs speed.
        double sx = signo * m * x + ultimoDesp[0], sy = signo * m * y + ultimoDesp[1];
        const double largo = std::sqrt(sx * sx + sy * sy);
        if (largo > m && largo > 0) sx *= m / largo, sy *= m / largo;
        const double proy = sx * x + sy * y;
        paso.dx = float(proy * x), paso.dy = float(proy * y);
    } else {
        // With no drive key the step halves each tick, before pushes and smoothing.
        paso.dx *= 0.5f, paso.dy *= 0.5f;
    }
    paso.dx = CombinaEmpuje(paso.dx, sumaEmpuje[0]);
    paso.dy = CombinaEmpuje(paso.dy, sumaEmpuje[1]);
    Suaviza(paso);
}

void MotorOrugas::CalculaPaso() {
    const uint32_t rumbo = dueno->angulo;
    switch (estadoMov) {
        case EMPUJADO:
            paso.angulo = rumbo;
            PasoEmpuje(paso);
            // Set after the step, so smoothing begins with the next pushed tick.
            suavizado = 1;
            return;
        case INERCIA:
            paso.velocidadGiro = uint32_t(int32_t(0.6 * double(int32_t(paso.velocidadGiro))));
            paso.angulo = rumbo + paso.velocidadGiro;
            // No drive of its own: what remains is the pushes and, through Suaviza, 60 percent of
            // the last displacement each tick.
            paso.dx = CombinaEmpuje(0, sumaEmpuje[0]);
            paso.dy = CombinaEmpuje(0, sumaEmpuje[1]);
            Suaviza(paso);
            break;
        case GIRA_LEJOS:
            // The vehicle moves while it turns, so the heading to the target shifts and is worked
            // out again each tick.
            rumboObjetivo = RumboDe(objetivo[0] - dueno->pos[0], objetivo[1] - dueno->pos[1]);
            Gira();
            PasoMarcha();
            break;
        case RECTO: PasoMarcha(); break;
        case GIRA_SITIO:
        case GIRANDO:
            Gira();
            paso.dx = paso.dy = 0;
            // A turn on the spot keeps the owner's place and polygon, so it returns without the
            // floor search below.
            std::memcpy(paso.pos, dueno->pos, sizeof paso.pos);
            paso.poligono = dueno->poligono;
            return;
        case DIRECTO: PasoDirecto(); break;
        default:
            paso.dx = paso.dy = 0;
            paso.angulo = rumbo;
            break;
    }
    ColocaPasoEnSuelo(dueno, paso);
}

void MotorOrugas::TomaPaso() {
    movido = 1;
    if (TomaPasoEmpuje(INERCIA)) return;
    switch (estadoMov) {
        case GIRA_LEJOS:
        case RECTO: {
            // The dot product of the step with the vector from target to new place tells whether
            // the target was passed. Going from x 95 to 101 with the target at 100 gives 1 * 6, so
            // it has arrived; from 80 to 90 gives -10 * 10, so it has not.
            const float delante = (paso.pos[0] - objetivo[0]) * (paso.pos[0] - dueno->pos[0]) +
                                  (paso.pos[1] - objetivo[1]) * (paso.pos[1] - dueno->pos[1]);
            // A step that goes nowhere (the target square across the heading) passes nothing.
            const bool anda = paso.pos[0] != dueno->pos[0] || paso.pos[1] != dueno->pos[1];
            if (Dist2PlanoMotor(paso.pos, objetivo) < 4 || (anda && delante >= 0))
                SetEstadoMov(LLEGADO);
            else if (estadoMov == GIRA_LEJOS && DifAngulo(rumboObjetivo, paso.angulo) <= kDosGradosOrugas)
                SetEstadoMov(RECTO);
            AplicaGiro(&paso);
            AplicaPaso(&paso);
            break;
        }
        case GIRA_SITIO:
            // When backing, Gira settles half a turn away from rumboObjetivo, so the second test
            // fails. The first then ends the turn one tick after the snap, once the heading no
            // longer changes.
            if (paso.angulo == dueno->angulo || DifAngulo(paso.angulo, rumboObjetivo) <= kDosGradosOrugas)
                SetEstadoMov(RECTO);
            AplicaGiro(&paso);
            break;
        case DIRECTO:
            AplicaPaso(&paso);
            AplicaGiro(&paso);
            break;
        case GIRANDO:
            if (DifAngulo(paso.angulo, rumboObjetivo) <= kDosGradosOrugas) SetEstadoMov(LLEGADO);
            AplicaGiro(&paso);
            break;
        default: break;
    }
}

// Takes the place and the kind of floor from before the movement, so it sees a shore crossed in
// this tick and the distance covered by whatever moved the owner.
void MotorOrugas::Agua(const float* inicial, bool aguaInicial) {
    const bool ahora = EsSueloAgua(dueno->poligono);
    if (ahora != aguaInicial && dueno->poligono) {
        // A quarter turn from the direction to the polygon's centre gives a line across the way
        // in; the two shore points lie on it, 50 units to each side.
        const uint32_t a =
            RumboDe(dueno->poligono->cx - dueno->pos[0], dueno->poligono->cy - dueno->pos[1]) + kNoventaGradosOrugas;
        double c, s;
        VectorRumbo(a, c, s);
        orillaA[0] = float(dueno->pos[0] + 50 * c), orillaA[1] = float(dueno->pos[1] + 50 * s);
        orillaB[0] = float(dueno->pos[0] - 50 * c), orillaB[1] = float(dueno->pos[1] - 50 * s);
    }
    enAgua = ahora;
    const float d = kHundimientoPorUnidad * std::sqrt(Dist2PlanoMotor(dueno->pos, inicial));
    // Depth follows distance, not time, so a vehicle standing still neither sinks nor rises. Ten
    // units driven change it by 8.7, and the full 43.5 takes 50 units.
    if (d > 0) hundimiento = enAgua ? std::min(hundimiento + d, kHundimientoMax) : std::max(hundimiento - d, 0.0f);
    dueno->SetModoModelo(int32_t(hundimiento));
    // The drawn position alone is lowered; the owner's own position stays on the floor for the
    // collision tests.
    const float grafico[3] = {dueno->pos[0], dueno->pos[1], dueno->pos[2] - hundimiento};
    dueno->SetPosGrafico(grafico);
}

void MotorOrugas::Tick() {
    movido = movido2 = 0;
    if (!dueno) {
        Motor::Tick();
        return;
    }
    // Read before transfers, pushes or the step can move the owner; Agua compares against these
    // values at the end.
    const bool aguaInicial = EsSueloAgua(dueno->poligono);
    float inicial[3];
    std::memcpy(inicial, dueno->pos, sizeof inicial);
    TomaTransferPendiente();
    RecogeEmpujes(true);
    // A paused vehicle stands still whatever it was doing.
    if ((flags & kActivo) && estadoMov != PAUSADO) {
        pasoAnterior = paso;
        CalculaPaso();
        // The keys are handled after CalculaPaso, so PasoDirecto has already seen the ones set by
        // the orders.
        if (estadoMov == DIRECTO) TomaTeclas();
        AvanzaEstampaColision();
        // A step of no length has no heading, so the detour search is left out for it.
        if (paso.poligono && Dist3Motor(dueno->pos, paso.pos) > 0)
            DesviaObstaculos(&paso, RumboDe(paso.pos[0] - dueno->pos[0], paso.pos[1] - dueno->pos[1]), &rumboObjetivo);
        if (TestPasoMapa(&paso) && !TestChoqueBichos(&paso))
            TomaPaso();
        else
            ManejaBloqueo(&kRoceTierra, true);
    }
    ResetVelocidad();
    Agua(inicial, aguaInicial);
    Motor::Tick();
}

// One routine saves and loads, so the order of the calls is the stored layout and moving a line
// breaks existing saves. It returns 1 on failure, after releasing what was read so far.
int MotorOrugas::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) Limpia();
    if (Motor::Serializa(grabar, s)) return 1;
    if (!cargado) return 0;
    auto falla = [this] {
        Release();
        return 1;
    };
    uint8_t relleno[8] = {};
    s->SerializaInt32(grabar, estadoMov);
    s->SerializaInt32(grabar, estadoGuardado);
    s->SerializaUint8(grabar, anfibio);
    s->Serializa(grabar, relleno, 3);
    for (float* v : {&orillaA[0], &orillaA[1], &orillaA[2], &orillaB[0], &orillaB[1], &orillaB[2], &hundimiento})
        s->SerializaFloat(grabar, *v);
    for (uint8_t* b : {&enAgua, &controlDirecto, &teclaMarcha, &teclaGiro, &conducido, &segundaPuesta, &byteCero,
                       &teclaSegunda, &retrocediendo})
        s->SerializaUint8(grabar, *b);
    if (SerializaPasos(grabar, s)) return falla();
    for (float* v : {&objetivo[0], &objetivo[1], &objetivo[2], &ultimoDesp[0], &ultimoDesp[1], &velMax, &velocidades[0],
                     &velocidades[1], &velocidad, &acel})
        s->SerializaFloat(grabar, *v);
    SerializaEmpujes(grabar, s);
    std::memset(relleno, 0, sizeof relleno);
    s->Serializa(grabar, relleno, 8);
    s->SerializaInt32(grabar, palabraLibre);
    if (SerializaTransfer(grabar, s)) return falla();
    if (s->HayError()) return falla();
    if (!grabar) {
        // Values that no motion rule could have left.
        if (EstadosImposibles() || !(hundimiento >= 0 && hundimiento <= kHundimientoMax)) {
            s->MarcaError("tracked motor state out of range");
            return falla();
        }
        // A function pointer is not part of the stored data, so the filter is chosen again from
        // the loaded anfibio.
        filtroPoligono = anfibio ? FiltroSueloAnfibio : FiltroSueloOrugas;
    }
    return 0;
}
