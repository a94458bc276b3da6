// The inflatable boat behaviour.
#include "Juego/Comportamientos/ComporZodiac.h"

#include "Juego/Comportamientos/EstelaVehiculo.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Motores/MotorZodiac.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "utils/NodoMsb.h"
#include "utils/Opciones.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>

namespace {

using GEZ = GestorEstadosVehiculo;

constexpr uint32_t kListasHundidoZodiac = 5;
// A full turn spans 2^32 angle units, so one degree is 4294967296 / 360 = 11930464.71 of them.
constexpr double kGradosABinarioZodiac = 11930464.711111112;
constexpr double kPiZodiac = 3.14159265358979323846;
// Wake points a list may hold.
constexpr uint32_t kMaxPuntosEstelaZodiac = 64;
// The wake's area behind and beside the boat.
constexpr AreaEstela kAreaEstelaZodiac = {{-180, -100}, {80, -40}, {80, 40}, {-180, 100}};

// Accepts 0 to 4 and is the check on directions read from a saved game. 2 and 3 have no name in
// the enum: IrA sets peticionAnim to 3 and Update lowers it to 2 on the same tick's pass.
bool EsDireccionZodiac(int32_t d) {
    return d == ComporZodiac::DIR_ADELANTE || d == ComporZodiac::DIR_ATRAS || d == 2 || d == 3 ||
           d == ComporZodiac::DIR_QUIETO;
}

// Water bobbing runs only at the highest quality preset.
bool CalidadAltaZodiac() { return g_Opciones && g_Opciones->nivel == 2; }

// The cast to signed makes the upper half of the range negative, so a small turn either way has a
// small magnitude: 0xC0000000 gives -90, not 270.
double GradosDeBinarioZodiac(uint32_t a) { return double(int32_t(a)) / kGradosABinarioZodiac; }

// A list of (x y z) vectors. Too many points or an element that is not a vector leaves that
// side without wake.
void LeePuntosZodiac(const NodoMsb* p, const char* tag, std::vector<float>& puntos) {
    puntos.clear();
    const NodoMsb* lista = p->FindTag(tag);
    if (!lista) return;
    const int32_t n = lista->GetNumElementos();
    // A list above the limit is dropped whole, not cut short. Serializa refuses saved counts above
    // the same limit, so both have to change together.
    if (n <= 0 || uint32_t(n) > kMaxPuntosEstelaZodiac) return;
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* e = lista->GetElemento(i);
        if (!e || e->GetNumElementos() != 3) {
            puntos.clear();
            return;
        }
        float x = 0, y = 0, z = 0;
        e->GetVector3(x, y, z);
        puntos.insert(puntos.end(), {x, y, z});
    }
}

} // namespace

// Virtual calls made from here still reach this class's overrides, such as LiberaPartes; once a
// base destructor runs they no longer would.
ComporZodiac::~ComporZodiac() {
    SueltaTipo();
    ComporZodiac::Libera();
    DestroyBase();
}

// The emitter is created with one particle per point of the two lists, so the lists and the
// emitter are dropped together.
void ComporZodiac::LiberaPartes() {
    ComporVehiculo::LiberaPartes();
    puntosIzq.clear();
    puntosDer.clear();
    estela.reset();
}

// Puts plain values back to their defaults and releases nothing: the point lists and the emitter
// belong to LiberaPartes. The numbers repeat the member initialisers in the header and the
// fallbacks in Init, so keep the three in step.
void ComporZodiac::Limpia() {
    LimpiaVehiculo();
    direccionAnim = peticionAnim = DIR_QUIETO;
    hundiendose = 0;
    direccionRecordada = DIR_QUIETO;
    haciaAtras = 1;
    factorTodaPastilla = 1.5f;
    alturaAgua = 0;
    pasoAlturaAgua = 0.4f;
    std::memset(posHundido, 0, sizeof posHundido);
    pasoZHundido = 0.4f;
}

