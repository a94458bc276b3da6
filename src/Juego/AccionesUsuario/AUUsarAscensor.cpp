// Riding a lift.
#include "Juego/AccionesUsuario/AUUsarAscensor.h"

#include "Juego/AccionesUsuario/MarchaUsuario.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comportamientos/ComporAscensor.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ConsultasInterfaz.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/StreamGrabacion.h"

namespace {

// Takes a character through a lift ride as a small state machine. OnEvento receives the orders:
// the use order starts a walk, Update polls the movement until the character has arrived and faces
// the lift, and Sube hands it over to the interaction. Once aboard, the up and down orders only
// send the lift an event, and Update returns from VIAJANDO to DENTRO when the lift stands still. A
// completed exit or a failed walk ends in Terminar, which clears estado and ascensor, so whatever
// reads them has to run before that.
bool EnMovimiento(Bicho* b) { return b && b->motor && b->motor->IsMovil(); }

} // namespace

void AUUsarAscensor::Limpia() {
    estado = REPOSO;
    ascensor = nullptr;
}

int AUUsarAscensor::Init(NodoMsb* definicion) {
    Limpia();
    return AccionUsuario::Init(definicion);
}

// Looks at what the character is inside of, not at ascensor, so the answer turns false once the
// character is out, whatever lift the action still remembers.
bool AUUsarAscensor::EnInterescenarios() const {
    return bicho && bicho->dentroDe && bicho->dentroDe->tipo == ComporAscensor::kTipoInterescenarios;
}

// A zero from IrABicho means the walk was accepted. In any state but DENTRO and VIAJANDO a new
// order replaces the old one, so another lift can be chosen on the way; aboard, the order is
// dropped without a mark.
void AUUsarAscensor::Empieza(const Orden& o) {
    Bicho* lift = o.GetRef<Bicho>(0);
    if (!lift || estado == DENTRO || estado == VIAJANDO) return;
    compor->SetAccionEnCurso(1);
    ascensor = lift;
    if (compor->IrABicho(lift, o.valor == 1, compor->TestGestorPostura(), 0) == 0) {
        MarcaOrdenAceptada(bicho, 2);
        estado = ANDANDO;
        return;
    }
    // Refused at once: the action ends rather than stay busy with nothing to do.
    MarcaOrdenRechazada(bicho, 3);
    Terminar(TERMINA_PROPIA);
}

// Update calls this only with the character arrived and the lift at rest. Keyboard control begins
// after Start has succeeded, so a refused boarding leaves nothing to undo.
void AUUsarAscensor::Sube() {
    if (!ascensor || !bicho->interaccion || !bicho->interaccion->Start(ascensor, false)) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    if (ascensor->tipo == ComporAscensor::kTipoInterescenarios) EmpiezaControlTecladoInterfaz(bicho);
    estado = DENTRO;
}

void AUUsarAscensor::Sal() {
    // Asked while dentroDe still names the lift, which the mode change below may alter.
    if (EnInterescenarios()) TerminaControlTecladoInterfaz(bicho);
    // With flagsEstado 0x81 the test gives 0x80 and modo is 0; with 0x01 it gives 0 and modo is 1.
    const int32_t modo = (bicho->flagsEstado & 0x80) ? 0 : 1;
    if (bicho->interaccion && bicho->interaccion->SetModo(modo, true)) {
        MarcaObjetivo(bicho, 4);
        Terminar(TERMINA_PROPIA);
    } else {
        MarcaOrdenRechazada(bicho, 3);
    }
}

bool AUUsarAscensor::OnEvento(const Orden& o) {
    if (!bicho || !compor) return false;
    switch (o.tipo) {
        case V_DEJA_DE_IR:
            if (estado != ANDANDO) return true;
            // A successful abort still leaves the movement to run out, so PARADO waits in Update
            // for HECHO before the action ends.
            if (AbortaMarchaUsuario(bicho, compor))
                estado = PARADO;
            else
                Terminar(TERMINA_PROPIA);
            return true;
        case V_USA_ASCENSOR: Empieza(o); return true;
        case V_SUBE_ASCENSOR:
        case V_BAJA_ASCENSOR:
            // Ignored unless aboard and the lift stands still.
            if (estado != DENTRO || !ascensor) return true;
            MarcaOrdenAceptada(bicho, 2);
            ascensor->NotifyEvento(o.tipo == V_SUBE_ASCENSOR ? EV_SUBIR : EV_BAJAR, 0);
            // VIAJANDO holds back further up, down and leave orders until Update sees the lift at
            // rest.
            estado = VIAJANDO;
            return true;
        case V_SAL_DE_VEHICULO:
            if (estado == DENTRO) Sal();
            return true;
        default: return false;
    }
}

int AUUsarAscensor::Update() {
    AccionUsuario::Update();
    if (!bicho || !compor) return 0;
    const int32_t m = compor->GetEstadoMovimiento();
    switch (estado) {
        case ANDANDO:
            // A lift that sets off during the walk cannot be boarded, so the walk is given up.
            if (!ascensor || EnMovimiento(ascensor)) {
                Terminar(TERMINA_PROPIA);
            } else if (m == GestorMovimiento::HECHO) {
                // One degree off, the character boards in this tick; thirty degrees off, it turns
                // first and boards from GIRANDO.
                if (TestAnguloBicho(bicho, ascensor, kGradosEncarado)) {
                    Sube();
                } else {
                    compor->GirarHaciaPos(
                        PosMundo{ascensor->pos[0], ascensor->pos[1], ascensor->pos[2], ascensor->poligono});
                    estado = GIRANDO;
                }
            } else if (m == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case GIRANDO:
            if (m != GestorMovimiento::HECHO) break;
            // The lift may have left during the turn, so it is tested again.
            if (ascensor && !EnMovimiento(ascensor))
                Sube();
            else
                Terminar(TERMINA_PROPIA);
            break;
        case VIAJANDO:
            // EnMovimiento is false for null, so a character that is no longer inside anything
            // leaves VIAJANDO too.
            if (!EnMovimiento(bicho->dentroDe)) estado = DENTRO;
            break;
        case PARADO:
            if (m == GestorMovimiento::HECHO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

void AUUsarAscensor::Terminar(int32_t razon) {
    if (compor) compor->StopMovimiento();
    // A character that dies riding keeps no keyboard mark either.
    if ((estado == DENTRO || estado == VIAJANDO) && EnInterescenarios()) TerminaControlTecladoInterfaz(bicho);
    // Comes after the keyboard test above, which reads estado.
    Limpia();
    if (!compor) return;
    compor->SetAccionEnCurso(0);
    if (razon != TERMINA_MUERTE) compor->StopAnim();
}

int AUUsarAscensor::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    // With cargada unset the block ends after the base fields, and that counts as success.
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    if (s->HayError() || estado < REPOSO || estado > PARADO || SerializaRefBichoExistente(grabar, ascensor, s)) {
        // A failed save leaves the running action as it is; only a failed load drops it.
        if (!grabar) {
            Release();
            Limpia();
        }
        return 1;
    }
    return 0;
}
