// The wheeled motor: goal-driven drives and turns, direct control with three gears and the skid,
// pushes, automatic transfers and blocks.
#include "Juego/Motores/MotorRuedas.h"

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

#include <cmath>
#include <cstring>

namespace {

// Headings are 32-bit fractions of a full turn, so sums and differences wrap around by themselves
// and need no normalising.
constexpr uint32_t kDosGradosRuedas = 2 * kUnGrado;
constexpr uint32_t kNoventaGradosRuedas = 0x40000000u;
constexpr uint32_t kMedioGiroRuedas = 0x80000000u;

// The heading moved toward the aim by at most the allowed turn.
uint32_t GiraHaciaRuedas(uint32_t rumbo, uint32_t meta, uint32_t permitido) {
    // Read as signed, the difference gives the shorter way round: from 0x10000000 to 0xF0000000 it
    // is negative, so the heading goes down through zero. An aim closer than the allowed turn is
    // returned exactly, which prevents overshooting.
    if (permitido > DifAngulo(meta, rumbo)) return meta;
    return int32_t(meta - rumbo) >= 0 ? rumbo + permitido : rumbo - permitido;
}

} // namespace

// Init and a load both start from here, so a field added to the motor needs its default here too.
// Not every default is zero: transferLibre starts at 1 and the two height limits at 15 and 20.
void MotorRuedas::Limpia() {
    estadoMov = estadoGuardado = 0;
    controlDirecto = teclaMarcha = teclaSegunda = teclaTercera = acercandose = conducido = 0;
    segundaPuesta = terceraPuesta = byteCero = 0;
    ultimaDist2 = maniobrabilidad = 0;
    paso = pasoAnterior = PasoMotor{};
    rumboObjetivo = velAngularMax = velGiroDeseada = velGiroActual = acelAngular = 0;
    std::memset(objetivo, 0, sizeof objetivo);
    std::memset(ultimoDesp, 0, sizeof ultimoDesp);
    velMax = velocidad = acel = 0;
    std::memset(velocidades, 0, sizeof velocidades);
    suavizado = 0;
    std::memset(sumaEmpuje, 0, sizeof sumaEmpuje);
    numEmpujes = 0;
    palabraLibre = 0;
    movido = movido2 = 0;
    transferPendiente = nullptr;
    transferLibre = 1;
    ladoDerrape = cuentaDerrape = contadorGiro = 0;
    umbralDerrape = 0;
    limiteAltura1 = 15.0f;
    limiteAltura2 = 20.0f;
}