int ComporZodiac::Init(NodoMsb* p) {
    Libera();
    Limpia();
    Compor::Init(p);
    datos.SetTipo(kSubtipo);
    // Without parameters the boat is left released and the caller gets 1. The tag reads below rely
    // on this check.
    if (!p) {
        Libera();
        return 1;
    }
    ticksPeticion = p->GetIntTag("TICKS_PETICION_LARGA_A_CORTA", 0);
    estropeado = p->GetBoolTag("ESTROPEADO", false) ? 1 : 0;
    factorTodaPastilla = p->GetFloatTag("AVANCE_ANIM_A_TODA_PASTILLA", 1.5f);
    pasoAlturaAgua = p->GetFloatTag("VEL_ALTURA_AGUA_HUNDIENDOSE", 0.4f);
    pasoZHundido = p->GetFloatTag("VEL_Z_POR_REF_HUNDIENDOSE", 0.4f);
    // The tag is a negative, so the flag is inverted: a missing NO_COGIBLE gives 1.
    datos.flagA = p->GetBoolTag("NO_COGIBLE", false) ? 0 : 1;
    LeePuntosZodiac(p, "POSICIONES_PARTICULAS_L", puntosIzq);
    LeePuntosZodiac(p, "POSICIONES_PARTICULAS_R", puntosDer);
    return AcabaInit(p, "ComporZodiac");
}

int ComporZodiac::SetBicho(Bicho* dueno) {
    if (EnlazaBicho(dueno, 2) != 0) return 1;
    // Nobody aboard yet.
    dueno->flagsC |= kFlagVacio;
    return 0;
}

// Besides deciding whether the occupant can be animated, a true result tells callers that c, its
// seat and bicho->habitaculo are not null. AnimMovil and Ruta read the compartment's animation
// numbers on the strength of it.
bool ComporZodiac::PlazaAnimada(const OcupanteHabitaculo* c) const {
    return c && c->bicho && c->plaza && c->plaza->pintada && bicho->habitaculo;
}

// Does nothing when the occupant cannot be animated. The arguments are evaluated before that test,
// so a caller must check any pointer it reads to build them.
void ComporZodiac::Anima(OcupanteHabitaculo* c, int32_t estado, float factor) {
    if (PlazaAnimada(c)) c->bicho->SetAnimacion(estado, -1.0f, factor);
}

float ComporZodiac::FactorMotor() const {
    const int32_t e = estados.GetEstado();
    return e == GEZ::ST_MOVIENDOSE_RAPIDO || e == GEZ::ST_MOVIENDOSE_SUPER_RAPIDO ? factorTodaPastilla : 1.0f;
}

// Relies on the moving states having consecutive values, as does Teclas, which adds modoVelocidad
// to ST_MOVIENDOSE.
bool ComporZodiac::Moviendose() const {
    const int32_t e = estados.GetEstado();
    return e >= GEZ::ST_MOVIENDOSE && e <= GEZ::ST_MOVIENDOSE_SUPER_RAPIDO;
}

bool ComporZodiac::Embarcando() const { return pasajeros && !pasajeros->IsVacio(); }

// The sign of the motor's top speed decides first. At zero speed the sign of angle B does, read as
// a signed number: 0xF0000000 is negative and gives DIR_ATRAS, 0x10000000 gives DIR_ADELANTE. No
// motor, or zero for both, is DIR_QUIETO.
int32_t ComporZodiac::Direccion() const {
    Motor* m = bicho->motor;
    if (!m) return DIR_QUIETO;
    const float v = m->GetVelocidadMax();
    if (v != 0) return v < 0 ? DIR_ATRAS : DIR_ADELANTE;
    uint32_t b = 0;
    m->GetAnguloB(&b);
    if (b == 0) return DIR_QUIETO;
    return int32_t(b) <= 0 ? DIR_ATRAS : DIR_ADELANTE;
}

