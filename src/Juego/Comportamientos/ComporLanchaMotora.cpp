// The motor boat behaviour.
#include "Juego/Comportamientos/ComporLanchaMotora.h"

#include "Juego/Comportamientos/EstelaVehiculo.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Motores/MotorLanchaMotora.h"
#include "Juego/Motores/PasoMotor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "utils/NodoMsb.h"
#include "utils/Opciones.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using GEL = GestorEstadosVehiculo;

// Turns driving orders into motor commands and engine states, and takes the boat from working to
// sunk. IrA, Para and Teclas override the vehicle base and set speed mode, motor and state
// together; Mensaje passes bumps to ChoqueBoya and hits to Impacto. Update advances driver,
// passengers, animation, states and wake while operativo is set. Once Impacto clears it and sets
// hundiendose, Update runs only the animation and the wake until both have ended. Serializa writes
// and reads the same fields in one fixed order.
constexpr uint32_t kListasHundidoLancha = 5;
constexpr uint32_t kFlagFueraJuegoLancha = 0x1;
constexpr double kPiLancha = 3.14159265358979323846;

// Water bobbing runs only at the highest quality preset.
bool CalidadAltaLancha() { return g_Opciones && g_Opciones->nivel == 2; }

// The wake's area behind and beside the boat.
constexpr AreaEstela kAreaEstelaLancha = {{-200, -100}, {90, -40}, {90, 40}, {-200, 100}};

} // namespace

ComporLanchaMotora::~ComporLanchaMotora() {
    // The release runs in the destructor body because the wake lists and the emitter are members,
    // and these still exist here but not once the body has ended.
    SueltaTipo();
    ComporLanchaMotora::Libera();
    DestroyBase();
}

void ComporLanchaMotora::LiberaPartes() {
    ComporVehiculo::LiberaPartes();
    puntosIzq.clear();
    puntosDer.clear();
    estela.reset();
}

void ComporLanchaMotora::Limpia() {
    LimpiaVehiculo();
    haciaAtras = hundiendose = railes = comienzaArrancado = 0;
    estelaAtras = 0;
    palabraLibre = 0;
}

int ComporLanchaMotora::Init(NodoMsb* p) {
    // Old parts and flags go first, so a second Init on the same object starts from zero. Without
    // parameters the object is left released and 1 reports the failure.
    Libera();
    Limpia();
    Compor::Init(p);
    datos.SetTipo(kSubtipo);
    if (!p) {
        Libera();
        return 1;
    }
    ticksPeticion = p->GetIntTag("TICKS_PETICION_LARGA_A_CORTA", 0);
    railes = p->GetIntTag("RAILES", 0) != 0 ? 1 : 0;
    comienzaArrancado = p->GetBoolTag("COMIENZAARRANCADO", false) ? 1 : 0;
    estropeado = p->GetBoolTag("ESTROPEADO", false) ? 1 : 0;
    LeeLadoEstela(p, "POSICIONES_PARTICULAS_L_AVANZAR", "POSICIONES_PARTICULAS_L_RETROCEDER", puntosIzq);
    LeeLadoEstela(p, "POSICIONES_PARTICULAS_R_AVANZAR", "POSICIONES_PARTICULAS_R_RETROCEDER", puntosDer);
    return AcabaInit(p, "ComporLanchaMotora");
}

int ComporLanchaMotora::SetBicho(Bicho* dueno) { return EnlazaBicho(dueno, 1); }

void ComporLanchaMotora::PostInit() {
    if (comienzaArrancado) estados.CambiaEstado(GEL::ST_ARRANCANDO);
    if (anim) anim->GuardaPosicion();
}

// The record is read as 32-bit words: the first three hold the bits of the float x, y, z, hence
// the memcpy, and word 4 holds the speed mode. Mode 2 gives superRapida and the fast state; mode 7
// falls back to 0, the normal speed and ST_MOVIENDOSE. It needs bicho and pasajeros, which Mensaje
// checks before passing on driving events.
void ComporLanchaMotora::IrA(const int32_t* registro) {
    if (!registro || !pasajeros->IsVacio() || estados.GetEstado() == GEL::ST_APAGANDO) return;
    modoVelocidad = registro[4];
    // A mode outside the three counts as normal.
    if (modoVelocidad < 0 || modoVelocidad > 2) modoVelocidad = 0;
    const float velocidades[3] = {normal, rapida, superRapida};
    if (bicho->motor) {
        float destino[3];
        std::memcpy(destino, registro, sizeof destino);
        bicho->motor->SetDestinoVehiculo(destino, velocidades[modoVelocidad], modoVelocidad == 0 ? 0 : 1);
    }
    estados.CambiaEstado(modoVelocidad == 0 ? GEL::ST_MOVIENDOSE : GEL::ST_MOVIENDOSE_RAPIDO);
}

