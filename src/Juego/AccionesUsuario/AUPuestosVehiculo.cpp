// The crewed tank's places used by a player character: the walk and the request they share, the
// seats' driving and gunnery orders and the saved blocks.
#include "Juego/AccionesUsuario/AUPuestosVehiculo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporInteriorVehiculo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/StreamGrabacion.h"

// The shared part.

void AUPuestoVehiculo::LimpiaPuesto() {
    // Common reset for Init, Release, a load and the end of the action; LimpiaPropio lets each
    // kind of place clear its own fields.
    estado = REPOSO;
    puesto = nullptr;
    LimpiaPropio();
}

void AUPuestoVehiculo::Release() {
    ReleaseB();
    LimpiaPuesto();
}

int AUPuestoVehiculo::Init(NodoMsb* definicion) {
    LimpiaPuesto();
    AccionUsuario::Init(definicion);
    return 0;
}

// Starts the walk to the place named by the order. A missing place, or one in another scenario
// when MismoEscenario asks for the same one, ends the action and gives false.
bool AUPuestoVehiculo::Empieza(const Orden& o) {
    Bicho* p = o.GetRef<Bicho>(0);
    if (!p || !compor || !bicho || (MismoEscenario() && p->escenario != bicho->escenario)) {
        Terminar(TERMINA_PROPIA);
        return false;
    }
    puesto = p;
    // A nonzero result means the walk could not start. An order value of 1 makes the character
    // run.
    if (compor->IrABicho(puesto, o.valor == 1, compor->TestGestorPostura(), 2) != 0) {
        Terminar(TERMINA_PROPIA);
        return false;
    }
    compor->SetAccionEnCurso(1);
    // The walking state's number comes from the derived class, as do the accepted state and the
    // highest valid one, so the shared code works for every kind of place.
    estado = GetAndando();
    return true;
}

// Asks the place to take the character. The request lives on the stack and the place writes its
// answer into it during the call; 0 means accepted.
void AUPuestoVehiculo::Pide() {
    // Taken for accepted while the place answers: it may place the character at once.
    const int32_t antes = estado;
    estado = GetAceptado();
    PeticionInterior p{bicho, 1};
    puesto->NotifyEvento(GetPeticion(), reinterpret_cast<intptr_t>(&p));
    // Nothing is written after an acceptance: a seat may already have sent MSG_SENTADO during the
    // call, and estado would then be SENTADO.
    if (p.respuesta == 0) return;
    // The former state has to be back before Terminar, because the endings look at estado; Acaba,
    // for one, stops the movement just when it finds the walking state.
    estado = antes;
    Terminar(TERMINA_PROPIA);
}

int AUPuestoVehiculo::Update() {
    AccionUsuario::Update();
    if (!compor || !bicho) return 0;
    const int32_t m = compor->GetEstadoMovimiento();
    if (estado == GetAndando()) {
        if (!puesto)
            Terminar(TERMINA_PROPIA);
        else if (m == GestorMovimiento::HECHO && bicho->tipoMotor == kAgachado) {
            // A crouching character stands up before asking. The next updates then read the
            // movement state as the progress of the posture change.
            compor->CambiarPostura(0, nullptr);
            estado = LEVANTANDO;
        } else if (m == GestorMovimiento::HECHO)
            Pide();
        else if (m == GestorMovimiento::FALLIDO)
            Terminar(TERMINA_PROPIA);
    } else if (estado == LEVANTANDO) {
        if (m != GestorMovimiento::HECHO) return 0;
        // Mend: a place gone or out of action while the character stood up ends the action.
        if (!puesto || (puesto->flagsEstado & 0x1))
            Terminar(TERMINA_PROPIA);
        else
            Pide();
    } else {
        // States beyond the walk and the standing up belong to the derived class.
        UpdatePropio(m);
    }
    return 0;
}

void AUPuestoVehiculo::Acaba() {
    // Must come before LimpiaPuesto, which sets estado to REPOSO and would hide that a walk was
    // under way.
    if (estado == GetAndando() && compor) compor->StopMovimiento();
    LimpiaPuesto();
    if (compor) compor->SetAccionEnCurso(0);
}

int AUPuestoVehiculo::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) LimpiaPuesto();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    // A load checks what it read: the state's range, and a place for every state but idle.
    bool ok = !s->HayError() && (grabar || (estado >= REPOSO && estado <= GetMaxEstado()));
    // The tests are chained, so after the first failure no further field is read or written.
    ok = ok && SerializaRefBichoExistente(grabar, puesto, s) == 0;
    // The derived fields come last, after the check that a loaded action which is not idle has
    // found its place.
    ok = ok && (grabar || estado == REPOSO || puesto) && SerializaPropio(grabar, s) && !s->HayError();
    if (!ok) {
        // Only a failed load releases the action; a failed save leaves it running.
        if (!grabar) Release();
        return 1;
    }
    return 0;
}

// The interior.