// Runs on ticks when the motor is missing or not moving. It uses anim unchecked, so Update must
// have tested it first.
void ComporZodiac::AnimParado() {
    if (CalidadAltaZodiac() && bicho->poligono && bicho->poligono->tipoSuelo == 2 &&
        anim->modoMamboleo == GestorAnimVehiculo::MAMBOLEO_NO)
        anim->EmpiezaMamboleo();
    if (!Moviendose()) return;
    if (OcupanteHabitaculo* c = Conductor()) {
        estados.CambiaEstado(GEZ::ST_RALENTI);
        // A delayed speed change still counting down would put the boat back into a moving state
        // after it had stopped, so it is cancelled here.
        peticion = 0;
        if (bicho->habitaculo) Anima(c, c->plaza ? c->plaza->animDentro : -1, 1.0f);
    }
    direccionAnim = DIR_QUIETO;
}

// The motor is moving. In a moving state the animation follows the motor's direction; in other
// states it follows peticionAnim, which Update resets right after this call.
void ComporZodiac::AnimMovil() {
    OcupanteHabitaculo* c = Conductor();
    const Habitaculo* h = bicho->habitaculo;
    if (CalidadAltaZodiac() && anim->modoMamboleo == GestorAnimVehiculo::MAMBOLEO_SI) anim->ParaMamboleo();
    if (Moviendose()) {
        // IrA has just given an order. The driver's animation is left alone for this tick, and
        // Update turns the 3 into 2 so the next tick handles it normally.
        if (peticionAnim == 3) return;
        const int32_t d = Direccion();
        // The animation is set on a change of direction, so one that is already playing is not
        // started again on every tick.
        if (d != direccionAnim && PlazaAnimada(c)) {
            if (d == DIR_ATRAS) {
                Anima(c, h->animAtras, FactorMotor());
                haciaAtras = 1;
            } else {
                Anima(c, h->animDelante, FactorMotor());
                haciaAtras = 0;
            }
        }
        direccionAnim = d;
    } else if (peticionAnim != direccionAnim) {
        // h is tested here because h->animDelante is read before Anima can make its own checks.
        if (h) Anima(c, h->animDelante, FactorMotor());
        haciaAtras = 0;
        direccionAnim = peticionAnim;
    }
}

// The record needs at least five words: the first three are the bits of the destination's floats
// and the fifth is the speed mode. The order is ignored while pasajeros is not empty.
void ComporZodiac::IrA(const int32_t* registro) {
    if (!registro || Embarcando()) return;
    modoVelocidad = registro[4];
    // A mode outside the three counts as normal.
    if (modoVelocidad < 0 || modoVelocidad > 2) modoVelocidad = 0;
    const float velocidades[3] = {normal, rapida, superRapida};
    Motor* m = bicho->motor;
    if (m) {
        float destino[3];
        std::memcpy(destino, registro, sizeof destino);
        m->SetDestinoVehiculo(destino, velocidades[modoVelocidad], modoVelocidad == 0 ? 0 : 1);
    }
    if (PlazaAnimada(Conductor())) {
        peticionAnim = 3;
        // The cast gives null for a missing motor or one of another class, and then the sign of
        // the top speed alone decides.
        const auto* z = dynamic_cast<const MotorZodiac*>(m);
        haciaAtras = (m && m->GetVelocidadMax() < 0) || (z && z->marchaAtras) ? 1 : 0;
    }
    estados.CambiaEstado(modoVelocidad == 0 ? GEZ::ST_MOVIENDOSE : GEZ::ST_MOVIENDOSE_RAPIDO);
}

// The motor is stopped in any state, but the rest applies when leaving a moving state. Without a
// driver the state is left as it is.
void ComporZodiac::Para() {
    if (bicho->motor) bicho->motor->Stop();
    if (!Moviendose()) return;
    modoVelocidad = 0;
    if (OcupanteHabitaculo* c = Conductor()) {
        estados.CambiaEstado(GEZ::ST_RALENTI);
        Anima(c, c->plaza ? c->plaza->animDentro : -1, 1.0f);
    }
    direccionAnim = DIR_QUIETO;
}