void ComporLanchaMotora::Para() {
    // The motor stops even when the state is not a moving one. The state returns to idle only if a
    // driver is there to animate.
    if (bicho->motor) bicho->motor->Stop();
    if (!Moviendose()) return;
    modoVelocidad = 0;
    if (OcupanteHabitaculo* c = Conductor()) {
        estados.CambiaEstado(GEL::ST_RALENTI);
        ConductorAnima(c, false);
    }
    haciaAtras = 0;
}

void ComporLanchaMotora::Teclas(const uint8_t* t) {
    if (!t) return;
    int32_t bits = BitsTeclasVehiculo(t);
    if (!bits || !pasajeros->IsVacio() || estados.GetEstado() == GEL::ST_APAGANDO) return;
    // If both speed keys are down, t[5] wins and gives mode 1. The mode also goes to the motor, as
    // bit 0x40 or 0x80.
    modoVelocidad = t[5] ? 1 : t[6] ? 2 : 0;
    // Values 0 and 3, neither direction or both at once, start no movement, but the bits still
    // reach the motor.
    const int32_t dir = bits & 3;
    if (dir == 1 || dir == 2) {
        // The first moving tick then plays the driving animation of the new direction.
        if (!Moviendose()) haciaAtras = dir == 1 ? 1 : 0;
        PeticionTeclas(t);
    }
    if (modoVelocidad == 1) bits |= 0x40;
    if (modoVelocidad == 2) bits |= 0x80;
    if (bicho->motor) bicho->motor->SetFlagsMovimiento(bits);
}

void ComporLanchaMotora::ChoqueBoya(const Bicho* otro) {
    auto* m = dynamic_cast<MotorLanchaMotora*>(bicho->motor);
    if (!otro || !m || otro->tipo != TPB_BOYA) return;
    if (m->factorVelocidad >= 1.0f) {
        // Head-on or tail-on slows it most; a glancing bump barely.
        const uint32_t desde = RumboDe(bicho->pos[0] - otro->pos[0], bicho->pos[1] - otro->pos[1]);
        // Angles are 32-bit with a full turn of 2^32, so the unsigned subtraction wraps and the
        // signed cast gives the shortest difference. A difference of 0x40000000 becomes pi/2, and
        // 0xC0000000 becomes -pi/2.
        const double a = double(int32_t(desde - bicho->angulo)) * kPiLancha / 2147483648.0;
        m->factorVelocidad = float(0.55 * std::fabs(std::cos(a)));
    } else {
        // Repeated bumps shrink the factor by 13 percent down to a floor of 0.32: 0.50 becomes
        // 0.435, while 0.35 would give 0.3045 and is held at 0.32.
        m->factorVelocidad = std::min(1.0f, std::max(0.87f * m->factorVelocidad, 0.32f));
    }
}

void ComporLanchaMotora::Impacto(const AvisoImpacto* aviso) {
    const EstadoPartida& partida = GetEstadoPartida();
    // With invulnerability on, an allied boat ignores the hit unless it has a cabin with no allies
    // in it.
    if ((partida.invulnerable || partida.invulnerableProtas) && bicho->bando == BANDO_ALIADO &&
        (!bicho->habitaculo || bicho->habitaculo->GetNumAliados() > 0))
        return;
    if (!receptor || !aviso) return;
    receptor->RecibeImpacto(aviso);
    if (!operativo || !receptor->IsDestruido()) return;
    // These two flags change together: Update moves to its sinking branch, and Mensaje from now on
    // accepts nothing but EV_BAJA.
    operativo = 0;
    hundiendose = 1;
    if (bicho->habitaculo) bicho->habitaculo->SetAbandonado();
    if (bicho->contadores) bicho->contadores->ClearFlag();
    bicho->flagsEstado |= kFlagFueraJuegoLancha;
    if (anim) anim->Destruye();
    if (bicho->motor) bicho->motor->Desactivar();
    bicho->colorPunto = 0;
    estados.CambiaEstado(GEL::ST_INACTIVO);
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, kListasHundidoLancha, 1);
    bicho->SetBando(BANDO_NEUTRAL);
}