bool AUUsarInteriorVehiculo::OnEvento(const Orden& o) {
    if (o.tipo == O_PARA) {
        // A stop order is taken in every state but acts during the walk alone.
        if (estado != ANDANDO) return true;
        if (bicho && bicho->estadoLogico && bicho->estadoLogico->actual == 0 && compor) {
            // A standing character halts through PARADO, and UpdatePropio ends the action when the
            // movement reports done. In any other posture the action ends at once.
            estado = PARADO;
            compor->AbortaMovimiento();
        } else {
            Terminar(TERMINA_PROPIA);
        }
        return true;
    }
    if (o.tipo != O_MONTA) return false;
    // A mount order without a place, or one given while inside, is taken and ignored.
    if (o.GetRef<Bicho>(0) && estado != DENTRO) Empieza(o);
    return true;
}

void AUUsarInteriorVehiculo::UpdatePropio(int32_t movimiento) {
    if (estado == PARADO && movimiento == GestorMovimiento::HECHO) Terminar(TERMINA_PROPIA);
}

// Being inside completes the action: the view goes to the character and the state returns to
// REPOSO. This message is not handed on to the base class.
bool AUUsarInteriorVehiculo::OnMensaje(int32_t codigo, intptr_t parametro) {
    if (codigo != MSG_DENTRO) return AccionUsuario::OnMensaje(codigo, parametro);
    EnfocaBichoVista(bicho);
    Terminar(TERMINA_PROPIA);
    return true;
}

void AUUsarInteriorVehiculo::Terminar(int32_t) { Acaba(); }

void AUUsarInteriorVehiculo::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    e.p.flagsAcciones |= 0x2u;
    e.p.permisosConduccion |= 0x80000000u;
    // The two bits above are set in every state; this one needs DENTRO.
    if (estado == DENTRO) e.p.flagsSituacion |= 0x4000u;
}

// The seats.

bool AUUsarAsiento::OnMensaje(int32_t codigo, intptr_t parametro) {
    if (codigo == MSG_SENTADO) {
        // State and byte are set before the hook, so Sentado and whatever it notifies already find
        // the character seated. The message still goes on to the base class.
        estado = SENTADO;
        sentado = 1;
        Sentado();
    }
    return AccionUsuario::OnMensaje(codigo, parametro);
}

bool AUUsarAsiento::EmpiezaAsiento(const Orden& o) {
    // A sit order given while seated ends the action, which makes the character get up.
    if (sentado || !o.GetRef<Bicho>(0)) {
        Terminar(TERMINA_PROPIA);
        return true;
    }
    Empieza(o);
    return true;
}

void AUUsarAsiento::CambiaVista() {
    if (!bicho) return;
    // The character is focused when it is in the viewed scenario or inside nothing; otherwise the
    // creature it is inside is.
    EnfocaBichoEscenarioVista(IsBichoEnEscenarioVista(bicho) || !bicho->dentroDe ? bicho : bicho->dentroDe, -1);
}

// Tells the place once that the character gets up; with sentado cleared a second call does
// nothing. The state is left for Acaba to reset.
void AUUsarAsiento::Levanta() {
    if (estado != SENTADO || !sentado) return;
    if (puesto) puesto->NotifyEvento(EV_LEVANTA, 0);
    sentado = 0;
}

// Driving orders are taken even when Listo refuses them; they then have no effect.
bool AUUsarAsientoConductor::OnEvento(const Orden& o) {
    switch (o.tipo) {
        case O_CONDUCE_A_PUNTO:
            if (Listo()) {
                const int32_t corre = o.valor == 1 ? 1 : 0;
                // The seat reads its fast byte after the point; the vehicles the run word.
                Destino d{{o.GetFloat(0), o.GetFloat(4), o.GetFloat(8)}, corre, corre};
                puesto->NotifyEvento(EV_IR_A, reinterpret_cast<intptr_t>(&d));
            }
            return true;
        case O_DEJA_DE_CONDUCIR:
            if (Listo()) {
                // The place is told to stop first, because Terminar clears puesto.
                puesto->NotifyEvento(EV_PARA, 0);
                Terminar(TERMINA_PROPIA);
            }
            return true;
        case O_EMPIEZA_TECLADO:
            // controlTeclado pairs the two keyboard orders: a repeated start, or an end without a
            // start, sends nothing to the place.
            if (Listo() && !controlTeclado) {
                MarcaTecladoVista(bicho, false, true);
                puesto->NotifyEvento(EV_CONTROL_DIRECTO, 0);
                controlTeclado = 1;
            }
            return true;
        case O_TERMINA_TECLADO:
            if (Listo() && controlTeclado) {
                MarcaTecladoVista(bicho, false, false);
                puesto->NotifyEvento(EV_FIN_CONTROL, 0);
                controlTeclado = 0;
            }
            return true;
        case O_CONDUCE_TECLADO:
            if (Listo() && controlTeclado) {
                const uint8_t* p = o.parametros;
                // The place expects another order of keys: the first two bytes change places, the
                // fifth is fixed at 0, and p[5] and p[6] are not passed. Parameters beginning 1, 0
                // arrive as 0, 1.
                uint8_t teclas[7] = {p[1], p[0], p[2], p[3], 0, p[4], p[7]};
                puesto->NotifyEvento(EV_TECLAS, reinterpret_cast<intptr_t>(teclas));
            }
            return true;
        case O_SIENTATE: return EmpiezaAsiento(o);
        case O_INTERIOR_EXTERIOR: CambiaVista(); return true;
        default: return false;
    }
}