// Takes at least seven key bytes; t[4] is not read. With t[2] and t[5] held, bits is 1, the mode
// 1, peticionAnim 0, the state ST_MOVIENDOSE + 1, and the motor receives 1 | 0x40 = 0x41.
void ComporZodiac::Teclas(const uint8_t* t) {
    if (!t) return;
    int32_t bits = (t[0] ? 4 : 0) | (t[1] ? 8 : 0) | (t[2] ? 1 : 0) | (t[3] ? 2 : 0);
    if (!bits || Embarcando() || estados.GetEstado() == GEZ::ST_APAGANDO) return;
    // When both speed keys are held, t[5] wins over t[6].
    modoVelocidad = t[5] ? 1 : t[6] ? 2 : 0;
    const int32_t marcha = bits & 3, giroTeclas = bits & 0xC;
    // Opposite keys held together give 3 or 0xC and count as neither, so they ask for no animation
    // or state change. The bits still go to the motor below.
    const bool unaMarcha = marcha == 1 || marcha == 2, unGiro = giroTeclas == 4 || giroTeclas == 8;
    if (unaMarcha || unGiro) {
        peticionAnim = unaMarcha ? (marcha == 1 ? 0 : 1) : (giroTeclas == 4 ? 0 : 1);
        // Letting go of a speed key does not slow the boat at once: a request is raised and Update
        // carries it out after ticksPeticion ticks. While it is pending, keys do not change the
        // state.
        if (!peticion) {
            cuentaPeticion = ticksPeticion;
            const int32_t e = estados.GetEstado();
            if (!t[5] && e == GEZ::ST_MOVIENDOSE_RAPIDO) {
                peticion = 1;
                bajaAMoviendose = 1;
            } else if (!t[6] && e == GEZ::ST_MOVIENDOSE_SUPER_RAPIDO) {
                peticion = 1;
                bajaAMoviendose = 0;
            } else {
                estados.CambiaEstado(GEZ::ST_MOVIENDOSE + modoVelocidad);
            }
        }
    }
    if (modoVelocidad != 0) bits |= 0x40;
    if (bicho->motor) bicho->motor->SetFlagsMovimiento(bits);
}

// Code 4 remembers the state and direction and then goes idle as code 3 does; code 5 brings them
// back. Both remembered values are saved with the game, so the pause survives a reload.
void ComporZodiac::Ruta(int32_t codigo) {
    OcupanteHabitaculo* c = Conductor();
    const Habitaculo* h = bicho->habitaculo;
    switch (codigo) {
        case 0: estados.CambiaEstado(GEZ::ST_MOVIENDOSE); break;
        case 1: estados.CambiaEstado(GEZ::ST_MOVIENDOSE_RAPIDO); break;
        case 4:
            estadoRecordado = estados.GetEstado();
            direccionRecordada = direccionAnim;
            [[fallthrough]];
        case 3:
            estados.CambiaEstado(GEZ::ST_RALENTI);
            if (PlazaAnimada(c)) {
                Anima(c, h->animDelante, 1.0f);
                haciaAtras = 0;
            }
            break;
        case 5:
            estados.CambiaEstado(estadoRecordado);
            if (PlazaAnimada(c)) {
                const bool atras = direccionRecordada == DIR_ATRAS;
                // FactorMotor reads the current state, so it is called after the remembered state
                // has been restored.
                Anima(c, atras ? h->animAtras : h->animDelante, FactorMotor());
                haciaAtras = atras ? 1 : 0;
            }
            break;
        default: break;
    }
}

// Passes the hit to the receiver and, when that reports destruction, starts the sinking that
// Update carries on. Clearing operativo makes the start happen once, since later hits stop at the
// test above it.
void ComporZodiac::Impacto(const AvisoImpacto* aviso) {
    const EstadoPartida& partida = GetEstadoPartida();
    // With either invulnerability on, an allied boat ignores the hit if it has no compartment or
    // carries at least one ally. One with a compartment and no ally aboard still takes it.
    if ((partida.invulnerable || partida.invulnerableProtas) && bicho->bando == BANDO_ALIADO &&
        (!bicho->habitaculo || bicho->habitaculo->GetNumAliados() > 0))
        return;
    if (!receptor || !aviso) return;
    receptor->RecibeImpacto(aviso);
    if (!operativo || !receptor->IsDestruido()) return;
    alturaAgua = pasoAlturaAgua;
    operativo = 0;
    hundiendose = 1;
    // Sinking moves this copy, which Update hands to SetPosGrafico, and leaves bicho->pos where it
    // was.
    std::memcpy(posHundido, bicho->pos, sizeof posHundido);
    posHundido[2] += pasoZHundido;
    if (bicho->habitaculo) bicho->habitaculo->SetAbandonado();
    if (bicho->contadores) bicho->contadores->ClearFlag();
    if (bicho->motor) bicho->motor->Desactivar();
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, kListasHundidoZodiac);
    bicho->SetBando(BANDO_NEUTRAL);
}