void ComporLanchaMotora::Mensaje(int32_t evento, intptr_t parametro) {
    if (!activo || !bicho) return;
    // Handled before the operativo test so that passengers can still get off a destroyed boat.
    if (evento == EV_BAJA) {
        if (pasajeros) pasajeros->BajaPasajero(reinterpret_cast<const AvisoBajada*>(parametro));
        return;
    }
    if (!operativo || !pasajeros) return;
    if (MensajeConduccion(evento, parametro, ARRANQUE_SIEMPRE) || MensajeControlDirecto(evento, parametro)) return;
    switch (evento) {
        case EV_IMPACTO: Impacto(reinterpret_cast<const AvisoImpacto*>(parametro)); break;
        case EV_SUBE:
        case EV_SUBE_CANCELA:
        case EV_SUBE_B: pasajeros->SubePasajero(reinterpret_cast<const AvisoSubida*>(parametro), false); break;
        case EV_CHOQUE_BICHO: ChoqueBoya(reinterpret_cast<const Bicho*>(parametro)); break;
        default: break;
    }
}

void ComporLanchaMotora::Estela() {
    PasoEstelaVehiculo(bicho, estela, estelaAtras, puntosIzq, puntosDer, kAreaEstelaLancha, true);
}

void ComporLanchaMotora::Reposo() { ReposoVehiculo(!estela); }

void ComporLanchaMotora::Update() {
    if (!activo || !bicho) return;
    OcupanteHabitaculo* c = Conductor();
    Motor* m = bicho->motor;
    if (operativo && anim && pasajeros) {
        ConduccionTick(c, m && m->IsMovil(), railes, haciaAtras);
        pasajeros->Update();
        if (CalidadAltaLancha()) {
            // An explosion or a reserved animation stops the bobbing. It starts again only when it
            // is off and the motor is absent or not moving.
            if (anim->explotando || anim->reservado) {
                if (anim->modoMamboleo == GestorAnimVehiculo::MAMBOLEO_SI) anim->ParaMamboleo();
            } else if (anim->modoMamboleo == GestorAnimVehiculo::MAMBOLEO_NO && !(m && m->IsMovil())) {
                anim->EmpiezaMamboleo();
            }
        }
        anim->velocidadModo = modoVelocidad;
        anim->Update();
        estados.Update();
        PeticionVehiculo();
        Estela();
    } else if (hundiendose) {
        if (anim) anim->Update();
        Estela();
        // Sinking ends when the explosion is over and the wake emitter is gone. Clearing
        // hundiendose makes the release of the animator's parts happen once.
        if (!(anim && anim->explotando) && !estela) {
            if (bicho->animador) bicho->animador->LiberaPartes();
            hundiendose = 0;
        }
    }
    Reposo();
    // The sign is dropped so that reversing counts too: -0.8 sets the flag, 0.5 does not.
    datos.flagB = m && std::fabs(m->GetVelocidad()) > 0.5f ? 1 : 0;
}

int ComporLanchaMotora::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(), ClearBicho(); })) return resultado;
    const char tag[4] = {'L', 'A', 'N', 'C'};
    // From here ok carries the first failure forward: later groups are skipped, since their fields
    // would be read from the wrong place in the stream.
    bool ok = SerializaEtiqueta(grabar, s, tag);
    if (ok) {
        SerializaVelocidades(grabar, s);
        s->SerializaInt32(grabar, modoVelocidad);
        s->SerializaInt32(grabar, tipoReceptor);
        s->SerializaUint8(grabar, haciaAtras);
        ok = SerializaAnim(grabar, s);
    }
    ok = ok && SerializaPasajeros(grabar, s);
    if (ok) {
        SerializaPeticion(grabar, s, hundiendose);
        s->SerializaUint8(grabar, atrasRecordado);
        s->SerializaUint8(grabar, railes);
        ok = !s->HayError() && EsEstadoMotorVehiculo(estadoRecordado) && SerializaDatosVehiculo(grabar, datos, s) == 0;
    }
    // Three floats make a point, so two forward and two backward points are 12 floats and a count
    // of 4. On load these values are replaced by the stored counts.
    uint32_t numIzq = uint32_t(puntosIzq.size() / 3), numDer = uint32_t(puntosDer.size() / 3);
    if (ok) {
        SerializaReposo(grabar, s);
        s->SerializaUint8(grabar, estropeado);
        s->SerializaInt32(grabar, palabraLibre);
        s->SerializaUint8(grabar, estelaAtras);
        uint8_t relleno[3] = {};
        s->Serializa(grabar, relleno, sizeof relleno);
        s->SerializaUint32(grabar, numIzq);
        s->SerializaUint32(grabar, numDer);
        // Each side holds as many backward points as forward ones.
        ok = !s->HayError() && numIzq % 2 == 0 && numDer % 2 == 0 && numIzq <= 2 * kMaxPuntosEstela &&
             numDer <= 2 * kMaxPuntosEstela && (!operativo || (anim && pasajeros));
    }
    ok = ok && SerializaPuntos(grabar, s, numIzq, numDer, puntosIzq, puntosDer);
    return CierraBloque(grabar, s, tag, ok);
}