void AUUsarAsientoConductor::Sentado() {
    // When the mark is refused, the character sits without keyboard control and the view stays
    // where it was.
    if (!MarcaTecladoVista(bicho, true, true)) return;
    if (puesto) puesto->NotifyEvento(EV_CONTROL_DIRECTO, 0);
    controlTeclado = 1;
    EnfocaBichoEscenarioVista(bicho, -1);
}

void AUUsarAsientoConductor::Terminar(int32_t) {
    if (estado == SENTADO) {
        // Getting up and giving back the keyboard both need estado and puesto, so they run before
        // Acaba clears them.
        Levanta();
        if (controlTeclado) {
            controlTeclado = 0;
            // The flag is already down here, and the place hears of the end of control just when
            // the mark call succeeds.
            if (MarcaTecladoVista(bicho, true, false) && puesto) puesto->NotifyEvento(EV_FIN_CONTROL, 0);
        }
    }
    Acaba();
}

void AUUsarAsientoConductor::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    // The bit is set while the seat is free to be asked for and cleared from the accepted request
    // on; other bits are kept.
    if (estado == ACEPTADO || estado == SENTADO)
        e.p.flagsAcciones &= ~0x2000u;
    else
        e.p.flagsAcciones |= 0x2000u;
}

bool AUUsarAsientoConductor::SerializaPropio(int grabar, StreamGrabacion* s) {
    // The keyboard byte comes before the seated byte in the saved block, and a load relies on the
    // same order.
    s->SerializaUint8(grabar, controlTeclado);
    s->SerializaUint8(grabar, sentado);
    return !s->HayError();
}

bool AUUsarAsientoArtillero::OnEvento(const Orden& o) {
    switch (o.tipo) {
        case O_DISPARA_BICHO:
            // Without a seated gunner, a place and a target, the order is taken but nothing is
            // aimed.
            if (estado == SENTADO && puesto)
                if (Bicho* b = o.GetRef<Bicho>(0)) puesto->NotifyEvento(EV_APUNTA_BICHO, reinterpret_cast<intptr_t>(b));
            return true;
        case O_DISPARA_POSICION:
            if (estado == SENTADO && puesto) {
                // The point lies on the stack, so the pointer is good just for the length of the
                // notification.
                float p[3] = {o.GetFloat(0), o.GetFloat(4), o.GetFloat(8)};
                puesto->NotifyEvento(EV_APUNTA_PUNTO, reinterpret_cast<intptr_t>(p));
            }
            return true;
        case O_SIENTATE: return EmpiezaAsiento(o);
        case O_SAL: Terminar(TERMINA_PROPIA); return true;
        case O_INTERIOR_EXTERIOR: CambiaVista(); return true;
        default: return false;
    }
}

void AUUsarAsientoArtillero::Sentado() { EnfocaBichoVista(bicho); }

void AUUsarAsientoArtillero::Terminar(int32_t) {
    // Levanta tests estado and uses puesto, both of which Acaba clears.
    Levanta();
    Acaba();
}

void AUUsarAsientoArtillero::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    if (estado == ACEPTADO || estado == SENTADO)
        e.p.flagsAcciones &= ~0x4000u;
    else
        e.p.flagsAcciones |= 0x4000u;
}

bool AUUsarAsientoArtillero::SerializaPropio(int grabar, StreamGrabacion* s) {
    // The gunner has no keyboard control, so its block is one byte shorter than the driver's.
    s->SerializaUint8(grabar, sentado);
    return !s->HayError();
}

// The hatch.

bool AUUsarEscotilla::OnEvento(const Orden& o) {
    if (o.tipo != O_SAL) return false;
    // A missing hatch ends the action inside Empieza; the order still counts as taken.
    Empieza(o);
    return true;
}

bool AUUsarEscotilla::OnMensaje(int32_t codigo, intptr_t parametro) {
    // The action ends before the base class sees the message, so the base finds it idle.
    if (codigo == MSG_FUERA) Terminar(TERMINA_PROPIA);
    return AccionUsuario::OnMensaje(codigo, parametro);
}

void AUUsarEscotilla::Terminar(int32_t) { Acaba(); }

void AUUsarEscotilla::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    // The bit goes down while the character is leaving and is set in every other state, the walk
    // to the hatch included.
    if (estado == SALIENDO)
        e.p.flagsAcciones &= ~0x8000u;
    else
        e.p.flagsAcciones |= 0x8000u;
}