// A boat without a compartment counts as empty. Mensaje calls this after boarding, leaving,
// inflating and deflating, so the flag follows the occupant list.
void ComporZodiac::MarcaVacio() {
    const bool vacio = !bicho->habitaculo || bicho->habitaculo->ocupantes.empty();
    if (vacio)
        bicho->flagsC |= kFlagVacio;
    else
        bicho->flagsC &= ~kFlagVacio;
}

void ComporZodiac::Mensaje(int32_t evento, intptr_t parametro) {
    if (!activo || !bicho) return;
    // Getting off is handled before the operativo test, so passengers can still leave a boat that
    // is sinking.
    if (evento == EV_BAJA) {
        if (pasajeros) pasajeros->BajaPasajero(reinterpret_cast<const AvisoBajada*>(parametro));
        MarcaVacio();
        return;
    }
    if (!operativo || !pasajeros) return;
    // The shared handlers see the message first, and one that returns true ends the processing
    // here.
    if (MensajeConduccion(evento, parametro, SIN_ARRANQUE) || MensajeControlDirecto(evento, parametro)) return;
    switch (evento) {
        case EV_IMPACTO: Impacto(reinterpret_cast<const AvisoImpacto*>(parametro)); break;
        case EV_SUBE:
        case EV_SUBE_CANCELA:
        case EV_SUBE_B:
            pasajeros->SubePasajero(reinterpret_cast<const AvisoSubida*>(parametro), false);
            MarcaVacio();
            break;
        case EV_INFLA:
            estados.CambiaEstado(GEZ::ST_INFLANDO);
            if (bicho->habitaculo) bicho->habitaculo->desplegado = 1;
            MarcaVacio();
            break;
        case EV_DESINFLA:
            // A boat already inactive stays so, but its compartment is still marked as folded
            // below.
            if (estados.GetEstado() != GEZ::ST_INACTIVO) estados.CambiaEstado(GEZ::ST_DESINFLANDO);
            if (bicho->habitaculo) bicho->habitaculo->desplegado = 0;
            MarcaVacio();
            break;
        case EV_RECOGIDO:
            if (bicho->habitaculo) bicho->habitaculo->desplegado = 0;
            break;
        default: break;
    }
}

