// The springboard dive: walk, stand, turn, the motor's headfirst dive, and the view on the diver.
#include "Juego/AccionesUsuario/AUTirarseDeCabeza.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporTrampolin.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/StreamGrabacion.h"

namespace {

// Runs the dive as a state machine: OnEvento claims the character and starts the walk, then Update
// polls the movement state and, once in the air, the motor state to choose the next step. The
// board kept in trampolin is shared by the steps, since its record gives the heading for both the
// turn and the dive. A failed walk or dive, a completed stop and a finished wait all leave through
// Terminar, which stops the movement, clears the state and gives the character back.
constexpr uint32_t kAgachadoTrampolin = 11, kBuceandoTrampolin = 6;
// Headings are 32-bit fractions of a turn in which 2^31 stands for 180 degrees, so this factor
// turns one unit into degrees.
constexpr double kGradosAnguloTrampolin = 180.0 / 2147483648.0;
constexpr double kGradosGiroTrampolin = 5.0;

// Null for no board and for a board whose type data is of another kind, so callers test one result
// for both cases.
const RegistroTrampolin* RegistroTrampolinDe(const Bicho* t) {
    return t ? dynamic_cast<const RegistroTrampolin*>(t->datosTipo) : nullptr;
}

} // namespace

void AUTirarseDeCabeza::Limpia() {
    estado = REPOSO;
    trampolin = nullptr;
    cuenta = 0;
}

int AUTirarseDeCabeza::Init(NodoMsb* definicion) {
    Limpia();
    return AccionUsuario::Init(definicion);
}

int AUTirarseDeCabeza::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    AccionUsuario::SetBicho(b, c);
    return 0;
}

bool AUTirarseDeCabeza::OnEvento(const Orden& o) {
    if (o.tipo == V_USA_TRAMPOLIN) {
        Bicho* t = o.GetRef<Bicho>(0);
        // An order that lacks a board or a character counts as handled but changes nothing.
        if (!t || !bicho || !compor) return true;
        compor->SetAccionEnCurso(1);
        trampolin = t;
        // A non-zero result means the walk could not start. The action was already claimed above,
        // so Terminar has to release it.
        if (compor->IrABicho(t, o.valor == 1, compor->TestGestorPostura(), 2) != 0) {
            Terminar(TERMINA_PROPIA);
            return true;
        }
        estado = ANDANDO;
        return true;
    }
    if (o.tipo != V_DEJA_DE_IR) return false;
    // Only the walk can be stopped. In later states the order is swallowed and the dive goes on.
    if (estado == ANDANDO && DetieneCamino()) estado = PARANDO;
    return true;
}

void AUTirarseDeCabeza::Tirate() {
    const RegistroTrampolin* r = RegistroTrampolinDe(trampolin);
    if (!r || !bicho->motor) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    ArgsMotor a;
    // Position and polygon go to the motor as addresses, the heading as a plain value.
    a.v[0] = reinterpret_cast<intptr_t>(trampolin->pos);
    a.v[1] = reinterpret_cast<intptr_t>(trampolin->poligono);
    a.v[2] = intptr_t(r->angulo);
    bicho->motor->TirarseDeCabeza(a);
    estado = TIRANDOSE;
}

void AUTirarseDeCabeza::GiraOTirate() {
    const RegistroTrampolin* r = RegistroTrampolinDe(trampolin);
    if (!r) return;
    // A heading of 0x40000000 is 90 degrees and turns first; 0x02000000 is about 2.8 degrees and
    // dives at once.
    if (double(int32_t(r->angulo)) * kGradosAnguloTrampolin >= kGradosGiroTrampolin) {
        compor->Girar(r->angulo);
        estado = GIRANDO;
    } else {
        Tirate();
    }
}

int AUTirarseDeCabeza::Update() {
    AccionUsuario::Update();
    if (!bicho || !compor) return 0;
    const int32_t mov = compor->GetEstadoMovimiento();
    switch (estado) {
        case ANDANDO:
            if (!trampolin) break;
            if (mov == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            } else if (mov == GestorMovimiento::HECHO) {
                // A crouched character has to stand before turning or diving, so the turn waits in
                // LEVANTANDO until the posture change is done.
                if (bicho->tipoMotor == kAgachadoTrampolin) {
                    compor->CambiarPostura(0, nullptr);
                    estado = LEVANTANDO;
                } else {
                    GiraOTirate();
                }
            }
            break;
        case LEVANTANDO:
            if (!trampolin)
                Terminar(TERMINA_PROPIA);
            else if (mov == GestorMovimiento::HECHO)
                GiraOTirate();
            break;
        case GIRANDO:
            if (mov == GestorMovimiento::HECHO) Tirate();
            break;
        case TIRANDOSE: {
            // A dive the motor fails, or that leaves the character out of the water, ends here.
            const int32_t mot = bicho->motor ? bicho->motor->GetEstado() : Motor::ESTADO_FALLIDO;
            // The motor reporting success is not enough: the character must also be in the diving
            // motor type, otherwise the action ends without the wait.
            if (mot == Motor::ESTADO_HECHO && bicho->tipoMotor == kBuceandoTrampolin) {
                cuenta = kTicksAsentar;
                estado = ASENTANDO;
            } else if (mot == Motor::ESTADO_HECHO || mot == Motor::ESTADO_FALLIDO) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        }
        case ASENTANDO:
            // The count drops before the test: from 10, nine ticks leave here and the tenth goes
            // on with 0.
            if (--cuenta > 0) break;
            // Tested again because the character may have stopped diving during the wait; the view
            // then stays where it is.
            if (bicho->tipoMotor == kBuceandoTrampolin)
                if (ServiciosPartida* s = GetServiciosPartida()) s->EnfocaBicho(bicho);
            Terminar(TERMINA_PROPIA);
            break;
        case PARANDO:
            if (mov == GestorMovimiento::HECHO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

// On death the animation is left running. Limpia comes before the release, so the action is
// already idle when compor is told.
void AUTirarseDeCabeza::Terminar(int32_t razon) {
    if (compor) {
        compor->StopMovimiento();
        if (razon != TERMINA_MUERTE) compor->StopAnim();
    }
    Limpia();
    if (compor) compor->SetAccionEnCurso(0);
}

void AUTirarseDeCabeza::AplicaRepresentacion(EstadoInterfazUnidad& e) { e.p.flagsAcciones |= 0x1000; }

int AUTirarseDeCabeza::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // A load starts from a clean state, so no old board or count survives a failed read.
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    // An action that is not loaded has only its base fields in the stream.
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    // The tests run left to right, so the board reference is not read after a stream error or a
    // bad state such as 7.
    if (s->HayError() || estado < REPOSO || estado > PARANDO || SerializaRefBichoExistente(grabar, trampolin, s)) {
        if (!grabar) Release();
        return 1;
    }
    s->SerializaInt32(grabar, cuenta);
    if (s->HayError() || cuenta < 0 || cuenta > kTicksAsentar) {
        if (!grabar) Release();
        return 1;
    }
    return 0;
}