// Keeps the active flag, the leftover motion and the result in estado in step with the motion
// state, so changes should go through here. States missing from the switch, such as PAUSADO and
// INERCIA, keep whatever active flag they found.
void MotorRuedas::SetEstadoMov(int32_t nuevo) {
    estadoMov = nuevo;
    switch (nuevo) {
        case EMPUJADO:
        case DIRIGIENDO:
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
    // These states also wipe velocidad. IrAPunto only changes the sign of that speed, so it has to
    // be set again before the next drive.
    if (nuevo == INACTIVO || nuevo == LLEGADO || nuevo == FALLIDO) {
        velocidad = 0;
        ultimoDesp[0] = ultimoDesp[1] = 0;
        paso.dx = paso.dy = 0;
    }
    if (nuevo == DESACTIVADO || nuevo == LLEGADO) estado = ESTADO_HECHO;
    if (nuevo == DIRIGIENDO || nuevo == RECTO || nuevo == GIRANDO) estado = ESTADO_EN_CURSO;
    if (nuevo == FALLIDO) estado = ESTADO_FALLIDO;
}

int MotorRuedas::Init(NodoMsb* nodo, Bicho* b) {
    Limpia();
    if (InitVehiculo(nodo, b, {4.0f, 0.5f, 7.0f, 0.1f, 15.0f, 20.0f})) return 1;
    auto lee = [nodo](const char* clave, float defecto) { return nodo ? nodo->GetFloatTag(clave, defecto) : defecto; };
    maniobrabilidad = lee("MANIOBRABILIDAD", 0.5f);
    dueno->tipoMotor = 1;
    tipoMotor = 2;
    filtroPoligono = FiltroSueloRuedas;
    SetEstadoMov(INACTIVO);
    PrecargaSonido(kSonidoRozamiento);
    return 0;
}

void MotorRuedas::IrAPunto(const float* punto) {
    if (Desactivado() || !dueno || !punto) return;
    // The distance is squared, so 4 means within 2 units of the point.
    const float d2 = Dist2PlanoMotor(dueno->pos, punto);
    if (d2 <= 4) {
        SetEstadoMov(LLEGADO);
        return;
    }
    std::memcpy(objetivo, punto, sizeof objetivo);
    const uint32_t meta = RumboDe(punto[0] - dueno->pos[0], punto[1] - dueno->pos[1]);
    const uint32_t dif = DifAngulo(meta, dueno->angulo);
    // A point more than a quarter turn off the nose is reached in reverse. With the target
    // straight behind, the speed turns negative and Dirige then aims the tail at it instead of the
    // nose.
    velocidad = dif > kNoventaGradosRuedas ? -std::fabs(velocidad) : std::fabs(velocidad);
    // An aim within two degrees is taken at once and the drive goes straight; otherwise the
    // vehicle steers, with the present distance as the first value the approach check compares
    // against.
    if (dif <= kDosGradosRuedas) {
        paso.angulo = meta;
        paso.velocidadGiro = 0;
        AplicaGiro(&paso);
        SetEstadoMov(RECTO);
    } else {
        rumboObjetivo = meta;
        acercandose = 0;
        ultimaDist2 = d2;
        SetEstadoMov(DIRIGIENDO);
    }
    estado = ESTADO_EN_CURSO;
}

void MotorRuedas::ColocaEn(const float* punto, uint32_t angulo) {
    if (Desactivado() || !dueno || !punto) return;
    // The placement is built as an ordinary step from the present position, so the floor and
    // collision tests can judge it before the owner is touched. A refusal leaves the owner where
    // it stood.
    paso.dx = punto[0] - dueno->pos[0];
    paso.dy = punto[1] - dueno->pos[1];
    ColocaPasoEnSuelo(dueno, paso);
    paso.pos[2] = paso.poligono ? paso.pos[2] : punto[2];
    paso.angulo = angulo;
    // A point off the floor cannot be stood on.
    if (!paso.poligono || TestChoqueBichos(&paso)) {
        SetEstadoMov(FALLIDO);
        return;
    }
    AplicaPaso(&paso);
    AplicaGiro(&paso);
    SetEstadoMov(LLEGADO);
}

bool MotorRuedas::SetVelocidadVehiculo(uint32_t giro, float v1, float v2, float v3, float) {
    if (Desactivado() || !dueno || !IniciaControlDirecto()) return false;
    SetVelocidadGiro(giro);
    teclaMarcha = teclaSegunda = teclaTercera = 0;
    velocidades[0] = v1, velocidades[1] = v2, velocidades[2] = v3;
    // The skid threshold sits just under third gear: with v3 at 40 it is 39, so a skid needs
    // nearly full speed.
    umbralDerrape = 0.975f * v3;
    // Aiming at the present heading keeps an old target from turning the vehicle when control is
    // taken over.
    rumboObjetivo = dueno->angulo;
    controlDirecto = 1;
    suavizado = 1;
    SetEstadoMov(DIRECTO);
    return true;
}

// The gear comes from the gear keys already set for this tick, so those must be set before this
// order. Tick clears the keys, so the order has to be repeated each tick to keep driving. The sign
// is stored in the gear's own speed and stays there until another order for that gear.
void MotorRuedas::OrdenMarcha(int signo) {
    if (!controlDirecto || Desactivado()) return;
    SetEstadoMov(DIRECTO);
    segundaPuesta = teclaSegunda;
    terceraPuesta = teclaTercera;
    float& v = velocidades[teclaTercera ? 2 : teclaSegunda ? 1 : 0];
    v = signo > 0 ? std::fabs(v) : -std::fabs(v);
    teclaMarcha = 1;
}

// Each order moves the counter by 2 and Tick takes 1 back, so with one order per tick it gains 1.
// After seven ticks it reads 7, the value Derrape asks for, and the limit of 8 holds it there.
void MotorRuedas::OrdenGiro(int signo) {
    // The turn counter follows the keys even outside direct control.
    contadorGiro = signo > 0 ? std::max(contadorGiro - 2, -8) : std::min(contadorGiro + 2, 8);
    if (!controlDirecto || Desactivado()) return;
    SetEstadoMov(DIRECTO);
    const float g = velocidades[teclaSegunda ? 1 : 0];
    // In reverse the sense is swapped, so the same key adds to the heading going forward and
    // subtracts from it going backward.
    const bool mas = (g >= 0) == (signo > 0);
    rumboObjetivo = mas ? rumboObjetivo + kDosGradosRuedas : rumboObjetivo - kDosGradosRuedas;
}

float MotorRuedas::VelocidadMarcha() const {
    if (terceraPuesta) return velocidades[2];
    if (segundaPuesta) return velocidades[1];
    return velocidades[0];
}

// Under direct control the answer comes from the last tick's drive key, which Tick copies to
// conducido before clearing it.
bool MotorRuedas::IsMovil() {
    switch (estadoMov) {
        case DIRIGIENDO:
        case RECTO:
        case GIRANDO: return true;
        case DIRECTO: return conducido != 0;
        default: return false;
    }
}

// Blends the new displacement with the last one: with a share of 0.3, a new 10 over a last 4 gives
// 3 + 2.8 = 5.8. A smaller share makes the vehicle feel heavier. With suavizado at 0 the step
// passes unchanged.
void MotorRuedas::Suaviza(PasoMotor& p, float nuevo) {
    if (!suavizado) return;
    p.dx = nuevo * p.dx + (1 - nuevo) * ultimoDesp[0];
    p.dy = nuevo * p.dy + (1 - nuevo) * ultimoDesp[1];
}

void MotorRuedas::PasoEmpuje(PasoMotor& p) {
    p.dx = CombinaEmpuje(p.dx, sumaEmpuje[0]);
    p.dy = CombinaEmpuje(p.dy, sumaEmpuje[1]);
    Suaviza(p, 0.05f);
    if (dueno) ColocaPasoEnSuelo(dueno, p);
}

// The caller's step is changed in place: the gathered push is added and the step set on the floor
// before the tests. A step the map refuses gets a second chance by sliding, while one stopped by
// another creature does not.
bool MotorRuedas::ValidaPaso(PasoMotor* p) {
    if (!p || !dueno) return false;
    PasoEmpuje(*p);
    if (TestPasoMapa(p)) return !TestChoqueBichos(p);
    return DeslizaPaso(p);
}

void MotorRuedas::Resincroniza() {
    if (!cargado || !dueno) return;
    if (!ColocaPasoEnDueno(dueno, paso)) return;
    velGiroActual = 0;
    // The previous step is overwritten too, so both steps describe the owner's present place.
    pasoAnterior = paso;
}

// A null polygon is how the step builders mark a place off the floor, and it is refused first.
// Without a collision volume only the polygon under the step is judged.
bool MotorRuedas::TestPasoMapa(PasoMotor* p) {
    if (!p || !p->poligono) return false;
    if (dueno && dueno->volumen) return TestVolumenMapa(dueno->volumen, p->pos, p->poligono, p->angulo);
    return FiltroSueloRuedas(p->poligono);
}

// The 15 is written out here, so changing limiteAltura1 does not alter this test.
bool MotorRuedas::TestVolumenMapa(VolColision* v, const float* pos, PoligonoSuelo* pol, uint32_t angulo) {
    return VolColision::TestMapa(
        v, pos, pol, angulo, [](PoligonoSuelo* q) { return FiltroSueloRuedas(q); }, 15.0f, 0);
}

bool MotorRuedas::IsPoligonoTransitable(PoligonoSuelo* p) { return FiltroSueloRuedas(p); }

// The displacement follows the owner's heading from before this tick's turn. A negative speed runs
// backward along it, and pushes are combined in before the smoothing.
void MotorRuedas::PasoMarcha(float v) {
    double x, y;
    VectorRumbo(dueno->angulo, x, y);
    paso.dx = CombinaEmpuje(float(v * x), sumaEmpuje[0]);
    paso.dy = CombinaEmpuje(float(v * y), sumaEmpuje[1]);
    Suaviza(paso, 0.3f);
}

uint32_t MotorRuedas::Dirige() {
    uint32_t meta = RumboDe(objetivo[0] - dueno->pos[0], objetivo[1] - dueno->pos[1]);
    if (!(velocidad > 0)) meta += kMedioGiroRuedas;
    const float d = std::sqrt(paso.dx * paso.dx + paso.dy * paso.dy);
    return GiraHaciaRuedas(dueno->angulo, meta, GradosAAnguloMotor(double(d) * maniobrabilidad));
}

// Fills paso for the current state without moving the owner; Tick tests the result and TomaPaso
// applies it. The cases that return early have already set the step's position and polygon, and
// the others share the floor placement at the end.
void MotorRuedas::CalculaPaso() {
    const uint32_t rumbo = dueno->angulo;
    switch (estadoMov) {
        case EMPUJADO:
            velGiroActual = 0;
            paso.angulo = rumbo;
            PasoEmpuje(paso);
            return;
        // Coasting has no drive of its own: while smoothing is on, 70% of the last displacement
        // carries over, plus any push.
        case INERCIA:
            velGiroActual = 0;
            paso.angulo = rumbo;
            paso.dx = CombinaEmpuje(0, sumaEmpuje[0]);
            paso.dy = CombinaEmpuje(0, sumaEmpuje[1]);
            Suaviza(paso, 0.3f);
            break;
        case DIRIGIENDO: {
            PasoMarcha(velocidad);
            const uint32_t nuevo = Dirige();
            rumboObjetivo = paso.angulo = nuevo;
            paso.velocidadGiro = nuevo - rumbo;
            break;
        }
        case RECTO:
            velGiroActual = 0;
            PasoMarcha(velocidad);
            break;
        case DIRECTO: {
            if (teclaMarcha) {
                PasoMarcha(VelocidadMarcha());
            } else {
                paso.dx = CombinaEmpuje(0, sumaEmpuje[0]);
                paso.dy = CombinaEmpuje(0, sumaEmpuje[1]);
                Suaviza(paso, 0.3f);
            }
            const float d = std::sqrt(paso.dx * paso.dx + paso.dy * paso.dy);
            const uint32_t nuevo =
                GiraHaciaRuedas(rumbo, rumboObjetivo, GradosAAnguloMotor(double(d) * maniobrabilidad));
            // The aim falls back to the heading really reached, so turn orders beyond the allowed
            // turn do not pile up for later ticks.
            rumboObjetivo = paso.angulo = nuevo;
            paso.velocidadGiro = nuevo - rumbo;
            // The floor placement comes before the skid because Derrape shifts the placed position
            // sideways and looks up its polygon again.
            ColocaPasoEnSuelo(dueno, paso);
            if (terceraPuesta) Derrape();
            return;
        }
        case GIRANDO: {
            // Always toward the target heading itself, whatever the speed's sign.
            const uint32_t meta = rumboObjetivo;
            paso.dx = paso.dy = 0;
            // Here velocidadGiro is the size of the turn per tick, not the signed change that the
            // steering states store. Once the remaining angle is no larger, the heading lands
            // exactly on the target.
            if (DifAngulo(meta, rumbo) > paso.velocidadGiro) {
                uint32_t v;
                if (DifAngulo(velGiroDeseada, velGiroActual) <= kUnGrado)
                    v = velGiroDeseada;
                else
                    v = int32_t(velGiroDeseada - velGiroActual) >= 0 ? velGiroActual + acelAngular
                                                                     : velGiroActual - acelAngular;
                paso.velocidadGiro = v;
                paso.angulo = int32_t(meta - rumbo) >= 0 ? rumbo + v : rumbo - v;
            } else {
                paso.angulo = meta;
            }
            // Copying the owner's position makes the step's length zero, so Tick skips the
            // obstacle deflection for a turn on the spot.
            std::memcpy(paso.pos, dueno->pos, sizeof paso.pos);
            paso.poligono = dueno->poligono;
            return;
        }
        default:
            paso.dx = paso.dy = 0;
            paso.angulo = rumbo;
            break;
    }
    ColocaPasoEnSuelo(dueno, paso);
}

// Works in two phases: without a skid it only looks for the start of one, and the sideways motion
// begins on a later tick. It needs the step already built and placed by CalculaPaso.
void MotorRuedas::Derrape() {
    if (ladoDerrape == SIN_DERRAPE) {
        // A skid needs speed above the threshold and a turn held long enough in the same sense as
        // the heading change. Restarting the counter means Tick ends the skid at once unless
        // another turn order arrives before it.
        if (GetVelocidad() > umbralDerrape) {
            const bool negativo = int32_t(paso.velocidadGiro) < 0;
            if (negativo && contadorGiro >= 7)
                ladoDerrape = DERRAPE_2;
            else if (!negativo && contadorGiro <= -7)
                ladoDerrape = DERRAPE_1;
            if (ladoDerrape != SIN_DERRAPE) {
                cuentaDerrape = 12;
                contadorGiro = 0;
            }
        }
        return;
    }
    // r is the speed relative to the threshold. At r = 1 the heading swings 2.5 degrees further
    // and the body moves 6 units sideways; both shrink as the speed drops.
    const float r = umbralDerrape > 0 ? std::sqrt(paso.dx * paso.dx + paso.dy * paso.dy) / umbralDerrape : 0.0f;
    paso.dx *= 0.99f, paso.dy *= 0.99f;
    const uint32_t giro = GradosAAnguloMotor(2.5 * double(r));
    const int32_t lado = ladoDerrape == DERRAPE_1 ? 1 : -1;
    paso.angulo = lado > 0 ? paso.angulo + giro : paso.angulo - giro;
    // The aim is put one more swing ahead, so the next tick's steering carries on in the direction
    // of the skid.
    rumboObjetivo = lado > 0 ? paso.angulo + giro : paso.angulo - giro;
    double c, s;
    VectorRumbo(dueno->angulo, c, s);
    paso.pos[0] = float(dueno->pos[0] + paso.dx + lado * 6.0 * r * s);
    paso.pos[1] = float(dueno->pos[1] + paso.dy - lado * 6.0 * r * c);
    if (contadorGiro == 0) cuentaDerrape -= 1;
    // Holding the turn refills the count to 12, and steering against it drains it faster and
    // faster: counter readings of 1, 2 and 3 take 12 to 9, 3 and -6, which ends the skid.
    const int32_t contra = lado * contadorGiro;
    if (contra > 0)
        cuentaDerrape -= 3 * contra;
    else if (contra < 0)
        cuentaDerrape = 12;
    if (cuentaDerrape <= 0) ladoDerrape = SIN_DERRAPE, contadorGiro = 0;
    Sector* sector = dueno->poligono ? dueno->poligono->GetSector() : nullptr;
    if (!sector) {
        // Clearing the polygon makes TestPasoMapa refuse the step, so Tick treats it as a block.
        paso.poligono = nullptr;
        return;
    }
    ResultadoSegmento res;
    // The sideways shift was not part of the earlier floor placement, so the whole path from the
    // owner is traced again. If it is cut short, the step stops at the contact point.
    if (sector->TestSegmento(dueno->pos, paso.pos, dueno->poligono, 15.0f, 20.0f, &res)) {
        paso.poligono = res.poligono;
    } else {
        const float* c3 = res.punto;
        const float cx = c3[0] - objetivo[0], cy = c3[1] - objetivo[1];
        const float ox = c3[0] - dueno->pos[0], oy = c3[1] - dueno->pos[1];
        if (cx * cx + cy * cy >= 4 && cx * ox + cy * oy < 0) {
            paso.poligono = nullptr;
            return;
        }
        paso.pos[0] = c3[0], paso.pos[1] = c3[1];
        if (res.poligono) paso.poligono = res.poligono;
    }
    if (paso.poligono) paso.pos[2] = paso.poligono->GetAlturaEn(paso.pos[0], paso.pos[1]);
}

// Runs once the step has passed the tests. Arrival is judged before the step is applied, because
// the checks compare it with the owner's old position.
void MotorRuedas::TomaPaso() {
    movido = 1;
    if (TomaPasoEmpuje(INERCIA)) return;
    switch (estadoMov) {
        case DIRIGIENDO:
            EvaluaAcercamiento(RECTO, acercandose, ultimaDist2);
            AplicaGiro(&paso);
            AplicaPaso(&paso);
            break;
        case RECTO: {
            const float d2 = Dist2PlanoMotor(paso.pos, objetivo);
            // The product turns positive once the step passes the target: from 0 to 12 with the
            // target at 10 it is 2 * 12 = 24, an arrival, while a step to 5 gives -25. This
            // catches fast vehicles that jump over the 2-unit radius.
            const float delante = (paso.pos[0] - objetivo[0]) * (paso.pos[0] - dueno->pos[0]) +
                                  (paso.pos[1] - objetivo[1]) * (paso.pos[1] - dueno->pos[1]);
            if (d2 < 4 || delante >= 0) SetEstadoMov(LLEGADO);
            AplicaGiro(&paso);
            AplicaPaso(&paso);
            break;
        }
        case DIRECTO:
            AplicaPaso(&paso);
            AplicaGiro(&paso);
            break;
        case GIRANDO:
            if (DifAngulo(paso.angulo, rumboObjetivo) <= kDosGradosRuedas) SetEstadoMov(LLEGADO);
            AplicaGiro(&paso);
            break;
        default: break;
    }
}

void MotorRuedas::Tick() {
    if (contadorGiro > 0)
        contadorGiro--;
    else if (contadorGiro < 0)
        contadorGiro++;
    // A counter that has run down to zero means the turn keys were let go, which ends the skid.
    if (contadorGiro == 0) ladoDerrape = SIN_DERRAPE;
    movido = movido2 = 0;
    // Transfers and pushes are collected before the activity check, so they are handled for a
    // resting or paused vehicle too.
    TomaTransferPendiente();
    RecogeEmpujes(false);
    // A paused vehicle stands still whatever it was doing.
    if (!(flags & kActivo) || estadoMov == PAUSADO || !dueno) {
        ResetVelocidad();
        Motor::Tick();
        return;
    }
    pasoAnterior = paso;
    CalculaPaso();
    if (estadoMov == DIRECTO) {
        // The keys live for one tick. They are copied after CalculaPaso has used the gears and
        // then cleared, so without a new order the vehicle coasts on the next tick.
        conducido = teclaMarcha;
        segundaPuesta = teclaSegunda;
        terceraPuesta = teclaTercera;
        teclaMarcha = teclaSegunda = teclaTercera = 0;
    }
    AvanzaEstampaColision();
    const bool mueve = paso.poligono && Dist3Motor(dueno->pos, paso.pos) > 0;
    if (mueve)
        DesviaObstaculos(&paso, RumboDe(paso.pos[0] - dueno->pos[0], paso.pos[1] - dueno->pos[1]), &rumboObjetivo);
    // The step is deflected around obstacles before this test and again after passing it. The
    // second deflection can change the step, hence the repeated test; a refusal at either point
    // goes to the block handling and the step is not taken.
    if (!TestPasoMapa(&paso) || TestChoqueBichos(&paso)) {
        ManejaBloqueo(&kRoceTierra, false);
    } else {
        if (mueve)
            DesviaObstaculos(&paso, RumboDe(paso.pos[0] - dueno->pos[0], paso.pos[1] - dueno->pos[1]), &rumboObjetivo);
        if (mueve && (!TestPasoMapa(&paso) || TestChoqueBichos(&paso)))
            ManejaBloqueo(&kRoceTierra, false);
        else
            TomaPaso();
    }
    ResetVelocidad();
    Motor::Tick();
}

// One sequence of calls both writes and reads, so its order and widths are the saved format, and
// any change must keep both directions alike. Any failure releases the motor and answers 1.
int MotorRuedas::Serializa(int grabar, StreamGrabacion* s) {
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
    for (uint8_t* b : {&controlDirecto, &teclaMarcha, &teclaSegunda, &teclaTercera, &acercandose, &conducido,
                       &segundaPuesta, &terceraPuesta, &byteCero})
        s->SerializaUint8(grabar, *b);
    // Nine single bytes and these three make twelve, which keeps the following values on a
    // four-byte boundary.
    s->Serializa(grabar, relleno, 3);
    s->SerializaFloat(grabar, ultimaDist2);
    s->SerializaFloat(grabar, maniobrabilidad);
    if (SerializaPasos(grabar, s)) return falla();
    for (float* v : {&objetivo[0], &objetivo[1], &objetivo[2], &ultimoDesp[0], &ultimoDesp[1], &velMax, &velocidades[0],
                     &velocidades[1], &velocidades[2], &velocidad, &acel})
        s->SerializaFloat(grabar, *v);
    SerializaEmpujes(grabar, s);
    // Reading may have filled the buffer, so it is cleared before its second use.
    std::memset(relleno, 0, sizeof relleno);
    s->Serializa(grabar, relleno, 8);
    s->SerializaInt32(grabar, palabraLibre);
    if (SerializaTransfer(grabar, s)) return falla();
    s->SerializaInt32(grabar, ladoDerrape);
    s->SerializaFloat(grabar, umbralDerrape);
    s->SerializaInt32(grabar, cuentaDerrape);
    s->SerializaInt32(grabar, contadorGiro);
    if (s->HayError()) return falla();
    // The bounds follow the motion rules: OrdenGiro keeps the counter within 8 either way, and a
    // skid count never starts above 12. Draining stops at or below zero, so -64 leaves ample room.
    if (!grabar) {
        // Values that no motion rule could have left.
        if (EstadosImposibles() || ladoDerrape < 0 || ladoDerrape > 2 || contadorGiro < -8 || contadorGiro > 8 ||
            cuentaDerrape < -64 || cuentaDerrape > 12) {
            s->MarcaError("wheeled motor state out of range");
            return falla();
        }
        // The filter is a function pointer and is not stored, so it is set again after a load, as
        // Init does.
        filtroPoligono = FiltroSueloRuedas;
    }
    return 0;
}