// Creates, places and retires the wake emitter. It starts one when the boat moves or turns enough,
// lets it run out when the boat is still, and removes it once finished.
void ComporZodiac::Estela() {
    // The emitter was created for one scenario, so it is dropped when the boat has gone to
    // another.
    if (estela && estela->GetEscenario() != bicho->escenario) estela.reset();
    Motor* m = bicho->motor;
    float vx = 0, vy = 0;
    uint32_t giroActual = 0;
    // Without a motor, or with this flag set, speed and turn stay zero and the boat is treated as
    // still.
    if (m && !(m->flags & 0x2)) {
        const float* v = m->GetVectorVelocidad();
        vx = v[0], vy = v[1];
        m->GetAnguloA(&giroActual);
    }
    // 2^31 units are half a turn, so 0x40000000 becomes pi / 2.
    const double a = double(bicho->angulo) * kPiZodiac / 2147483648.0;
    const size_t nIzq = puntosIzq.size() / 3, nDer = puntosDer.size() / 3;
    bool invertida = false;
    // 1.44 is 1.2 squared, which spares a square root; turning by more than 2 degrees counts as
    // well.
    if (vx * vx + vy * vy > 1.44f || std::fabs(GradosDeBinarioZodiac(giroActual)) > 2.0) {
        // The wake is reversed unless the boat travels within 60 degrees of its heading. At
        // heading 0, velocity (2, 0) has cosine 1 and is not reversed; (1, 2) has 1 / 2.236 =
        // 0.447, below 0.5, and is. The speed test also keeps the division away from zero.
        invertida = true;
        const float rapidez = std::sqrt(vx * vx + vy * vy);
        if (rapidez > 1.2f) {
            const double coseno = (std::cos(a) * vx + std::sin(a) * vy) / rapidez;
            if (coseno >= std::cos(60.0 * kPiZodiac / 180.0)) invertida = false;
        }
        if (!estela && nIzq + nDer > 0) {
            auto e = std::make_unique<EmisorParticulas>();
            const float pos[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2]};
            // Init gives 0 on success. A failed emitter is destroyed with e, and the next tick
            // that needs a wake tries again.
            if (e->Init(bicho->escenario, pos, bicho->angulo, uint32_t(nIzq + nDer), -1.0f, -1.0f, true) == 0) {
                VolumenEstelaVehiculo(*e, kAreaEstelaZodiac);
                const float cero[3] = {};
                for (size_t i = 0; i < nIzq + nDer; i++)
                    e->SetParticula(uint32_t(i), CHAPOTEO_ESTELA_EMBARCACION, pos, cero, 0, -1);
                estela = std::move(e);
            }
        } else if (estela) {
            estela->Reanuda();
        }
    } else if (estela) {
        estela->Apaga();
    }
    if (!estela) return;
    std::memcpy(estela->pos, bicho->pos, sizeof estela->pos);
    // Adding 0x80000000 turns the area by half a circle; the unsigned sum wraps round.
    estela->angulo = bicho->angulo + (invertida ? 0x80000000u : 0u);
    // The sideways push grows with speed up to a cap: speed 5 gives 1.0, and 7.5 or more gives
    // 1.5.
    const float t = std::fmin(0.2f * std::fabs(m ? m->GetVelocidad() : 0.0f), 1.5f);
    const float c = float(std::cos(a)), s = float(std::sin(a));
    const auto coloca = [&](const std::vector<float>& puntos, size_t primero, float sx, float sy) {
        for (size_t i = 0; i + 2 < puntos.size() && primero + i / 3 < estela->GetNumParticulas(); i += 3) {
            const uint32_t k = uint32_t(primero + i / 3);
            // Turns the point by the boat's heading and then adds its position. After a quarter
            // turn c is 0 and s is 1, so point (10, 5) on a boat at (100, 200) lands at (95, 210).
            estela->SetPosParticula(k, c * puntos[i] - s * puntos[i + 1] + bicho->pos[0],
                                    s * puntos[i] + c * puntos[i + 1] + bicho->pos[1], puntos[i + 2] + bicho->pos[2]);
            estela->SetVelParticula(k, sx, sy, 0);
        }
    };
    // The push is at right angles to the heading: at angle 0 the left points go to (0, t) and the
    // right ones to (0, -t). Right particles are numbered after the left ones, from nIzq.
    coloca(puntosIzq, 0, -s * t, c * t);
    coloca(puntosDer, nIzq, s * t, -c * t);
    estela->Update();
    if (estela->IsAcabado()) estela.reset();
}

void ComporZodiac::Reposo() { ReposoVehiculo(true); }

// A working boat updates its animation, passengers, state and wake in that order; a destroyed one
// goes through the sinking branch until its effects end. The resting step and the movement flag
// follow in both cases.
void ComporZodiac::Update() {
    if (!activo || !bicho) return;
    Motor* m = bicho->motor;
    if (operativo && anim && pasajeros) {
        if (m && m->IsMovil())
            AnimMovil();
        else
            AnimParado();
        // Cleared after the animation step has read it, so a key request lasts one tick unless
        // Teclas repeats it. An order's 3 becomes 2 and then 4.
        peticionAnim = peticionAnim == 3 ? 2 : DIR_QUIETO;
        pasajeros->Update();
        anim->velocidadModo = modoVelocidad;
        anim->Update();
        estados.Update();
        // The counter goes down only while a request is pending. With 3 ticks the values tested
        // are 3, 2 and 1, so the change comes on the third update; 0 or 1 changes on the first.
        if (peticion && cuentaPeticion-- <= 1) {
            estados.CambiaEstado(bajaAMoviendose ? GEZ::ST_MOVIENDOSE : GEZ::ST_MOVIENDOSE_RAPIDO);
            peticion = 0;
        }
        Estela();
    } else if (hundiendose) {
        if (anim) anim->Update();
        Estela();
        // Sinking lasts as long as the explosion or the wake does, and then the animator's parts
        // are released.
        if ((anim && anim->explotando) || estela) {
            // Adding 0.5 rounds to the nearest whole mode: with a step of 0.4 the heights 0.4,
            // 0.8, 1.2 and 1.6 give 0, 1, 1 and 2.
            bicho->SetModoModelo(int32_t(alturaAgua + 0.5f));
            bicho->SetPosGrafico(posHundido);
            alturaAgua += pasoAlturaAgua;
            posHundido[2] += pasoZHundido;
        } else {
            if (bicho->animador) bicho->animador->LiberaPartes();
            hundiendose = 0;
        }
    }
    Reposo();
    bool mueve = false;
    if (m) {
        uint32_t g = 0;
        m->GetAnguloA(&g);
        mueve = std::fabs(m->GetVelocidad()) > 0.5f || std::fabs(GradosDeBinarioZodiac(g)) > 0.5;
    }
    datos.flagB = mueve ? 1 : 0;
}

// The order and width of the fields are the save format, so saving and loading share this one
// sequence. A failed step skips the later ones but still reaches CierraBloque with ok false.
int ComporZodiac::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(), ClearBicho(); })) return resultado;
    const char tag[4] = {'Z', 'O', 'D', 'I'};
    bool ok = SerializaEtiqueta(grabar, s, tag);
    if (ok) {
        SerializaVelocidades(grabar, s);
        s->SerializaUint8(grabar, haciaAtras);
        s->SerializaInt32(grabar, modoVelocidad);
        s->SerializaInt32(grabar, tipoReceptor);
        s->SerializaInt32(grabar, direccionAnim);
        s->SerializaInt32(grabar, peticionAnim);
        ok = EsDireccionZodiac(direccionAnim) && EsDireccionZodiac(peticionAnim) && SerializaAnim(grabar, s);
    }
    ok = ok && SerializaPasajeros(grabar, s);
    // When saving these come from the lists; when loading the stream overwrites them, and they are
    // range-checked before SerializaPuntos uses them.
    uint32_t numIzq = uint32_t(puntosIzq.size() / 3), numDer = uint32_t(puntosDer.size() / 3);
    if (ok) {
        SerializaPeticion(grabar, s, hundiendose);
        s->SerializaInt32(grabar, direccionRecordada);
        ok = !s->HayError() && EsEstadoMotorVehiculo(estadoRecordado) && EsDireccionZodiac(direccionRecordada) &&
             SerializaDatosVehiculo(grabar, datos, s) == 0;
    }
    if (ok) {
        SerializaReposo(grabar, s);
        s->SerializaUint32(grabar, numIzq);
        s->SerializaUint32(grabar, numDer);
        s->SerializaFloat(grabar, factorTodaPastilla);
        s->SerializaFloat(grabar, alturaAgua);
        s->SerializaFloat(grabar, pasoAlturaAgua);
        for (float& f : posHundido) s->SerializaFloat(grabar, f);
        s->SerializaFloat(grabar, pasoZHundido);
        // An operative boat must have its animation and passenger parts, because Update does its
        // normal work only with both.
        ok = !s->HayError() && numIzq <= kMaxPuntosEstelaZodiac && numDer <= kMaxPuntosEstelaZodiac &&
             (!operativo || (anim && pasajeros));
    }
    ok = ok && SerializaPuntos(grabar, s, numIzq, numDer, puntosIzq, puntosDer);
    if (ok) {
        s->SerializaUint8(grabar, estropeado);
        ok = !s->HayError();
    }
    return CierraBloque(grabar, s, tag, ok);
}
